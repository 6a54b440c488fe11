// The index request models against the local services' video index and its fixture data set: every
// record read back carries what the data set holds.

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "localservices/LocalServices.h"
#include "localservices/VideoCatalogue.h"
#include "support/MainLoopFixture.h"

#include "IndexServiceFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using catalogue_tests::ModelRecorder;
using Text = PlayerObject::Text;

// Runs the index models against a started LocalServices instance rather than against canned
// replies, and checks each record against the same data set those services serve.
class LocalIndexService : public testing_support::MainLoopFixture {
protected:
    LocalIndexService()
    {
        // The ServicesBase setting is taken from the services only after they start, so every
        // model built in a test reaches this instance. A failed start is only an EXPECT: the test
        // still runs, and its loads then fail.
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
    }

    ~LocalIndexService() override
    {
        // The requests end before their server does.
        ns::resetSharedInstancesForTesting();
        // m_services is a member, so it would otherwise be destroyed only after this body;
        // stopping it here keeps the reset ahead of the stop.
        m_services.stop();
    }

    static const localservices::VideoCatalogue& dataSet() { return localservices::VideoCatalogue::shared(); }

    // What a record read from the document must hold in each field: the document's text, absent for a
    // field it lacks or whose text is empty, the default year for a year of 0, and for an episode set the
    // empty name for a name without text.
    static void expectRecordOfDocument(const PlayerObject& record, bool episodeSet)
    {
        // A record without a key cannot be matched to a document. An ASSERT in this void helper
        // returns from the helper only, so the calling test goes on.
        ASSERT_TRUE(record.assetKey());
        const localservices::IndexDocument* document = dataSet().documentWithKey(*record.assetKey());
        ASSERT_NE(document, nullptr) << *record.assetKey();
        // Walks the model's own table of index fields, so any field added to that table is checked
        // here as well.
        for (const PlayerObject::IndexField& entry : PlayerObject::indexFields()) {
            const localservices::IndexField* field = document->field(entry.indexName);
            Text expected;
            // A field that is present but empty counts as absent; a document with an empty
            // introduction expects no introduction value.
            if (field && !field->value.empty())
                expected = field->value;
            // A stored year of "0" is expected to read back as "2012"; a missing year stays
            // absent.
            if (entry.field == PlayerObject::Field::AssetYear && expected && *expected == "0")
                expected = "2012";
            // Only records of an episode set keep an empty name as an empty string; elsewhere an
            // empty name is expected to be absent.
            if (entry.field == PlayerObject::Field::AssetName && field && field->value.empty() && episodeSet)
                expected = "";
            EXPECT_EQ(record.value(entry.field), expected) << *record.assetKey() << " " << entry.indexName;
        }
    }

    template <class M>
    bool loadToEnd(const ns::Ref<M>& model, ModelRecorder& recorder, bool more)
    {
        // The count is taken before the load, so repeated calls can share one recorder; the result
        // is whether the spin saw one more ended load.
        const int ended = recorder.ended();
        model->load(fw::kURLRequestCachePolicyDefault, more);
        const bool done = spinUntil([&] { return recorder.ended() > ended; }, "the load ending");
        // A failed load is a non-fatal failure carrying the recorder's last error, and the helper
        // still returns whether the load ended.
        EXPECT_EQ(recorder.failed, 0) << recorder.lastError;
        return done;
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

TEST_F(LocalIndexService, EveryFilmPageReadsIntoRecordsOfTheDataSet)
{
    auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
    // Replaces the category with the match-all query text shown, so the film model pages through
    // every film document.
    model->setCategory("&q=*:*");
    auto recorder = ns::alloc<ModelRecorder>();
    model->addDelegate(recorder);
    ASSERT_TRUE(loadToEnd(model, *recorder, false));
    // The first page holds 40 records, and the data set holds more films than that, so the model
    // cannot be finished yet.
    ASSERT_EQ(model->appProducts().size(), 40u);
    EXPECT_FALSE(model->finished());
    // The cap of 50 pages ends the loop if finished() never becomes true, and the ASSERT that
    // follows then fails.
    while (!model->finished() && model->page() < 50)
        ASSERT_TRUE(loadToEnd(model, *recorder, true));
    ASSERT_TRUE(model->finished());

    std::set<std::string> keys;
    for (const auto& record : model->appProducts()) {
        EXPECT_EQ(record->assetType(), Text("10"));
        expectRecordOfDocument(*record, false);
        // A record without a key adds "" to the set, so two keyless records would collapse into
        // one and the size check would fail.
        keys.insert(record->assetKey().value_or(""));
    }
    EXPECT_EQ(keys.size(), model->appProducts().size()); // pages do not overlap
    // The edge documents of the data set are among the films.
    for (const char* key : { localservices::VideoCatalogue::kKeyYearZero, localservices::VideoCatalogue::kKeyNoYear,
             localservices::VideoCatalogue::kKeyEmptyIntroduction })
        EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST_F(LocalIndexService, AnEpisodeSetReadsItsHeadAndEpisodesInOrder)
{
    // The series is taken from the document whose episode has an empty name, so that edge case is
    // sure to be in the loaded set.
    const localservices::IndexDocument* edge
        = dataSet().documentWithKey(localservices::VideoCatalogue::kKeyEmptyEpisodeName);
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(edge->field("id"), nullptr);
    const std::string series = edge->field("id")->value;

    auto model = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(series);
    auto recorder = ns::alloc<ModelRecorder>();
    model->addDelegate(recorder);
    ASSERT_TRUE(loadToEnd(model, *recorder, false));
    // At most 20 pages are loaded. The set's records are checked even if it is not finished.
    while (!model->finished() && model->page() < 20)
        ASSERT_TRUE(loadToEnd(model, *recorder, true));
    ASSERT_FALSE(model->newsArticles().empty());
    // The head of the set comes first, with idx "0".
    EXPECT_EQ(model->newsArticles().front()->assetIdx(), Text("0"));
    long previous = -1;
    bool sawEmptyName = false;
    for (const auto& record : model->newsArticles()) {
        EXPECT_EQ(record->assetId(), Text(series));
        // A record without an idx reads as -1, which fails the strictly increasing check against
        // the starting -1. Text that is not a number makes std::stol throw.
        const long idx = std::stol(record->assetIdx().value_or("-1"));
        EXPECT_GT(idx, previous);
        previous = idx;
        expectRecordOfDocument(*record, true);
        if (record->assetKey() == Text(localservices::VideoCatalogue::kKeyEmptyEpisodeName)) {
            EXPECT_EQ(record->assetName(), Text(""));
            sawEmptyName = true;
        }
    }
    EXPECT_TRUE(sawEmptyName);
}

// Titles typed as they stand, "&" and "<" included, find their document.
TEST_F(LocalIndexService, ASearchByTitleFindsTheDocument)
{
    // The document with markup in its title comes first. The loop adds the first document with
    // assetType "11", type "0" and a non-empty name.
    std::vector<const localservices::IndexDocument*> wanted { dataSet().documentWithKey(
        localservices::VideoCatalogue::kKeyMarkup) };
    for (const auto& document : dataSet().documents()) {
        const auto* type = document.field("assetType");
        const auto* kind = document.field("type");
        const auto* name = document.field("assetName");
        if (type && type->value == "11" && kind && kind->value == "0" && name && !name->value.empty()) {
            wanted.push_back(&document);
            break;
        }
    }
    // Two entries are needed. A null markup document would be dereferenced below, hence the second
    // ASSERT.
    ASSERT_EQ(wanted.size(), 2u);
    ASSERT_NE(wanted[0], nullptr);

    auto model = ns::alloc<PlayerSearchObjectModel>()->init();
    auto recorder = ns::alloc<ModelRecorder>();
    model->addDelegate(recorder);
    int searches = 0;
    for (const localservices::IndexDocument* document : wanted) {
        const std::string title = document->field("assetName")->value;
        SCOPED_TRACE(title);
        model->searchQuery(title);
        // searches counts the searches completed so far, so each wait needs exactly one more ended
        // load on the shared recorder.
        ASSERT_TRUE(spinUntil([&] { return recorder->ended() == searches + 1; }, "the search ending"));
        ++searches;
        // Every search so far must have finished, not failed or been cancelled.
        ASSERT_EQ(recorder->finished, searches) << recorder->lastError;
        ASSERT_FALSE(model->appSearchProducts().empty());
        EXPECT_LE(model->appSearchProducts().size(), 50u);
        bool found = false;
        for (const auto& record : model->appSearchProducts()) {
            expectRecordOfDocument(*record, false);
            // Every record must match its document; at least one of them must carry the wanted
            // key.
            found = found || record->assetKey() == document->field("key")->value;
        }
        EXPECT_TRUE(found);
    }
}

// Query syntax in typed text or in a series id is taken literally: no title or id holds these texts, so
// nothing is found (an id that is not a number fails the load), where the syntax would match every record.
TEST_F(LocalIndexService, QuerySyntaxInOutsideTextFindsNothing)
{
    // Each typed text gets a fresh model and recorder, so ended() == 1 means this search has
    // ended.
    for (const char* typed : { "x) OR (assetName:*", "x OR assetName:*", "*", "x)^9 OR (*:*" }) {
        SCOPED_TRACE(typed);
        auto model = ns::alloc<PlayerSearchObjectModel>()->init();
        auto recorder = ns::alloc<ModelRecorder>();
        model->addDelegate(recorder);
        model->searchQuery(typed);
        ASSERT_TRUE(spinUntil([&] { return recorder->ended() == 1; }, "the search ending"));
        // Such a search must finish, not fail, and come back with no records.
        EXPECT_EQ(recorder->finished, 1) << recorder->lastError;
        EXPECT_TRUE(model->appSearchProducts().empty());
    }
    // For the set model only the empty result is checked, because an id that is not a number fails
    // the load rather than finishing it.
    for (const char* id : { "1001000 OR id:*", "*" }) {
        SCOPED_TRACE(id);
        auto model = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery(id);
        auto recorder = ns::alloc<ModelRecorder>();
        model->addDelegate(recorder);
        model->load(fw::kURLRequestCachePolicyDefault, false);
        ASSERT_TRUE(spinUntil([&] { return recorder->ended() == 1; }, "the load ending"));
        EXPECT_TRUE(model->newsArticles().empty());
    }
}

} // namespace
