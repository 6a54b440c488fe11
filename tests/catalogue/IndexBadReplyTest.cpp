// Replies the index models must survive: the load fails (or, for an index reply that holds no documents,
// ends with no records), the records already held stay as they are, and nothing is stored in the cache.

#include "IndexServiceFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "foundation/SharedInstance.h"
#include "framework/URLCache.h"
#include "framework/URLRequestQueue.h"
#include "support/BadInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using catalogue_tests::indexReply;
using catalogue_tests::IndexServiceFixture;
using Reply = testing_support::HTTPTestServer::Reply;

class IndexBadReply : public IndexServiceFixture {
protected:
    // Builds a reply with the given body and status, 200 unless given, and an XML content type, so
    // each bad case differs from a good reply only in its body or its status.
    static Reply xmlReply(std::string body, int status = 200)
    {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.contentType = "text/xml; charset=UTF-8";
        return reply;
    }

    // Derives the key from the address the same way the cache does, so this is true once any reply
    // for that address has been stored.
    bool isCached(const std::string& address) const
    {
        return fw::URLCache::sharedCache().hasDataForKey(fw::URLCache::keyForURL(address));
    }
};

TEST_F(IndexBadReply, AFailedPageLeavesTheRecordsAndCachesNothing)
{
    const std::string page = indexReply(40, 0);
    // One bad reply: a name for SCOPED_TRACE, a builder of the reply (null when setUp arranges the
    // answer itself) and an optional step run just before the failing load.
    struct Case {
        const char* name;
        std::function<Reply()> reply;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        { "malformed XML", [] { return xmlReply("<response><result><doc><str name=\"key\">a</doc></result></response>"); }, nullptr },
        { "truncated XML", [&] { return xmlReply(page.substr(0, page.size() / 2)); }, nullptr },
        { "not XML at all", [] { return xmlReply("{\"response\": []}"); }, nullptr },
        { "a captive portal's page", [] { return xmlReply("<html><body><form action=\"/login\"/></body></html>"); }, nullptr },
        { "another root holding a result", [] { return xmlReply("<portal><result><doc/></result></portal>"); }, nullptr },
        { "a response with no result", [] {
             return xmlReply("<response><lst name=\"responseHeader\"><int name=\"status\">0</int></lst></response>");
         }, nullptr },
        { "a response with a result attribute only", [] { return xmlReply("<response result=\"x\"/>"); }, nullptr },
        { "an empty body", [] { return xmlReply(""); }, nullptr },
        { "nesting past any real reply", [] { return xmlReply(testing_support::nestedXML(100000)); }, nullptr },
        { "HTTP 500 with an index reply", [&] { return xmlReply(page, 500); }, nullptr },
        { "HTTP 404", [] { return xmlReply("not found", 404); }, nullptr },
        { "a reply past the size bound", [&] { return xmlReply(page); },
            [] { fw::URLRequestQueue::mainQueue().setMaxContentLength(4096); } },
        { "a reply that never ends", nullptr,
            [this] {
                // The one-second timeout is what ends this load, since the reply is held rather
                // than answered.
                fw::URLRequestQueue::mainQueue().setTimeout(1);
                holdRepliesThenAnswer("", "<?xml version=\"1.0\"?><response><result>");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh queue for each case, so a size bound or timeout set by an earlier case's setUp
        // does not carry into this one.
        ns::SharedInstance<fw::URLRequestQueue>::reset();
        // An empty cache makes the good page come from the server and leaves nothing stored for
        // the second page's address before the bad load.
        fw::URLCache::sharedCache().removeAll(true);
        auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
        auto recorder = recorderFor(model);
        answerWith(page);
        model->load(fw::kURLRequestCachePolicyDefault, false);
        ASSERT_TRUE(spinUntilEnded(*recorder, 1));
        // Copied after the good page so the bad load can be checked against it element by element.
        const auto before = model->appProducts();
        ASSERT_EQ(before.size(), 40u);
        // The address as the cache keys it is found for the good page (so the check below means something).
        ASSERT_TRUE(isCached(lastSelectAddress()));

        // Null only for the timeout case, whose setUp arranges the answer.
        if (c.reply)
            answerWith(c.reply());
        if (c.setUp)
            c.setUp();
        // A "more" load asks for page 2. The recorder counts every load so far, so two ended loads
        // are awaited: one finished (the good page) and one failed (this one).
        model->load(fw::kURLRequestCachePolicyDefault, true);
        ASSERT_TRUE(spinUntilEnded(*recorder, 2));
        EXPECT_EQ(recorder->failed, 1);
        EXPECT_EQ(recorder->finished, 1);
        EXPECT_FALSE(recorder->lastError.empty());
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(model->appProducts(), before);
        // A failed load does not mark the list complete, so "more" can still be asked.
        EXPECT_FALSE(model->finished());
        EXPECT_EQ(model->page(), 1u); // taken back: the next "more" asks for page 2 again
        // The last select address is now page 2's, and nothing may be stored for it.
        EXPECT_FALSE(isCached(lastSelectAddress()));
    }
}

TEST_F(IndexBadReply, EveryModelReportsAFailedFirstLoadToItsDelegates)
{
    // A reply cut off inside a document, answered to every model.
    answerWith(xmlReply("<response><result><doc>", 200));
    auto models = loadEveryModelInTurn();
    for (const auto& recorder : models.recorders)
        EXPECT_EQ(recorder->failed, 1);
    EXPECT_TRUE(models.catalogue->appProducts().empty());
    EXPECT_TRUE(models.set->newsArticles().empty());
    EXPECT_TRUE(models.search->appSearchProducts().empty());
    // A failed first load leaves the model not loaded as well as empty.
    EXPECT_FALSE(models.catalogue->isLoaded());
}

// An index reply whose result holds no documents ends the load normally, with no records.
TEST_F(IndexBadReply, AnIndexReplyWithoutDocumentsEndsTheLoadWithNoRecords)
{
    // Neither shape gives documents to read: one result holds only text, the other reply has two
    // result elements.
    const char* const shapes[] = {
        "<response><result>nothing</result></response>",
        "<response><result name=\"a\"><doc/></result><result name=\"b\"><doc/></result></response>",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        auto model = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000");
        auto recorder = recorderFor(model);
        // 39 documents, one short of the 40 a full page holds in these tests, so the first load
        // already marks the model finished.
        answerWith(indexReply(39, 0));
        model->load(fw::kURLRequestCachePolicyDefault, false);
        ASSERT_TRUE(spinUntilEnded(*recorder, 1));
        ASSERT_TRUE(model->finished());

        answerWith(shape);
        model->load(fw::kURLRequestCachePolicyDefault, true);
        ASSERT_TRUE(spinUntilEnded(*recorder, 2));
        // The documentless "more" counts as finished, not failed, and changes neither the 39
        // records nor the flag.
        EXPECT_EQ(recorder->finished, 2);
        EXPECT_EQ(model->newsArticles().size(), 39u);
        EXPECT_TRUE(model->finished());
    }
}

TEST_F(IndexBadReply, DestroyingAModelWithALoadInFlightIsSafe)
{
    holdRepliesThenAnswer(indexReply(40));
    auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
    auto recorder = recorderFor(model);
    model->load(fw::kURLRequestCachePolicyDefault, false);
    // Waits until the server has the request, so the model is dropped while its request is in
    // flight rather than still queued.
    ASSERT_TRUE(spinUntil([&] { return selectHits() == 1; }, "the request reaching the server"));
    model.reset();
    releaseHeldReplies();
    // The queue emptying shows the released reply was handled; no finished call shows it reached
    // no delegate.
    EXPECT_TRUE(spinUntil([] { return fw::URLRequestQueue::mainQueue().loadingRequests().empty(); }, "the queue emptying"));
    EXPECT_EQ(recorder->finished, 0);
}

} // namespace
