// Queues of requests: the width bound, suspension, priorities, time spent waiting for a place, the
// cancel-all-on-failure default and its switch, cancelAllOperations, and the queue delegate's calls on the
// main loop.

#include "RecordingDelegate.h"

#include "http/Queue.h"
#include "http/Request.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

// /gated replies stay held until they take a permit or releaseAll is set; /fast replies at once
// with the request target; deadURL names a server the test expects a ConnectionFailure from.
class QueueTest : public testing_support::MainLoopFixture {
protected:
    QueueTest()
    {
        // Each reply waits for a permit from the test (or for the end of the test).
        server.get("/gated", [this](const HTTPTestServer::Request& request) {
            HTTPTestServer::Reply reply;
            // The body written after the hold is exactly the target, so the length matches; for
            // example, "/gated?n=0" is 10 bytes.
            reply.streamLength = request.target.size();
            reply.stream = [this, body = request.target](HTTPTestServer::StreamSink& sink) {
                // Each held reply takes one permit, so one increment of permits lets exactly one
                // reply finish; releaseAll frees the rest.
                server.holdWhile(sink, [this] { return !takePermit() && !releaseAll.load(); });
                sink.write(body);
            };
            return reply;
        });
        server.get("/fast", [](const HTTPTestServer::Request& request) { return HTTPTestServer::reply(request.target); });
        // gone is destroyed when the constructor returns, so deadURL points at a server that is no
        // longer there.
        HTTPTestServer gone;
        deadURL = gone.url("/dead");
    }
    // Set before the server member is destroyed, so any handler still held returns instead of
    // waiting forever.
    ~QueueTest() override { releaseAll = true; }

    // A compare-and-swap loop, so two handler threads cannot both take the last permit: with
    // permits at 1, both read 1, one swap succeeds and leaves 0, and the other reloads 0, leaves
    // the loop and answers false.
    bool takePermit()
    {
        int available = permits.load();
        while (available > 0) {
            if (permits.compare_exchange_weak(available, available - 1))
                return true;
        }
        return false;
    }

    std::shared_ptr<http::Queue> makeQueue(const std::shared_ptr<RecordingDelegate>& delegate)
    {
        // A new queue starts suspended, so each test calls go() or setSuspended(false) before
        // anything runs.
        auto queue = ns::alloc<http::Queue>()->init();
        queue->setDelegate(delegate);
        return queue;
    }

    std::atomic<int> permits { 0 };
    std::atomic<bool> releaseAll { false };
    HTTPTestServer server;
    std::string deadURL;
};

TEST_F(QueueTest, AQueueOfWidthTwoNeverRunsThreeTransfers)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto queue = makeQueue(delegate);
    queue->setMaxConcurrentOperationCount(2);
    constexpr int kRequests = 6;
    for (int index = 0; index < kRequests; ++index)
        queue->addOperation(makeRequest(server.url("/gated?n=" + std::to_string(index))));
    // Counted on the client: the server notes a reply's end only after the client may already have read it
    // and started the next transfer, so its own count can briefly show one more.
    std::size_t mostExecuting = 0;
    // Samples the executing count on the client side each time a spin checks its condition.
    auto noteExecuting = [&] {
        std::size_t executing = 0;
        for (const auto& operation : queue->operations())
            executing += operation->isExecuting() ? 1 : 0;
        mostExecuting = std::max(mostExecuting, executing);
    };
    queue->go();
    for (int released = 0; released < kRequests; ++released) {
        // Two while enough remain, then one: with 6 requests, the round with released = 5 expects
        // min(2, 1) = 1.
        std::size_t expected = std::min<std::size_t>(2, kRequests - released);
        ASSERT_TRUE(spinUntil([&] { noteExecuting(); return server.requestsInProgress() == expected; }, "the queue filling its width"));
        // Finished operations leave the list, so it can hold at most the requests not yet
        // released.
        EXPECT_LE(queue->operations().size(), static_cast<std::size_t>(kRequests - released));
        ++permits;
        ASSERT_TRUE(spinUntil([&] {
            noteExecuting();
            return delegate->count("queue finished") == static_cast<std::size_t>(released + 1);
        }));
    }
    // Exactly 2 shows the width was both reached and never exceeded.
    EXPECT_EQ(mostExecuting, 2u);
    EXPECT_EQ(queue->requestsCount(), 0u);
    EXPECT_EQ(delegate->count("queue done"), 1u);
    EXPECT_TRUE(delegate->allOnMainThread);
}

TEST_F(QueueTest, ASuspendedQueueStartsNothingUntilResumed)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto queue = makeQueue(delegate);
    EXPECT_TRUE(queue->isSuspended()) << "a new queue waits for go()";
    auto first = makeRequest(server.url("/fast?1"));
    auto second = makeRequest(server.url("/fast?2"));
    queue->addOperation(first);
    queue->addOperation(second);
    // Runs the main loop's pending work once, giving a suspended queue every chance to start
    // something.
    ns::RunLoop::main()->runPending();
    EXPECT_FALSE(first->isExecuting());
    EXPECT_FALSE(second->isExecuting());
    // The queue keeps the operations in the order they were added.
    EXPECT_EQ(queue->operations(), (std::vector<std::shared_ptr<http::Request>> { first, second }));

    queue->setSuspended(false);
    ASSERT_TRUE(spinUntil([&] { return delegate->count("queue done") == 1; }));
    EXPECT_EQ(delegate->count("queue finished"), 2u);
    EXPECT_EQ(server.requestCount("/fast"), 2u);
}

TEST_F(QueueTest, HigherPriorityStartsFirst)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto queue = makeQueue(delegate);
    // A width of 1 runs the requests one after another, so the server's arrival order is the
    // queue's start order.
    queue->setMaxConcurrentOperationCount(1);
    const std::vector<std::pair<std::string, int>> added = {
        { "low", http::kQueuePriorityLow }, { "normal1", http::kQueuePriorityNormal },
        { "high", http::kQueuePriorityHigh }, { "normal2", http::kQueuePriorityNormal } };
    for (const auto& [name, priority] : added) {
        auto request = makeRequest(server.url("/fast?" + name));
        request->setQueuePriority(priority);
        queue->addOperation(request);
    }
    queue->go();
    ASSERT_TRUE(spinUntil([&] { return delegate->count("queue done") == 1; }));
    std::vector<std::string> order;
    for (const auto& request : server.requests())
        order.push_back(request.target.substr(request.target.find('?') + 1));
    // normal1 comes before normal2, so requests of equal priority keep the order they were added
    // in.
    EXPECT_EQ(order, (std::vector<std::string> { "high", "normal1", "normal2", "low" }));
}

TEST_F(QueueTest, TimeSpentWaitingForAPlaceIsNoFailure)
{
    // A request waits behind two held ones in a queue of width two for longer than its time-out: as long as a
    // request with the same time-out, started beside it outside the queue, takes to time out.
    constexpr double kTimeOut = 1;
    auto delegate = std::make_shared<RecordingDelegate>();
    auto queue = makeQueue(delegate);
    queue->setMaxConcurrentOperationCount(2);
    for (const char* held : { "/gated?first", "/gated?second" }) {
        auto request = makeRequest(server.url(held));
        // A long time-out for the two held requests, so only the waiting request's one-second
        // time-out is in play.
        request->setTimeOutSeconds(60);
        queue->addOperation(request);
    }
    auto waiting = makeRequest(server.url("/fast?waiting"));
    waiting->setTimeOutSeconds(kTimeOut);
    auto waitingDelegate = std::make_shared<RecordingDelegate>();
    waiting->setDelegate(waitingDelegate);
    queue->addOperation(waiting);
    queue->go();
    ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 2; }, "the held requests filling the queue"));

    // Started outside the queue and held by /gated, so it times out after kTimeOut; by then the
    // waiting request has waited at least that long.
    auto witness = makeRequest(server.url("/gated?witness"));
    witness->setTimeOutSeconds(kTimeOut);
    auto witnessDelegate = std::make_shared<RecordingDelegate>();
    witness->setDelegate(witnessDelegate);
    witness->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return witnessDelegate->ended(); }, "the witness to time out"));
    ASSERT_TRUE(witness->error());
    ASSERT_EQ(witness->error()->kind, http::ErrorKind::TimedOut);
    // While it waits for a place, its delegate has seen no call at all.
    EXPECT_EQ(waitingDelegate->events, std::vector<std::string> {}) << "not even started while it waits";

    // Frees both held requests and the witness's still-held handler.
    releaseAll = true;
    ASSERT_TRUE(spinUntil([&] { return delegate->count("queue done") == 1; }));
    EXPECT_FALSE(waiting->error()) << waiting->error()->message;
    EXPECT_EQ(waiting->responseString(), "/fast?waiting");
    EXPECT_EQ(waitingDelegate->events, (std::vector<std::string> { "started", "headers", "finished" }));
}

TEST_F(QueueTest, OneFailureCancelsTheOthersUnlessSwitchedOff)
{
    for (bool cancelAll : { true, false }) {
        SCOPED_TRACE(cancelAll ? "cancel all on failure" : "failures stay alone");
        auto delegate = std::make_shared<RecordingDelegate>();
        auto queue = makeQueue(delegate);
        queue->setShouldCancelAllRequestsOnFailure(cancelAll);
        auto slow = makeRequest(server.url("/gated?slow"));
        auto waiting = makeRequest(server.url("/fast?waiting"));
        // Added second, so with a width of two, slow and failing start together while waiting
        // stays queued.
        auto failing = makeRequest(deadURL);
        auto slowDelegate = std::make_shared<RecordingDelegate>();
        slow->setDelegate(slowDelegate);
        queue->setMaxConcurrentOperationCount(2);
        queue->addOperation(slow);
        queue->addOperation(failing);
        queue->addOperation(waiting);
        queue->go();
        ASSERT_TRUE(spinUntil([&] { return delegate->count("queue failed") >= 1; }));
        if (cancelAll) {
            ASSERT_TRUE(spinUntil([&] { return delegate->count("queue done") == 1; }));
            // Three failures: failing itself, then slow and waiting, which were cancelled.
            EXPECT_EQ(delegate->count("queue failed"), 3u);
            EXPECT_EQ(slowDelegate->count("failed"), 1u);
            ASSERT_TRUE(slow->error());
            EXPECT_EQ(slow->error()->kind, http::ErrorKind::Cancelled);
            ASSERT_TRUE(waiting->error());
            EXPECT_EQ(waiting->error()->kind, http::ErrorKind::Cancelled);
            // No /fast request reached the server, so waiting was cancelled before it was sent.
            EXPECT_EQ(server.requestCount("/fast"), 0u);
            // The cancelled reply's handler must be gone before the next round hands out a permit.
            ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 0; }, "the server seeing the client leave"));
        } else {
            // Releases slow; waiting takes the place that failing left.
            ++permits;
            ASSERT_TRUE(spinUntil([&] { return delegate->count("queue done") == 1; }));
            EXPECT_EQ(delegate->count("queue failed"), 1u);
            // slow and waiting both finish; only failing fails.
            EXPECT_EQ(delegate->count("queue finished"), 2u);
            EXPECT_FALSE(slow->error());
            EXPECT_EQ(slow->responseString(), "/gated?slow");
        }
        ASSERT_TRUE(failing->error());
        EXPECT_EQ(failing->error()->kind, http::ErrorKind::ConnectionFailure);
    }
}

TEST_F(QueueTest, CancelAllOperationsFailsEachOnceAndClearingOneIsSilent)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto queue = makeQueue(delegate);
    // A width of one runs only running, while quiet and queued wait.
    queue->setMaxConcurrentOperationCount(1);
    auto running = makeRequest(server.url("/gated?running"));
    auto quiet = makeRequest(server.url("/gated?quiet"));
    auto queued = makeRequest(server.url("/gated?queued"));
    for (const auto& request : { running, quiet, queued })
        queue->addOperation(request);
    queue->go();
    ASSERT_TRUE(spinUntil([&] { return delegate->count("queue started") == 1; }));
    // A request cleared and cancelled leaves the count without any delegate call, so the count
    // drops from 3 to 2.
    quiet->clearDelegatesAndCancel();
    EXPECT_EQ(queue->requestsCount(), 2u);
    EXPECT_EQ(delegate->count("queue failed"), 0u) << "no callback for a request cleared and cancelled";
    // Counted with no spin afterwards, so cancelAllOperations makes its failure calls before it
    // returns, one each for running and queued.
    queue->cancelAllOperations();
    EXPECT_EQ(delegate->count("queue failed"), 2u);
    EXPECT_EQ(delegate->count("queue done"), 1u);
    EXPECT_EQ(queue->requestsCount(), 0u);
    EXPECT_TRUE(running->isFinished());
    EXPECT_TRUE(queued->isFinished());
}

} // namespace
