// The plain URL connection: callbacks on the loop that scheduled it, cancellation, the delegate's
// lifetime, and the synchronous send with its time-out.

#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "http/URLConnection.h"
#include "http/URLConnectionDelegate.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using testing_support::HTTPTestServer;

namespace {

// Stands in for the connection's delegate. It records each callback's name in order, notes whether
// any callback ran off the expected run loop, and keeps the status and body. It sets ended on
// failure or finish so a test can spin on it. The test thread reads these members while callbacks
// may still run on another thread.
class ConnectionRecorder : public http::URLConnectionDelegate {
public:
    explicit ConnectionRecorder(std::shared_ptr<ns::RunLoop> expectedLoop) : m_expectedLoop(std::move(expectedLoop)) {}

    // The event is noted before the status is stored, so the loop check and the order of events
    // are taken first. A test that sees the status set finds "response" already recorded.
    void didReceiveResponse(const std::shared_ptr<http::URLConnection>&, const http::URLResponse& response) override
    {
        note("response");
        std::lock_guard guard(lock);
        status = response.statusCode;
    }
    // Appends under the lock because the test thread reads body under the same lock once ended is
    // set, while data may have arrived on a worker loop.
    void didReceiveData(const std::shared_ptr<http::URLConnection>&, const ns::Data& data) override
    {
        note("data");
        std::lock_guard guard(lock);
        body.append(data.begin(), data.end());
    }
    // ended is set after the event is noted, so a test that sees ended also finds the last event
    // in events.
    void didFailWithError(const std::shared_ptr<http::URLConnection>&, const http::Error&) override
    {
        note("failed");
        ended = true;
    }
    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>&) override
    {
        note("finished");
        ended = true;
    }

    // Returns a copy taken under the lock, so a test can compare events while callbacks may still
    // be appending on another loop.
    std::vector<std::string> eventsCopy() const
    {
        std::lock_guard guard(lock);
        return events;
    }

    mutable std::mutex lock; // guards the members below
    std::vector<std::string> events;
    std::string body;
    int status = 0;
    // Atomic so spinUntil can poll it from the test thread without taking the lock.
    std::atomic<bool> ended { false };
    // Starts true. A single callback off the expected loop clears it, and nothing sets it back.
    std::atomic<bool> allOnExpectedLoop { true };

private:
    void note(const std::string& event)
    {
        // The loop check runs outside the lock; only the events vector needs guarding here.
        if (!m_expectedLoop->isCurrent())
            allOnExpectedLoop = false;
        std::lock_guard guard(lock);
        events.push_back(event);
    }

    std::shared_ptr<ns::RunLoop> m_expectedLoop;
};

// Serves three routes. /list is 200000 pattern bytes at once. /hold writes 4 of a declared 100
// bytes and then holds. /held-list writes half of its 200000 bytes and holds the rest until
// release is set.
class URLConnectionTest : public testing_support::MainLoopFixture {
protected:
    URLConnectionTest()
    {
        server.get("/list", [](const HTTPTestServer::Request&) {
            return HTTPTestServer::reply(HTTPTestServer::patternBytes(200000));
        });
        server.get("/hold", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 100;
            // The reply never reaches its declared 100 bytes: "part" is 4 bytes, and after the
            // hold the stream just ends. A client reading it whole gets some data and then waits.
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                sink.write("part");
                server.holdWhile(sink, [this] { return !release.load(); });
            };
            return reply;
        });
        // The list in two halves, the second sent once the test lets it go.
        server.get("/held-list", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 200000;
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                const std::string bytes = HTTPTestServer::patternBytes(200000);
                sink.write(bytes.substr(0, 100000));
                // The second half is written only when holdWhile returns true.
                if (server.holdWhile(sink, [this] { return !release.load(); }))
                    sink.write(bytes.substr(100000));
            };
            return reply;
        });
    }
    // Setting release in the destructor body, before the server member is destroyed, lets any held
    // stream stop waiting first.
    ~URLConnectionTest() override { release = true; }

    std::atomic<bool> release { false };
    HTTPTestServer server;
};

TEST_F(URLConnectionTest, CallbacksArriveOnTheSchedulingThreadsLoop)
{
    auto worker = ns::alloc<ns::Thread>()->init();
    ASSERT_TRUE(worker->start());
    auto recorder = std::make_shared<ConnectionRecorder>(worker->runLoop());
    std::weak_ptr<ConnectionRecorder> weakRecorder = recorder;
    // Wait::Yes blocks until the lambda has run on the worker, so capturing recorder by reference
    // is sound. The connection is created, and so scheduled, on the worker's loop.
    ASSERT_TRUE(ns::performOn(worker, [&] {
        auto request = http::URLRequest::requestWithURL(server.url("/held-list"),
            http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 20);
        // Nobody keeps the connection: it holds itself while it runs.
        ns::alloc<http::URLConnection>()->initWithRequest(request, recorder, true);
    }, ns::Wait::Yes));
    // Dropping the test's own reference leaves only the connection's. A successful lock of the
    // weak pointer then shows that the connection keeps its delegate while it runs.
    recorder.reset();
    auto strong = weakRecorder.lock();
    ASSERT_TRUE(strong) << "the running connection keeps its delegate";
    // release is set only after the delegate check. Until then the second half is held, so the
    // connection cannot finish and let the delegate go before the check.
    release = true;
    ASSERT_TRUE(spinUntil([&] { return strong->ended.load(); }));
    auto events = strong->eventsCopy();
    EXPECT_EQ(events.front(), "response");
    EXPECT_EQ(events.back(), "finished");
    EXPECT_TRUE(strong->allOnExpectedLoop);
    {
        std::lock_guard guard(strong->lock);
        EXPECT_EQ(strong->status, 200);
        EXPECT_EQ(strong->body, HTTPTestServer::patternBytes(200000));
    }
    // Stops the worker thread whose loop carried the callbacks.
    worker->cancel();
}

TEST_F(URLConnectionTest, AStatusOtherThan200IsAResponse)
{
    auto recorder = std::make_shared<ConnectionRecorder>(ns::RunLoop::main());
    // The final false means the connection does not start. The empty event list after runPending
    // shows that nothing runs until start().
    auto connection = ns::alloc<http::URLConnection>()->initWithRequest(
        http::URLRequest::requestWithURL(server.url("/missing"), http::URLRequestCachePolicy::UseProtocolCachePolicy, 20),
        recorder, false);
    ASSERT_TRUE(connection);
    ns::RunLoop::main()->runPending();
    EXPECT_TRUE(recorder->eventsCopy().empty()) << "not started yet";
    connection->start();
    ASSERT_TRUE(spinUntil([&] { return recorder->ended.load(); }));
    // A 404 still arrives as a response and ends with "finished", not with a failure.
    EXPECT_EQ(recorder->status, 404);
    EXPECT_EQ(recorder->eventsCopy().back(), "finished");
}

TEST_F(URLConnectionTest, CancelSilencesTheConnectionAndLetsTheDelegateGo)
{
    auto recorder = std::make_shared<ConnectionRecorder>(ns::RunLoop::main());
    std::weak_ptr<ConnectionRecorder> weakRecorder = recorder;
    auto connection = ns::alloc<http::URLConnection>()->initWithRequest(
        http::URLRequest::requestWithURL(server.url("/hold"), http::URLRequestCachePolicy::UseProtocolCachePolicy, 20),
        recorder, true);
    // Two events are the response and the data from "part". After that, the server is holding the
    // rest.
    ASSERT_TRUE(spinUntil([&] { return recorder->eventsCopy().size() >= 2; }, "the response and the first data"));
    connection->cancel();
    auto before = recorder->eventsCopy();
    // The server counting one abandoned stream shows that the client closed the socket. runPending
    // then flushes anything already queued on the main loop; the events must still equal the
    // snapshot taken right after cancel.
    ASSERT_TRUE(spinUntil([&] { return server.abandonedStreams() == 1; }, "the server seeing the client leave"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(recorder->eventsCopy(), before);
    recorder.reset();
    // The connection object is still held by connection, so expiry shows that cancel itself
    // released the delegate.
    EXPECT_TRUE(weakRecorder.expired()) << "a cancelled connection holds its delegate no more";
}

TEST_F(URLConnectionTest, ASynchronousSendAnswersTheReplyOrTimesOut)
{
    auto ok = http::URLConnection::sendSynchronousRequest(
        http::URLRequest::requestWithURL(server.url("/list"), http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 20));
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_EQ(ok.response->expectedContentLength, 200000);
    EXPECT_EQ(ok.data.size(), 200000u);
    EXPECT_FALSE(ok.error);

    auto stalled = http::URLConnection::sendSynchronousRequest(
        http::URLRequest::requestWithURL(server.url("/hold"), http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 0.3));
    ASSERT_TRUE(stalled.error);
    EXPECT_EQ(stalled.error->kind, http::ErrorKind::TimedOut);
}

TEST_F(URLConnectionTest, APostCarriesItsFieldsAndBody)
{
    server.post("/form", [](const HTTPTestServer::Request& request) {
        return HTTPTestServer::reply(request.header("Content-Type") + "|" + request.body);
    });
    http::URLRequest request;
    request.url = server.url("/form?random=-12");
    request.httpMethod = "POST";
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    // The declared length of 7 is shorter than the body, which is eight ASCII bytes plus one
    // multi-byte character. The server must see body.size() instead.
    request.setValueForHTTPHeaderField("7", "Content-Length");
    const std::string body = "opt=7&x=中";
    request.body.assign(body.begin(), body.end());
    auto result = http::URLConnection::sendSynchronousRequest(request);
    ASSERT_TRUE(result.response);
    EXPECT_EQ(std::string(result.data.begin(), result.data.end()), "application/x-www-form-urlencoded|" + body);
    // lastRequest shows the fields as the server received them.
    EXPECT_EQ(server.lastRequest("/form")->header("Content-Length"), std::to_string(body.size()))
        << "the length sent is the body's, whatever the caller wrote";
}

} // namespace
