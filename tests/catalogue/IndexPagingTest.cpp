// Paging of the index request models: records kept page after page, the "finished" flag, and loads that
// are ignored while a request is in flight.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "foundation/RunLoop.h"
#include "framework/URLCache.h"
#include "framework/URLRequestQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using catalogue_tests::fullDocument;
using catalogue_tests::indexReply;
using catalogue_tests::IndexServiceFixture;

// Turns records into their keys in order, "(absent)" for a record without one, so whole lists
// compare as strings.
template <class Records>
std::vector<std::string> keysOf(const Records& records)
{
    std::vector<std::string> keys;
    for (const auto& record : records)
        keys.push_back(record->assetKey().value_or("(absent)"));
    return keys;
}

// The keys indexReply gives its documents: keysFrom(40, 2) is "doc-40", "doc-41", as a reply of 2
// documents starting at 40 holds.
std::vector<std::string> keysFrom(int first, int count)
{
    std::vector<std::string> keys;
    for (int n = first; n < first + count; ++n)
        keys.push_back("doc-" + std::to_string(n));
    return keys;
}

// One load of a paging model and what it leaves.
struct Step {
    // Body the server answers for this load.
    std::string reply;
    // Passed as the second argument of load: true asks for the next page, false for the first.
    bool more;
    std::vector<std::string> keys; // every record held, in order
    // Expected after the load: true once a reply held fewer than 40 documents, unchanged by a
    // reply with none, false again after a full 40.
    bool finished;
    // Expected page after the load: one more for each "more", even one whose reply held nothing,
    // and 1 after a first-page load.
    std::uint64_t page;
};

// The eight loads run in order on one model, each against the state the one before left. Trace: 40
// from doc-0 gives 40 keys at page 1, unfinished; 39 from doc-40 gives 79 keys at page 2, finished
// as 39 is short of a page; 40 from doc-79 then gives 119 keys and clears the flag.
std::vector<Step> pagingSteps()
{
    // A result with numFound 0 and no document elements.
    const std::string noDocument = "<response><result name=\"response\" numFound=\"0\" start=\"0\"/></response>";
    const std::string oneDocument = indexReply({ fullDocument(500) });
    auto upTo = [](int end) { return keysFrom(0, end); };
    // Takes the first list by value and returns it with the second appended.
    auto plus = [](std::vector<std::string> keys, const std::vector<std::string>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    return {
        { indexReply(40, 0), false, upTo(40), false, 1 },
        { indexReply(39, 40), true, upTo(79), true, 2 },
        // A reply without documents changes neither the list nor the flag; the page stays moved on.
        { noDocument, true, upTo(79), true, 3 },
        { indexReply(40, 79), true, upTo(119), false, 4 },
        { noDocument, true, upTo(119), false, 5 },
        // One document comes as a dictionary, not a list: one record.
        { oneDocument, true, plus(upTo(119), { "doc-500" }), true, 6 },
        // A first-page load starts the list again.
        { oneDocument, false, { "doc-500" }, true, 1 },
        { indexReply(0, 0), true, { "doc-500" }, true, 2 },
    };
}

class IndexPaging : public IndexServiceFixture {
protected:
    // Runs every step on one model through one recorder, so the recorder's counts are cumulative;
    // recordsOf picks the model's own record list.
    template <class M, class RecordsOf>
    void runSteps(const ns::Ref<M>& model, RecordsOf recordsOf)
    {
        auto recorder = recorderFor(model);
        int count = 0;
        for (const Step& step : pagingSteps()) {
            // Without this, a stored reply could answer in place of step.reply: step 7's first
            // page would come back as step 1's 40 stored documents.
            fw::URLCache::sharedCache().removeAll(true);
            answerWith(step.reply);
            model->load(fw::kURLRequestCachePolicyDefault, step.more);
            // count is the number of loads so far, so this waits for exactly the current one.
            ASSERT_TRUE(spinUntilEnded(*recorder, ++count));
            EXPECT_EQ(recorder->finished, count);
            EXPECT_EQ(keysOf(recordsOf(*model)), step.keys) << "step " << count;
            EXPECT_EQ(model->finished(), step.finished) << "step " << count;
            EXPECT_EQ(model->page(), step.page) << "step " << count;
        }
    }
};

TEST_F(IndexPaging, CatalogueKeepsEveryPageAndFinishesOnAShortReply)
{
    runSteps(ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film"),
        [](const PlayerObjectModel& model) { return model.appProducts(); });
}

TEST_F(IndexPaging, EpisodeSetKeepsEveryPageAndFinishesOnAShortReply)
{
    runSteps(ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000"),
        [](const PlayerSetObjectModel& model) { return model.newsArticles(); });
}

TEST_F(IndexPaging, AFirstPageLoadEmptiesTheListBeforeItsRequestGoesOut)
{
    auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("television");
    auto recorder = recorderFor(model);
    answerWith(indexReply(39, 0));
    model->load(fw::kURLRequestCachePolicyDefault, false);
    ASSERT_TRUE(spinUntilEnded(*recorder, 1));
    model->load(fw::kURLRequestCachePolicyDefault, true);
    ASSERT_TRUE(spinUntilEnded(*recorder, 2));
    // 39 plus 39 records, the second reply short of a page, so the model is finished.
    ASSERT_EQ(model->appProducts().size(), 78u);
    ASSERT_TRUE(model->finished());

    // The reply is held so the state between the load starting and the reply arriving can be
    // checked.
    holdRepliesThenAnswer(indexReply(40, 100));
    // A new category gives the request an address of its own, so the stored first page cannot
    // answer it even though the cache is not emptied here.
    model->setCategory("&q=*:*");
    model->load(fw::kURLRequestCachePolicyDefault, false);
    ASSERT_TRUE(model->isLoading());
    // Before any reply, the first-page load has already emptied the list, cleared the flag and set
    // the page back to 1.
    EXPECT_TRUE(model->appProducts().empty());
    EXPECT_FALSE(model->finished());
    EXPECT_EQ(model->page(), 1u);
    releaseHeldReplies();
    ASSERT_TRUE(spinUntilEnded(*recorder, 3));
    EXPECT_EQ(keysOf(model->appProducts()), keysFrom(100, 40));
}

TEST_F(IndexPaging, LoadsWhileARequestIsInFlightAreIgnored)
{
    struct Subject {
        ns::Ref<fw::Model> model;
        // Each model has its own record list, read through these accessors from the common model
        // type.
        std::function<std::size_t()> recordCount;
        // The search model has no page here, so it reads as 0 and the page check holds trivially
        // for it.
        std::function<std::uint64_t()> page;
    };
    auto catalogue = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("cartoon");
    auto set = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000");
    auto search = ns::alloc<PlayerSearchObjectModel>()->init();
    search->setSearchQuery("剧集");
    const Subject subjects[] = {
        { catalogue, [&] { return catalogue->appProducts().size(); }, [&] { return catalogue->page(); } },
        { set, [&] { return set->newsArticles().size(); }, [&] { return set->page(); } },
        { search, [&] { return search->appSearchProducts().size(); }, [] { return std::uint64_t(0); } },
    };
    for (const Subject& subject : subjects) {
        auto recorder = recorderFor(subject.model);
        fw::URLCache::sharedCache().removeAll(true);
        const std::size_t hits = selectHits();
        holdRepliesThenAnswer(indexReply(40));
        subject.model->load(fw::kURLRequestCachePolicyDefault, false);
        ASSERT_TRUE(subject.model->isLoading());
        ASSERT_TRUE(spinUntil([&] { return selectHits() == hits + 1; }, "the request reaching the server"));
        const std::uint64_t page = subject.page();
        // A "more" and a network-only first-page load, both while the request is held; neither may
        // start a request or move the page.
        subject.model->load(fw::kURLRequestCachePolicyDefault, true);
        subject.model->load(fw::kURLRequestCachePolicyNetwork, false);
        EXPECT_EQ(subject.page(), page);
        releaseHeldReplies();
        ASSERT_TRUE(spinUntilEnded(*recorder, 1));
        // One start in all shows that neither ignored load began.
        EXPECT_EQ(recorder->started, 1);
        EXPECT_EQ(recorder->finished, 1);
        EXPECT_EQ(subject.recordCount(), 40u);
        EXPECT_EQ(selectHits(), hits + 1);
    }
}

// Each keystroke starts a new search: the one in flight is cancelled, so its reply can never land over the
// results of the newer text.
TEST_F(IndexPaging, ANewSearchCancelsTheOneInFlight)
{
    auto model = ns::alloc<PlayerSearchObjectModel>()->init();
    auto recorder = recorderFor(model);
    // The first search's reply is held so it is still in flight when the second search begins.
    holdRepliesThenAnswer(indexReply(3, 0));
    model->searchQuery("第一");
    ASSERT_TRUE(model->isLoading());
    ASSERT_TRUE(spinUntil([&] { return selectHits() == 1; }, "the first search reaching the server"));

    // Documents from doc-70 tell the second search's records apart from the first reply's, which
    // start at doc-0.
    answerWith(indexReply(2, 70));
    model->searchQuery("游戏王 第二");
    EXPECT_EQ(model->searchQuery(), std::optional<std::string>("游戏"));
    EXPECT_EQ(recorder->cancelled, 1);
    ASSERT_TRUE(spinUntil([&] { return recorder->finished == 1; }, "the second search's reply"));
    EXPECT_EQ(selectHits(), 2u);
    EXPECT_EQ(keysOf(model->appSearchProducts()), keysFrom(70, 2));

    // The first reply, released now, has nowhere to go.
    releaseHeldReplies();
    EXPECT_TRUE(spinUntil([] { return fw::URLRequestQueue::mainQueue().loadingRequests().empty(); }, "the queue emptying"));
    // Twenty rounds of pending run-loop work give any late delivery of the first reply the chance
    // to land before the counts are checked.
    for (int round = 0; round < 20; ++round)
        ns::RunLoop::main()->runPending();
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(keysOf(model->appSearchProducts()), keysFrom(70, 2));
}

// A search's "more" asks for the results after the ones held and appends them; a failed one leaves the list
// and is asked again the same way; a new search starts from the first result again.
TEST_F(IndexPaging, SearchMoreAsksForTheNextResults)
{
    auto model = ns::alloc<PlayerSearchObjectModel>()->init();
    auto recorder = recorderFor(model);
    // Cuts "&start=N" out of the last request target, up to "&rows="; "...&start=50&rows=..."
    // gives "&start=50". Both parameters must be present.
    auto startOfLastSearch = [&] {
        const std::string target = selectTargets().back();
        const std::size_t at = target.find("&start=");
        return target.substr(at, target.find("&rows=") - at);
    };
    answerWith(indexReply(50, 0));
    model->searchQuery("剧集");
    ASSERT_TRUE(spinUntilEnded(*recorder, 1));
    EXPECT_EQ(startOfLastSearch(), "&start=0");

    // The first 20 characters of a reply: unreadable, so this "more" fails.
    answerWith(indexReply(0, 0).substr(0, 20));
    model->load(fw::kURLRequestCachePolicyDefault, true);
    ASSERT_TRUE(spinUntilEnded(*recorder, 2));
    EXPECT_EQ(recorder->failed, 1);
    // The failed "more" asked for the results after the 50 held and kept them.
    EXPECT_EQ(startOfLastSearch(), "&start=50");
    EXPECT_EQ(keysOf(model->appSearchProducts()), keysFrom(0, 50));

    answerWith(indexReply(20, 50));
    model->load(fw::kURLRequestCachePolicyDefault, true);
    ASSERT_TRUE(spinUntilEnded(*recorder, 3));
    // The retry asks from 50 again, as the failure left the offset where it was; 20 more make 70.
    EXPECT_EQ(startOfLastSearch(), "&start=50");
    EXPECT_EQ(keysOf(model->appSearchProducts()), keysFrom(0, 70));

    answerWith(indexReply(2, 7));
    // A new search asks from the first result again and replaces the 70 records with the 2 it
    // gets.
    model->searchQuery("另一个");
    ASSERT_TRUE(spinUntilEnded(*recorder, 4));
    EXPECT_EQ(startOfLastSearch(), "&start=0");
    EXPECT_EQ(keysOf(model->appSearchProducts()), keysFrom(7, 2));
}

// A "more" that fails or is cancelled takes its page back: the next "more" asks for the same page, so no
// page of documents is skipped.
TEST_F(IndexPaging, AFailedOrCancelledMoreIsAskedAgain)
{
    struct Subject {
        const char* name;
        ns::Ref<PagedIndexRequestModel> model;
        std::function<std::size_t()> recordCount;
    };
    auto catalogue = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
    auto set = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000");
    const Subject subjects[] = {
        { "catalogue", catalogue, [&] { return catalogue->appProducts().size(); } },
        { "episode set", set, [&] { return set->newsArticles().size(); } },
    };
    // Same cut as in the search test: the "&start=" part of the last target.
    auto startOfLastPage = [&] {
        const std::string target = selectTargets().back();
        const std::size_t at = target.find("&start=");
        return target.substr(at, target.find("&rows=") - at);
    };
    enum class Ending { Fails, IsCancelled };
    for (const Subject& subject : subjects) {
        for (const Ending ending : { Ending::Fails, Ending::IsCancelled }) {
            SCOPED_TRACE(std::string(subject.name) + (ending == Ending::Fails ? ", failing" : ", cancelled"));
            fw::URLCache::sharedCache().removeAll(true);
            auto recorder = recorderFor(subject.model);
            answerWith(indexReply(40, 0));
            subject.model->load(fw::kURLRequestCachePolicyDefault, false);
            ASSERT_TRUE(spinUntilEnded(*recorder, 1));

            if (ending == Ending::Fails) {
                // Status 500 with no body.
                testing_support::HTTPTestServer::Reply failing;
                failing.status = 500;
                answerWith(failing);
                subject.model->load(fw::kURLRequestCachePolicyDefault, true);
            } else {
                // Held, so the cancel lands while the page-2 request is at the server.
                holdRepliesThenAnswer(indexReply(40, 40));
                subject.model->load(fw::kURLRequestCachePolicyDefault, true);
                // The size check guards back() on an empty list; start=40 shows the "more"
                // request, not the first page's, has arrived.
                ASSERT_TRUE(spinUntil([&] { return selectTargets().size() > 0 && startOfLastPage() == "&start=40"; },
                    "the next page reaching the server"));
                subject.model->cancel();
                // Released only after the cancel, so the reply comes to a load already cancelled.
                releaseHeldReplies();
            }
            ASSERT_TRUE(spinUntilEnded(*recorder, 2));
            // The second load ended, but not as finished: the count stays at the first page's 1.
            EXPECT_EQ(recorder->finished, 1);
            EXPECT_EQ(subject.model->page(), 1u);
            EXPECT_EQ(subject.recordCount(), 40u);

            answerWith(indexReply(40, 40));
            subject.model->load(fw::kURLRequestCachePolicyDefault, true);
            ASSERT_TRUE(spinUntilEnded(*recorder, 3));
            // The retry asks for start=40 again, so no page is skipped; it moves the page to 2 and
            // brings 80 records.
            EXPECT_EQ(startOfLastPage(), "&start=40");
            EXPECT_EQ(subject.model->page(), 2u);
            EXPECT_EQ(subject.recordCount(), 80u);
            // The models are reused by both endings, so this recorder is removed and the next
            // round's new one is the only one counting loads on this model.
            subject.model->removeDelegate(recorder);
        }
    }
}

} // namespace
