// The rows of an episode list, built from index replies served on loopback: the head document's place,
// the titles, the second and third lines, the alternating backgrounds and the records rewritten for the
// detail screen.

#include "IndexServiceFixture.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerSetObjectDataSource.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "catalogue/TableSubImageItem.h"
#include "foundation/Bundle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::indexField;
using catalogue_tests::indexReply;
using Text = std::optional<std::string>;

// One document of a series, its fields left out where absent.
struct EpisodeListDocument {
    // These map to the index names "idx", "assetType", "assetName", "personnel1" and "category".
    // An empty string is still written as an element, whereas nullopt leaves the element out.
    Text idx;
    Text type;
    Text name;
    Text actors;
    Text genres;
};

std::string episodeListDocumentXML(const EpisodeListDocument& document, int key)
{
    // Every document gets the key "doc-N" from its position, series id 9000, the icon
    // "/icon/N.png", the introduction "简介" and the vote 7.5. Only the optional fields vary between
    // cases.
    std::string xml = indexField("str", "key", "doc-" + std::to_string(key)) + indexField("long", "id", "9000")
        + indexField("str", "oplusPhoto", "/icon/" + std::to_string(key) + ".png") + indexField("str", "introduction", "简介")
        + indexField("double", "vote", "7.5");
    if (document.name)
        xml += indexField("str", "assetName", *document.name);
    if (document.idx)
        xml += indexField("int", "idx", *document.idx);
    if (document.type)
        xml += indexField("int", "assetType", *document.type);
    if (document.actors)
        xml += indexField("str", "personnel1", *document.actors);
    if (document.genres)
        xml += indexField("str", "category", *document.genres);
    return xml;
}

// What one row must show; `record` is the position of its record in the reply.
struct EpisodeListRow {
    // dark is compared with usedarkbackground, and record indexes into the model's newsArticles,
    // which includes the head document.
    std::string title;
    bool dark;
    std::string secondLine;
    std::string thirdLine;
    std::size_t record;
};

struct EpisodeListCase {
    const char* what;
    std::vector<EpisodeListDocument> documents;
    std::vector<EpisodeListRow> rows;
    // Every record's description after the rows were built.
    std::vector<Text> descriptions;
};

// A readable name for nullopt in the case tables.
const Text kEpisodeListAbsent = std::nullopt;

class PlayerSetObjectDataSourceTest : public catalogue_tests::IndexServiceFixture {
protected:
    // A data source for series 9000 whose first page was answered with the documents and has loaded.
    ns::Ref<PlayerSetObjectDataSource> loadedDataSource(const std::vector<EpisodeListDocument>& documents)
    {
        // Keys follow the vector order, so the document at position 1 gets the icon "/icon/1.png".
        std::vector<std::string> xml;
        for (std::size_t i = 0; i < documents.size(); ++i)
            xml.push_back(episodeListDocumentXML(documents[i], static_cast<int>(i)));
        answerWith(indexReply(xml));
        auto dataSource = ns::alloc<PlayerSetObjectDataSource>()->initWithCategoryQuery("9000");
        loadPage(dataSource, false);
        return dataSource;
    }

    void loadPage(const ns::Ref<PlayerSetObjectDataSource>& dataSource, bool more)
    {
        // The recorder counts the model's callbacks. Requiring exactly one finish, rather than
        // just an end, makes a failed load print lastError. tableViewDidLoadModel(nullptr) turns
        // the loaded records into items, and items stays empty until it runs.
        auto recorder = recorderFor(dataSource->playerSetObjectModel());
        dataSource->playerSetObjectModel()->load(fw::kURLRequestCachePolicyDefault, more);
        ASSERT_TRUE(spinUntilEnded(*recorder, 1));
        ASSERT_EQ(recorder->finished, 1) << recorder->lastError;
        dataSource->tableViewDidLoadModel(nullptr);
    }

    static ns::Ref<TableSubImageItem> rowAt(const PlayerSetObjectDataSource& dataSource, std::size_t index)
    {
        // Returns null for an index out of range or an item of another class, so the callers'
        // ASSERT_TRUE stops the test instead of dereferencing.
        return index < dataSource.items.size() ? std::dynamic_pointer_cast<TableSubImageItem>(dataSource.items[index]) : nullptr;
    }
};

class PlayerSetObjectDataSourceRows : public PlayerSetObjectDataSourceTest,
                                      public ::testing::WithParamInterface<EpisodeListCase> {};

// Trace of the first case: the idx 0 document is the head and gets no row. The rows for idx 1 to 3
// are titled "第N集 X" with the head's name, and "甲/乙/丙/丁" keeps only three actors. The head takes
// the first background, so row 0 is light and row 1 is dark.
TEST_P(PlayerSetObjectDataSourceRows, BuildsOneRowPerEpisodeAndRewritesTheRecords)
{
    const EpisodeListCase& c = GetParam();
    SCOPED_TRACE(c.what);
    auto dataSource = loadedDataSource(c.documents);
    // Records count every document, the head included, so there can be more records than rows.
    const auto& records = dataSource->playerSetObjectModel()->newsArticles();
    ASSERT_EQ(records.size(), c.documents.size());
    ASSERT_EQ(dataSource->items.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const EpisodeListRow& expected = c.rows[i];
        auto row = rowAt(*dataSource, i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text, expected.title);
        EXPECT_EQ(row->usedarkbackground, expected.dark);
        EXPECT_EQ(row->subdescription, Text(expected.secondLine));
        EXPECT_EQ(row->subcategory, Text(expected.thirdLine));
        ASSERT_LT(expected.record, records.size());
        EXPECT_EQ(row->userInfo, records[expected.record]);
        // The detail screen opened from the row shows the row's title.
        EXPECT_EQ(records[expected.record]->assetName(), Text(expected.title));
    }
    // Descriptions show the rewrite: TV series keep "简介", while for a variety show or cartoon the
    // head's description becomes its name and each episode's becomes its row title.
    ASSERT_EQ(c.descriptions.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i]->descriptionText(), c.descriptions[i]) << "record " << i;
}

// In the variety case, "X 12 Y" becomes "第12期  Y": the issue number is found in the name and the
// rest follows after two spaces. "X 特别篇" has no number and keeps its name as the title, and
// "综艺,娱乐" becomes the second line " 综艺 娱乐".
INSTANTIATE_TEST_SUITE_P(Series, PlayerSetObjectDataSourceRows,
    ::testing::Values(
        EpisodeListCase { "a TV series: the head document has no row but takes the first background; empty fields read as absent",
            { { "0", "11", "X", "甲/乙", "剧情" }, { "1", "11", "X 1", "甲/乙/丙/丁", "剧情,爱情,悬疑,家庭" },
                { "2", "11", "X 2", "丙", "爱情" }, { "3", "11", "X 3", "", "" } },
            { { "第1集 X", false, "主演: 甲 乙 丙", " 剧情 爱情 悬疑", 1 }, { "第2集 X", true, "主演: 丙", " 爱情", 2 },
                { "第3集 X", false, "主演:", "", 3 } },
            { "简介", "简介", "简介", "简介" } },
        EpisodeListCase { "a variety show: issues numbered from their names, genres on the second line",
            { { "0", "12", "X", "主持", "综艺,娱乐" }, { "1", "12", "X 12 Y", "主持", "综艺,娱乐" },
                { "2", "12", "X 特别篇", kEpisodeListAbsent, kEpisodeListAbsent } },
            { { "第12期  Y", false, " 综艺 娱乐", "", 1 }, { "X 特别篇", true, "", "", 2 } },
            { "X", "第12期  Y", "X 特别篇" } },
        EpisodeListCase { "a cartoon: the description becomes the title",
            { { "0", "13", "动画", kEpisodeListAbsent, kEpisodeListAbsent },
                { "1", "13", "动画 1", kEpisodeListAbsent, kEpisodeListAbsent } },
            { { "第1集 动画", false, "主演:", "", 1 } },
            { "动画", "第1集 动画" } },
        EpisodeListCase { "no head document: the first episode takes the first background",
            { { "1", "11", "A", kEpisodeListAbsent, kEpisodeListAbsent }, { "2", "11", "B", kEpisodeListAbsent, kEpisodeListAbsent } },
            { { "第1集 ", true, "主演:", "", 0 }, { "第2集 ", false, "主演:", "", 1 } },
            { "简介", "简介" } },
        EpisodeListCase { "documents without idx or name are head documents",
            { { kEpisodeListAbsent, "11", kEpisodeListAbsent, kEpisodeListAbsent, kEpisodeListAbsent },
                { "1", "11", kEpisodeListAbsent, kEpisodeListAbsent, kEpisodeListAbsent } },
            { { "第1集 ", false, "主演:", "", 1 } },
            { "简介", "简介" } },
        EpisodeListCase { "an empty reply has no rows", {}, {}, {} }),
    [](const ::testing::TestParamInfo<EpisodeListCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(PlayerSetObjectDataSourceTest, ARowCarriesItsRecordsPictureRatingAndTheDetailRoute)
{
    // Row 0 comes from the second document (key 1), so its image is the image service address plus
    // "/icon/1.png". Its vote 7.5 becomes the rating text, and it routes to the detail screen with
    // no accessory route.
    auto dataSource = loadedDataSource({ { "0", "11", "X", kEpisodeListAbsent, kEpisodeListAbsent },
        { "1", "11", "X 1", kEpisodeListAbsent, kEpisodeListAbsent } });
    auto row = rowAt(*dataSource, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->URL, Text("tt://playerDetailView"));
    EXPECT_EQ(row->accessoryURL, kEpisodeListAbsent);
    EXPECT_EQ(row->imageURL, Text(imageServiceAddress() + "/icon/1.png"));
    EXPECT_EQ(row->subrating, Text("7.5"));
    EXPECT_EQ(row->subprice, kEpisodeListAbsent);
    EXPECT_TRUE(row->subpricestatus);
    EXPECT_FALSE(row->substatusImage);
    EXPECT_TRUE(row->subindicatorImage);
    EXPECT_TRUE(row->substarforeImage);
    EXPECT_TRUE(row->substarbackImage);
    EXPECT_TRUE(row->defaultImage);
    EXPECT_TRUE(row->imageStyle);
}

// A further page rebuilds the whole list: the second page's episodes still take the head document's name,
// the backgrounds go on alternating across the pages, and titles already made stay as they were.
TEST_F(PlayerSetObjectDataSourceTest, ANextPageRebuildsTheWholeListInOrder)
{
    // The first page of 40 documents has one head, which leaves 39 rows. The second page adds 40
    // more episodes for 79 rows, each titled with the first page's head name. Episode i + 1 is
    // dark when even.
    answerWith(indexReply(40, 0));
    auto dataSource = ns::alloc<PlayerSetObjectDataSource>()->initWithCategoryQuery("9000");
    loadPage(dataSource, false);
    ASSERT_EQ(dataSource->items.size(), 39u);
    answerWith(indexReply(40, 40));
    loadPage(dataSource, true);
    ASSERT_EQ(dataSource->items.size(), 79u);
    for (std::size_t i = 0; i < dataSource->items.size(); ++i) {
        auto row = rowAt(*dataSource, i);
        ASSERT_TRUE(row);
        const std::size_t episode = i + 1;
        EXPECT_EQ(row->text, "第" + std::to_string(episode) + "集 剧集0") << i;
        EXPECT_EQ(row->usedarkbackground, episode % 2 == 0) << i;
    }
    EXPECT_EQ(dataSource->playerSetObjectModel()->newsArticles().front()->assetName(), Text("剧集0"));
}

TEST_F(PlayerSetObjectDataSourceTest, StatusTextsComeFromTheStringsTable)
{
    auto dataSource = ns::alloc<PlayerSetObjectDataSource>()->initWithCategoryQuery("9000");
    const struct {
        std::string shown;
        const char* key;
    } texts[] = { { dataSource->titleForLoading(false), "Loading Data..." },
        { dataSource->titleForLoading(true), "Updating Data..." }, { dataSource->titleForEmpty(), "No Support Service." },
        { dataSource->subtitleForEmpty(), "Zelvano" },
        { dataSource->subtitleForError("any"), "Sorry, there was an error loading data." } };
    // The second check fails whenever the shown text is the key itself, which is what an entry
    // missing from the strings table would show.
    for (const auto& text : texts) {
        EXPECT_EQ(text.shown, ns::Bundle::mainBundle().localizedStringForKey(text.key));
        EXPECT_NE(text.shown, text.key) << "no caption for " << text.key;
    }
}

TEST(PlayerSetObjectDataSourceLines, ListTheFirstThreeNamesOfAField)
{
    const struct {
        Text field;
        std::string actors;
        std::string genres;
    } cases[] = {
        { kEpisodeListAbsent, "主演:", "" },
        { "", "主演: ", " " },
        { "甲", "主演: 甲", " 甲" },
        { "甲/乙/丙/丁", "主演: 甲 乙 丙", " 甲/乙/丙/丁" },
        { "甲,乙,丙,丁", "主演: 甲,乙,丙,丁", " 甲 乙 丙" },
        { "甲//乙", "主演: 甲  乙", " 甲//乙" },
    };
    // actorsLine splits on "/" and keeps three names after "主演:", while genreLine splits on ","
    // the same way; each leaves the other separator untouched. Absent input gives "主演:" and "",
    // while "" gives a trailing space. In "甲//乙", the empty middle name yields two spaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.value_or("(absent)"));
        EXPECT_EQ(PlayerSetObjectDataSource::actorsLine(c.field), c.actors);
        EXPECT_EQ(PlayerSetObjectDataSource::genreLine(c.field), c.genres);
    }
}

} // namespace
