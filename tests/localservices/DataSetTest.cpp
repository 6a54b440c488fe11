// The generated data set of the video index: its size and make-up, the series structure, the fields every
// ordinary document carries, the edge documents, and that two runs give the same documents.

#include "localservices/IndexDocument.h"
#include "localservices/VideoCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using localservices::IndexDocument;
using localservices::VideoCatalogue;

namespace {

std::string fieldOrAbsent(const IndexDocument& document, const char* name)
{
    const auto* field = document.field(name);
    return field ? field->value : std::string("<absent>");
}

// A document counts as an edge document only by its key prefix; one without any key reads as
// "<absent>" and so counts as ordinary.
bool isEdge(const IndexDocument& document)
{
    const std::string key = fieldOrAbsent(document, "key");
    return key.starts_with("edge-");
}

} // namespace

TEST(DataSet, HoldsEnoughDocumentsOfEveryCatalogueType)
{
    // shared() is one catalogue that every test here reads; only TwoBuildsGiveTheSameDocuments
    // builds catalogues of its own.
    const auto& documents = VideoCatalogue::shared().documents();
    EXPECT_GE(documents.size(), 200u);
    std::map<std::string, int> heads;
    std::map<std::string, int> episodes;
    // A document whose type is "0" is counted as a head under its assetType; every other type
    // value, an absent one included, counts as an episode.
    for (const auto& document : documents)
        (fieldOrAbsent(document, "type") == "0" ? heads : episodes)[fieldOrAbsent(document, "assetType")]++;
    // Each listed asset type needs at least one head, and the three series types below also need
    // at least one episode.
    for (const char* type : {"10", "11", "12", "13", "16"})
        EXPECT_GT(heads[type], 0) << "type " << type;
    for (const char* type : {"11", "12", "13"})
        EXPECT_GT(episodes[type], 0) << "episodes of type " << type;
    // count() rather than operator[], so the check inserts no key; a "10" entry exists only if
    // some episode carried that assetType.
    EXPECT_EQ(episodes.count("10"), 0u) << "films stand alone";
}

TEST(DataSet, EverySeriesIsAHeadFollowedByItsEpisodesInOrder)
{
    // push_back follows catalogue order, so each group keeps its documents in the order the
    // catalogue holds them, and group.front() is the first document with that id.
    std::map<std::string, std::vector<const IndexDocument*>> byId;
    for (const auto& document : VideoCatalogue::shared().documents())
        byId[fieldOrAbsent(document, "id")].push_back(&document);
    int series = 0;
    for (const auto& [id, group] : byId) {
        const auto& head = *group.front();
        EXPECT_EQ(fieldOrAbsent(head, "idx"), "0") << id;
        EXPECT_EQ(fieldOrAbsent(head, "type"), "0") << id;
        const std::string assetType = fieldOrAbsent(head, "assetType");
        // Groups of assetType "10" or "16" must be a lone head; every other type is a series, a
        // head followed by at least one episode.
        if (assetType == "10" || assetType == "16") {
            EXPECT_EQ(group.size(), 1u) << id;
            continue;
        }
        ++series;
        // ASSERT ends the test on a lone series head, since the loop below would then check
        // nothing.
        ASSERT_GE(group.size(), 2u) << id;
        for (std::size_t n = 1; n < group.size(); ++n) {
            // Episode n must carry idx n: the third document of a group needs idx "2", so a gap or
            // a swapped pair fails.
            EXPECT_EQ(fieldOrAbsent(*group[n], "idx"), std::to_string(n)) << id;
            EXPECT_EQ(fieldOrAbsent(*group[n], "type"), "1") << id;
            EXPECT_EQ(fieldOrAbsent(*group[n], "assetType"), assetType) << id;
        }
    }
    EXPECT_GT(series, 0);
}

TEST(DataSet, OrdinaryDocumentsCarryEveryRecordFieldWithTheSchemaType)
{
    const auto& names = localservices::recordFieldNames();
    ASSERT_EQ(names.size(), 19u);
    int ordinary = 0;
    for (const auto& document : VideoCatalogue::shared().documents()) {
        // The schema type is checked on every field, edge documents included; only the
        // completeness checks below skip them.
        for (const auto& field : document.fields)
            EXPECT_EQ(localservices::schemaFieldType(field.name), field.type) << field.name;
        if (isEdge(document))
            continue;
        ++ordinary;
        for (const auto& name : names) {
            const auto* field = document.field(name);
            // ASSERT, because the next line reads through the pointer.
            ASSERT_NE(field, nullptr) << fieldOrAbsent(document, "key") << " lacks " << name;
            EXPECT_FALSE(field->value.empty()) << fieldOrAbsent(document, "key") << " has an empty " << name;
        }
        // These four fields need only be present; their values are not checked here.
        for (const char* name : {"type", "sortrate", "lastmodifytimestamp", "origintype"})
            EXPECT_NE(document.field(name), nullptr) << name;
    }
    EXPECT_GE(ordinary, 200);
}

TEST(DataSet, KeysAndItemIdsAreUnique)
{
    std::set<std::string> keys;
    std::set<std::string> items;
    for (const auto& document : VideoCatalogue::shared().documents()) {
        // insert() reports a duplicate as false in .second. Two documents without a key both read
        // "<absent>" and so also count as a duplicate.
        EXPECT_TRUE(keys.insert(fieldOrAbsent(document, "key")).second) << fieldOrAbsent(document, "key");
        EXPECT_TRUE(items.insert(fieldOrAbsent(document, "itemId")).second) << fieldOrAbsent(document, "itemId");
    }
}

TEST(DataSet, EdgeDocumentsHoldTheirEdgeValues)
{
    const auto& catalogue = VideoCatalogue::shared();
    const auto* yearZero = catalogue.documentWithKey(VideoCatalogue::kKeyYearZero);
    const auto* noYear = catalogue.documentWithKey(VideoCatalogue::kKeyNoYear);
    const auto* emptyIntroduction = catalogue.documentWithKey(VideoCatalogue::kKeyEmptyIntroduction);
    const auto* emptyName = catalogue.documentWithKey(VideoCatalogue::kKeyEmptyEpisodeName);
    const auto* markup = catalogue.documentWithKey(VideoCatalogue::kKeyMarkup);
    // A missing edge document stops the test here, before any of the five pointers is read
    // through.
    ASSERT_TRUE(yearZero && noYear && emptyIntroduction && emptyName && markup);
    EXPECT_EQ(fieldOrAbsent(*yearZero, "year"), "0");
    // No year means the field is absent, unlike year "0" in the document above.
    EXPECT_EQ(noYear->field("year"), nullptr);
    // Present but empty is what is wanted: an absent field would read "<absent>" below, and this
    // ASSERT names that case first.
    ASSERT_NE(emptyIntroduction->field("introduction"), nullptr);
    EXPECT_EQ(fieldOrAbsent(*emptyIntroduction, "introduction"), "");
    ASSERT_NE(emptyName->field("assetName"), nullptr);
    EXPECT_EQ(fieldOrAbsent(*emptyName, "assetName"), "");
    // The empty name belongs to an episode, not to a series head.
    EXPECT_NE(fieldOrAbsent(*emptyName, "idx"), "0");
    EXPECT_NE(fieldOrAbsent(*markup, "assetName").find_first_of("&<>"), std::string::npos);
    EXPECT_NE(fieldOrAbsent(*markup, "introduction").find_first_of("\"'"), std::string::npos);
}

TEST(DataSet, EveryImagePathOfADocumentHasAnImage)
{
    const auto& catalogue = VideoCatalogue::shared();
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& document : catalogue.documents()) {
        for (const char* name : {"oplusPhoto", "smallPhoto"}) {
            const std::string path = fieldOrAbsent(document, name);
            // A missing image field reads "<absent>", which has no leading slash, and fails here.
            EXPECT_TRUE(path.starts_with("/")) << path;
            EXPECT_TRUE(catalogue.image(path).has_value()) << path;
        }
    }
    for (const auto& [path, image] : catalogue.images())
        colours.insert({image.red, image.green, image.blue});
    // Integer arithmetic: with 50 images, 50 * 9 / 10 = 45, so at least 46 distinct colours are
    // needed and a few shared colours pass.
    EXPECT_GT(colours.size(), catalogue.images().size() * 9 / 10) << "images are told apart by colour";
}

TEST(DataSet, TwoBuildsGiveTheSameDocuments)
{
    // Two catalogues built on their own, rather than the shared one, so the comparison sets two
    // separate builds side by side.
    const VideoCatalogue first;
    const VideoCatalogue second;
    ASSERT_EQ(first.documents().size(), second.documents().size());
    // Documents are compared by position, and fields by position within each, so the order of both
    // must match, not only the contents.
    for (std::size_t i = 0; i < first.documents().size(); ++i) {
        const auto& a = first.documents()[i].fields;
        const auto& b = second.documents()[i].fields;
        ASSERT_EQ(a.size(), b.size()) << i;
        for (std::size_t f = 0; f < a.size(); ++f) {
            EXPECT_EQ(a[f].name, b[f].name);
            EXPECT_EQ(a[f].value, b[f].value) << i << " " << a[f].name;
        }
    }
}
