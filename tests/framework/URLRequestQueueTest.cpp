// The framework's request queue: failures of every kind, concurrency, suspension, cancellation and
// the lifetime of requests and delegates.

#include "FrameworkFixture.h"
#include "RecordingDelegates.h"

#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "framework/URLCache.h"
#include "framework/URLDataResponse.h"
#include "framework/URLJSONResponse.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestQueue.h"
#include "framework/URLXMLResponse.h"
#include "support/HTTPTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using framework_tests::FrameworkFixture;
using framework_tests::RecordingRequestDelegate;
using testing_support::HTTPTestServer;

// Two "doc" children: one with a string field, one empty.
const char* const kDocument = "<root><result><doc><str name=\"key\">a</str></doc><doc/></result></root>";

HTTPTestServer::Reply plainReply(int status, std::string body)
{
    HTTPTestServer::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

class URLRequestQueueTest : public FrameworkFixture {
protected:
    URLRequestQueueTest()
    {
        // The fixture's own routes are a quick page and two streams held in the middle.
        m_server.get("/ok", [](const HTTPTestServer::Request&) { return plainReply(200, kDocument); });
        // Sends its header and a first piece, then holds the reply open until the test lets it go.
        for (const char* path : { "/held", "/endless" }) {
            m_server.get(path, [this](const HTTPTestServer::Request&) {
                HTTPTestServer::Reply reply;
                // The declared length is 2048 bytes. Half is sent before the hold and half after,
                // so the client keeps waiting for the rest.
                reply.streamLength = 2 * 1024;
                reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                    sink.write(std::string(1024, 'x'));
                    // A stream goes on either when all held replies are let go, or when it alone
                    // takes one permit.
                    m_server.holdWhile(sink, [this] { return !m_released->load() && !takePermit(); });
                    sink.write(std::string(1024, 'y'));
                };
                return reply;
            });
        }
    }
    // The destructor body runs before the server member is destroyed, so held streams are released
    // first.
    ~URLRequestQueueTest() override { *m_released = true; }

    ns::Ref<fw::URLRequest> request(const std::string& target, const ns::Ref<fw::URLRequestDelegate>& delegate,
        ns::Ref<fw::URLResponse> response = ns::alloc<fw::URLDataResponse>())
    {
        auto made = fw::URLRequest::requestWithURL(m_server.url(target), delegate);
        made->setResponse(std::move(response));
        return made;
    }

    // Sends a quick request and waits for it: every callback posted before its reply has run by then.
    void settle()
    {
        auto marker = ns::alloc<RecordingRequestDelegate>();
        auto sent = request("/ok?settle", marker);
        // Policy 0 keeps the marker out of the cache, so it is always a real transfer behind any
        // earlier ones.
        sent->setCachePolicy(fw::kURLRequestCachePolicyNone);
        sent->send();
        spinUntil([&] { return marker->ended(); }, "the settling request");
    }

    // Lets one held reply go on; the stream that takes the permit finishes, the others stay held.
    bool takePermit()
    {
        // The compare-exchange takes a permit only while the count is positive. A failed exchange
        // reloads the current count and tries again. Trace: with one permit and two streams
        // racing, one moves it from 1 to 0 and gets true; the other reloads 0 and gets false.
        int permits = m_permits->load();
        while (permits > 0 && !m_permits->compare_exchange_weak(permits, permits - 1)) {
        }
        return permits > 0;
    }

    std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
    // Each increment lets exactly one held stream finish.
    std::shared_ptr<std::atomic<int>> m_permits = std::make_shared<std::atomic<int>>(0);
    HTTPTestServer m_server;
};

TEST_F(URLRequestQueueTest, EveryKindOfBadReplyFailsOnceAndStoresNothing)
{
    const std::string document = kDocument;
    m_server.get("/malformed.xml", [](const HTTPTestServer::Request&) { return plainReply(200, "<root><a></b></root>"); });
    m_server.get("/truncated.xml", [document](const HTTPTestServer::Request&) {
        // Cutting the last nine characters leaves the closing tags unfinished, so the XML cannot
        // be parsed.
        return plainReply(200, document.substr(0, document.size() - 9));
    });
    m_server.get("/malformed.json", [](const HTTPTestServer::Request&) { return plainReply(200, "{\"category\": [1, 2"); });
    m_server.get("/error500", [](const HTTPTestServer::Request&) { return plainReply(500, kDocument); });
    m_server.get("/huge", [](const HTTPTestServer::Request&) { return plainReply(200, std::string(64 * 1024, 'z')); });
    // The 64 KiB body is over the 16 KiB limit. The "/endless" reply stays held past the timeout
    // of 1.
    fw::URLRequestQueue::mainQueue().setMaxContentLength(16 * 1024);
    fw::URLRequestQueue::mainQueue().setTimeout(1);

    struct Case {
        const char* target;
        bool json;
        const char* errorFragment;
    } const cases[] = {
        { "/malformed.xml", false, "XML" },
        { "/truncated.xml", false, "XML" },
        { "/malformed.json", true, "JSON" },
        { "/error500", false, "500" },
        { "/huge", false, "too large" },
        { "/endless", false, "timed out" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ns::LogCapture capture;
        auto delegate = ns::alloc<RecordingRequestDelegate>();
        ns::Ref<fw::URLResponse> response;
        if (c.json)
            response = ns::alloc<fw::URLJSONResponse>();
        else
            response = ns::alloc<fw::URLXMLResponse>();
        auto sent = request(c.target, delegate, response);
        // A never-expiring age shows that even the most lasting setting stores none of these
        // replies.
        sent->setCacheExpirationAge(fw::kURLCacheNeverExpires);

        EXPECT_FALSE(sent->send());
        ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the failure"));
        // After settling, any late callback would appear as a third event, which the size check
        // rules out.
        settle();
        ASSERT_EQ(delegate->events->size(), 2u);
        EXPECT_EQ(delegate->events->front(), "start");
        EXPECT_NE(delegate->events->back().find("fail: "), std::string::npos);
        EXPECT_NE(delegate->events->back().find(c.errorFragment), std::string::npos) << delegate->events->back();
        EXPECT_FALSE(sent->isLoading());
        // No failed reply leaves an entry under its key.
        EXPECT_FALSE(fw::URLCache::sharedCache().hasDataForKey(sent->cacheKey()));
        EXPECT_TRUE(fw::URLRequestQueue::mainQueue().loadingRequests().empty());
    }
}

TEST_F(URLRequestQueueTest, AtMostTheLimitTransfersAtOnce)
{
    fw::URLRequestQueue::mainQueue().setMaxConcurrentLoads(2);
    auto delegate = ns::alloc<RecordingRequestDelegate>();
    // Five held transfers against a limit of two.
    for (int i = 0; i < 5; ++i) {
        auto sent = request("/held?i=" + std::to_string(i), delegate);
        sent->setCachePolicy(fw::kURLRequestCachePolicyNone);
        sent->send();
    }
    // Every request heard of its start at once, transferring or waiting.
    EXPECT_EQ(std::count(delegate->events->begin(), delegate->events->end(), "start"), 5);
    // Waiting requests count as loading, so all five are listed.
    EXPECT_EQ(fw::URLRequestQueue::mainQueue().loadingRequests().size(), 5u);
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 2; }, "two transfers at the server"));
    // Replies are let go one at a time, so a new transfer can only have started for a finished one: after k
    // replies the server has seen at most 2 + k requests. (The server's own count of open replies lags behind
    // the client, so it cannot tell the limit apart from the next transfer starting.)
    auto finished = [&] { return std::count(delegate->events->begin(), delegate->events->end(), "finish"); };
    for (std::size_t k = 1; k <= 5; ++k) {
        ++*m_permits;
        ASSERT_TRUE(spinUntil([&] { return finished() == static_cast<std::ptrdiff_t>(k); }, "the next reply"));
        // Trace: after the 1st reply finishes, the server has seen 3 requests with 2 open; after
        // the 3rd, all 5 with 2 open; after the 5th, 5 with none open.
        const std::size_t expected = std::min<std::size_t>(5, 2 + k);
        ASSERT_TRUE(spinUntil([&] { return m_server.requestCount("/held") == expected; }, "the next transfer"));
        ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == expected - k; }, "the open replies"));
        EXPECT_EQ(m_server.requestCount("/held"), expected);
    }
    EXPECT_EQ(m_server.requestCount("/held"), 5u);
}

TEST_F(URLRequestQueueTest, WaitingRequestsStartInTheOrderTheyWereSent)
{
    // With a limit of one, each transfer waits for the previous one to end.
    fw::URLRequestQueue::mainQueue().setMaxConcurrentLoads(1);
    auto delegate = ns::alloc<RecordingRequestDelegate>();
    std::vector<std::string> sentTargets = { "/held" };
    request("/held", delegate)->send();
    for (int i = 1; i <= 4; ++i) {
        sentTargets.push_back("/ok?i=" + std::to_string(i));
        request(sentTargets.back(), delegate)->send();
    }
    // Counted against the replies the client has finished: the server notes a reply's end only after the
    // client may already have read it and started the next transfer, so its own count can show one more.
    std::size_t mostAhead = 0;
    auto finishedAndCheckedSerial = [&] {
        const auto finished = static_cast<std::size_t>(std::count(delegate->events->begin(), delegate->events->end(), "finish"));
        mostAhead = std::max(mostAhead, m_server.requestCount() - finished);
        return finished;
    };
    // The held transfer is open at the server, and the four quick ones are still waiting.
    ASSERT_TRUE(spinUntil([&] { finishedAndCheckedSerial(); return m_server.requestsInProgress() == 1; }, "the held transfer"));
    *m_released = true;
    ASSERT_TRUE(spinUntil([&] { return finishedAndCheckedSerial() == 5; }, "five replies"));

    std::vector<std::string> seenTargets;
    for (const auto& seen : m_server.requests())
        seenTargets.push_back(seen.target);
    // The server saw the targets in the order they were sent.
    EXPECT_EQ(seenTargets, sentTargets);
    // The server was never more than one request ahead of the finished replies, and it reached one
    // while the held transfer was open.
    EXPECT_EQ(mostAhead, 1u);
}

TEST_F(URLRequestQueueTest, ASuspendedQueueStartsNoTransferButStillAnswersFromTheCache)
{
    fw::URLRequestQueue::mainQueue().setSuspended(true);
    auto delegate = ns::alloc<RecordingRequestDelegate>();
    auto waiting = request("/ok?suspended", delegate);
    // A suspended queue still reports the request as loading, but starts no transfer.
    EXPECT_FALSE(waiting->send());
    EXPECT_TRUE(waiting->isLoading());

    auto cachedDelegate = ns::alloc<RecordingRequestDelegate>();
    auto cached = request("/ok?cached", cachedDelegate);
    // Three bytes stored under the second request's key let it be answered from the cache while
    // the queue is suspended.
    ASSERT_TRUE(fw::URLCache::sharedCache().storeData(ns::Data(3, 'c'), cached->cacheKey()));
    EXPECT_TRUE(cached->send());
    EXPECT_EQ(*cachedDelegate->events, std::vector<std::string>({ "finish" }));

    // Another queue's transfer to the same server goes through meanwhile; the suspended one did not.
    auto otherQueue = ns::alloc<fw::URLRequestQueue>();
    auto markerDelegate = ns::alloc<RecordingRequestDelegate>();
    auto marker = request("/ok?marker", markerDelegate);
    // A separate queue is not affected by the main queue's suspension.
    otherQueue->sendRequest(marker);
    ASSERT_TRUE(spinUntil([&] { return markerDelegate->ended(); }, "the other queue's reply"));
    EXPECT_EQ(*markerDelegate->events, std::vector<std::string>({ "start", "finish" }));
    // The count is by path, so the marker is the only "/ok" request the server has seen.
    EXPECT_EQ(m_server.requestCount("/ok"), 1u);
    EXPECT_EQ(*delegate->events, std::vector<std::string>({ "start" }));

    // Resuming starts the waiting transfer.
    fw::URLRequestQueue::mainQueue().setSuspended(false);
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the resumed reply"));
    EXPECT_EQ(*delegate->events, std::vector<std::string>({ "start", "finish" }));
    EXPECT_EQ(m_server.requestCount("/ok"), 2u);
}

TEST_F(URLRequestQueueTest, CancellingByDelegateCancelsExactlyThatDelegatesRequests)
{
    auto a = ns::alloc<RecordingRequestDelegate>();
    auto b = ns::alloc<RecordingRequestDelegate>();
    auto onlyA = request("/held?a", a);
    auto onlyB = request("/held?b", b);
    // This request has both delegates, so cancelling by either one ends it.
    auto both = request("/held?ab", a);
    both->addDelegate(b);
    for (const auto& sent : { onlyA, onlyB, both })
        sent->send();
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 3; }, "three transfers at the server"));

    fw::URLRequestQueue::mainQueue().cancelRequestsWithDelegate(a);
    // Cancelling by a ends the two requests that have a as a delegate, and leaves b's own request
    // running.
    EXPECT_FALSE(onlyA->isLoading());
    EXPECT_FALSE(both->isLoading());
    EXPECT_TRUE(onlyB->isLoading());
    // a heard of its two requests, b of the shared one.
    EXPECT_EQ(*a->events, std::vector<std::string>({ "start", "start", "cancel", "cancel" }));
    EXPECT_EQ(*b->events, std::vector<std::string>({ "start", "start", "cancel" }));
    // Only b's own request is left in the queue.
    EXPECT_EQ(fw::URLRequestQueue::mainQueue().loadingRequests(), std::vector<ns::Ref<fw::URLRequest>>({ onlyB }));

    *m_released = true;
    ASSERT_TRUE(spinUntil([&] { return !onlyB->isLoading(); }, "b's reply"));
    // Settling gives any late callback for the cancelled requests time to arrive before the counts
    // are checked.
    settle();
    EXPECT_EQ(*b->events, std::vector<std::string>({ "start", "start", "cancel", "finish" }));
    EXPECT_EQ(a->events->size(), 4u) << "a cancelled transfer calls nothing later";
}

TEST_F(URLRequestQueueTest, ACancelledTransferFreesItsPlaceForTheNextOne)
{
    // With one slot, the quick request waits behind the held one.
    fw::URLRequestQueue::mainQueue().setMaxConcurrentLoads(1);
    auto delegate = ns::alloc<RecordingRequestDelegate>();
    auto held = request("/held", delegate);
    auto next = request("/ok", delegate);
    held->send();
    next->send();
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 1; }, "the held transfer"));

    // Cancelling the held transfer frees the only slot, so the waiting request can start.
    held->cancel();
    held->cancel(); // a second cancel of an ended request does nothing
    ASSERT_TRUE(spinUntil([&] { return !next->isLoading(); }, "the next reply"));
    // The delegate hears both starts, then the cancel of the held request, then the finish of the
    // quick one.
    EXPECT_EQ(*delegate->events, std::vector<std::string>({ "start", "start", "cancel", "finish" }));
}

TEST_F(URLRequestQueueTest, ADelegateDestroyedBeforeTheReplyIsNotCalledAndTheQueueKeepsTheRequest)
{
    auto gone = ns::alloc<RecordingRequestDelegate>();
    // A copy of the event container is kept, so the events can still be read after the delegate is
    // destroyed.
    auto goneEvents = gone->events;
    auto staying = ns::alloc<RecordingRequestDelegate>();
    auto response = ns::alloc<fw::URLXMLResponse>();
    response->setFeedMode(true);
    {
        auto sent = request("/ok?lifetime", gone, response);
        sent->addDelegate(staying);
        sent->send();
        // The caller lets go of the request; the queue holds it while it loads.
    }
    // The first delegate is destroyed before the reply arrives; only the second is still alive to
    // hear it.
    gone.reset();
    ASSERT_TRUE(spinUntil([&] { return staying->ended(); }, "the reply"));
    EXPECT_EQ(*staying->events, std::vector<std::string>({ "start", "finish" }));
    EXPECT_EQ(*goneEvents, std::vector<std::string>({ "start" }));
    // The response object was kept by the test and was filled by the reply. In feed mode the two
    // "doc" children read as a list of two.
    EXPECT_EQ(response->rootObject()["result"]["doc"].count(), 2u);
}

TEST_F(URLRequestQueueTest, ResettingTheQueueDropsItsRequestsSilently)
{
    auto delegate = ns::alloc<RecordingRequestDelegate>();
    auto held = request("/held", delegate);
    held->send();
    ASSERT_TRUE(spinUntil([&] { return m_server.requestsInProgress() == 1; }, "the held transfer"));
    // Resetting the shared instances drops the main queue and its request. The request stops
    // loading, and its delegate hears no cancel.
    ns::resetSharedInstancesForTesting();
    EXPECT_FALSE(held->isLoading());
    // Settling gives a late finish or cancel time to arrive; none does.
    settle();
    EXPECT_EQ(*delegate->events, std::vector<std::string>({ "start" }));
}

} // namespace
