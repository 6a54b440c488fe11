// Requests against the loopback test server: method, fields and body on the wire; replies of every
// status; redirects; time-outs and retries; the body bound; progress; cancellation and lifetime.

#include "RecordingDelegate.h"

#include "foundation/RunLoop.h"
#include "http/Request.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

class RequestTest : public testing_support::MainLoopFixture {
protected:
    // The body runs before the server member is destroyed, so any stream still held sees the
    // release and stops waiting before the server is torn down.
    ~RequestTest() override { release = true; }

    // A reply that sends its fields (and `prefix` of the body) and then holds until released.
    void addHoldingRoute(const std::string& path, std::string prefix = {}, std::optional<std::size_t> length = 1000)
    {
        // The prefix and length are captured by value, and the reply reads release and server
        // through this.
        server.get(path, [this, prefix, length](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = length;
            reply.stream = [this, prefix](HTTPTestServer::StreamSink& sink) {
                if (!prefix.empty())
                    sink.write(prefix);
                // The stream stays open while the predicate holds, which lasts until release is
                // set, at the latest by the destructor.
                server.holdWhile(sink, [this] { return !release.load(); });
            };
            return reply;
        });
    }

    // Atomic because the server's stream threads read it while the test thread writes it.
    std::atomic<bool> release { false };
    HTTPTestServer server;
};

// An empty method leaves the choice to the request. The expected method is what the server must
// see, and it also picks the route that answers.
struct MethodCase {
    const char* name;
    std::optional<std::string> method;
    std::string body;
    std::string expectedMethod;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const MethodCase& param, std::ostream* out) { *out << param.name; }

class RequestMethodTest : public RequestTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(RequestMethodTest, SendsMethodFieldsAndBodyAndReadsTheReply)
{
    const auto& param = GetParam();
    // The handler is registered only for the expected method, so a request sent with any other
    // method never gets the 201 and the checks below fail.
    server.handle(param.expectedMethod, "/echo", [](const HTTPTestServer::Request& request) {
        HTTPTestServer::Reply reply;
        reply.status = 201;
        reply.headers.emplace_back("X-Echo-Token", request.header("X-Token"));
        reply.body = "got:" + request.body;
        return reply;
    });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/echo"));
    // Without an explicit method the request chooses: the cases expect GET with no body and POST
    // once a body is appended.
    if (param.method)
        request->setRequestMethod(*param.method);
    if (!param.body.empty())
        request->appendPostData(param.body);
    request->addRequestHeader("X-Token", "abc 123");
    request->setDelegate(delegate);
    request->startAsynchronous();

    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the end of the request"));
    // There is no "data" tag because no received-data delegate is set; the body is read from the
    // request afterwards.
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "started", "headers", "finished" }));
    EXPECT_TRUE(delegate->allOnMainThread);
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(request->responseStatusCode(), 201);
    EXPECT_EQ(request->responseString(), "got:" + param.body);
    // The name is looked up in lower case while the server sent "X-Echo-Token", so the lookup must
    // ignore case.
    EXPECT_EQ(request->responseHeader("x-echo-token"), "abc 123");
    auto seen = server.lastRequest("/echo");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, param.expectedMethod);
    EXPECT_EQ(seen->body, param.body);
    EXPECT_EQ(seen->header("X-Token"), "abc 123");
    // Checked only when a body is sent; for "opt=1&MachineID=ABC" the field must read "19".
    if (!param.body.empty()) {
        EXPECT_EQ(seen->header("Content-Length"), std::to_string(param.body.size()));
    }
}

// Each instantiation is named after its case, so a failure names the method case.
INSTANTIATE_TEST_SUITE_P(Methods, RequestMethodTest,
    ::testing::Values(MethodCase { "PlainGet", std::nullopt, "", "GET" },
        MethodCase { "BodyMakesAPost", std::nullopt, "opt=1&MachineID=ABC", "POST" },
        MethodCase { "ExplicitPost", std::string("POST"), "a=b", "POST" },
        MethodCase { "ExplicitPutWithBody", std::string("PUT"), "payload", "PUT" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestTest, AnyHTTPStatusIsAReplyNotAFailure)
{
    for (int status : { 200, 404, 500 }) {
        // Each pass registers /status anew with that pass's status captured.
        server.get("/status", [status](const HTTPTestServer::Request&) { return HTTPTestServer::reply("status body", status); });
        auto delegate = std::make_shared<RecordingDelegate>();
        auto request = makeRequest(server.url("/status"));
        request->setDelegate(delegate);
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
        EXPECT_EQ(delegate->count("finished"), 1u) << status;
        // A 404 or 500 still ends with "finished" and no error; only transport problems fail a
        // request.
        EXPECT_FALSE(request->error()) << status;
        EXPECT_EQ(request->responseStatusCode(), status);
        EXPECT_EQ(request->responseString(), "status body");
    }
}

TEST_F(RequestTest, ARequestFollowsNoRedirectUnlessAsked)
{
    server.get("/moved", [](const HTTPTestServer::Request&) {
        return HTTPTestServer::reply("moved body", 302, { { "Location", "/target" } });
    });
    server.get("/target", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("the target"); });

    auto plain = std::make_shared<RecordingDelegate>();
    auto noFollow = makeRequest(server.url("/moved"));
    noFollow->setDelegate(plain);
    noFollow->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return plain->ended(); }));
    EXPECT_EQ(noFollow->responseStatusCode(), 302);
    EXPECT_EQ(noFollow->responseHeader("Location"), "/target");
    EXPECT_EQ(noFollow->responseString(), "moved body");
    // Without setShouldRedirect the 302 itself is the reply, so no redirect is reported and
    // /target is never asked for.
    EXPECT_EQ(plain->count("redirect"), 0u);
    EXPECT_EQ(server.requestCount("/target"), 0u);

    auto following = std::make_shared<RecordingDelegate>();
    auto follow = makeRequest(server.url("/moved"));
    follow->setShouldRedirect(true);
    follow->setDelegate(following);
    follow->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return following->ended(); }));
    EXPECT_EQ(follow->responseStatusCode(), 200);
    EXPECT_EQ(follow->responseString(), "the target");
    // The relative Location "/target" is reported as a full address on the same server.
    EXPECT_EQ(following->redirects, (std::vector<std::string> { server.url("/target") }));
    EXPECT_EQ(follow->url(), server.url("/target"));
    EXPECT_EQ(follow->originalURL(), server.url("/moved"));
    // The 302's fields reach no delegate, only the final reply's do.
    EXPECT_EQ(following->count("headers"), 1u) << "only the final reply's fields are delivered";
}

struct TimeoutCase {
    const char* name;
    std::string prefix; // body sent before the reply stalls ("" stalls right after the fields)
    int retries;
};

void PrintTo(const TimeoutCase& param, std::ostream* out) { *out << param.name; }

class RequestTimeoutTest : public RequestTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(RequestTimeoutTest, AStalledReplyTimesOutAfterEveryRetry)
{
    const auto& param = GetParam();
    addHoldingRoute("/stall", param.prefix);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/stall"));
    // With two retries this means three attempts of about 0.3 seconds each before the single
    // failure.
    request->setTimeOutSeconds(0.3);
    request->setNumberOfTimesToRetryOnTimeout(param.retries);
    request->setDelegate(delegate);
    request->startAsynchronous();

    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the time-out"));
    EXPECT_EQ(delegate->count("failed"), 1u);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, http::ErrorKind::TimedOut);
    // On a busy machine the client may give up before the server has read an attempt; the attempt's bytes
    // still reach it, so wait for the server to count every one.
    const auto attempts = static_cast<std::size_t>(param.retries + 1);
    // The wait's result is not asserted; the check below reports a shortfall, and the equality
    // also catches any attempt beyond retries plus one.
    spinUntil([&] { return server.requestCount("/stall") >= attempts; }, "the server reading every attempt");
    EXPECT_EQ(server.requestCount("/stall"), attempts);
}

// An empty prefix stalls right after the fields, and a non-empty one stalls partway through the
// body; each is tried with and without retries.
INSTANTIATE_TEST_SUITE_P(Stalls, RequestTimeoutTest,
    ::testing::Values(TimeoutCase { "NoBodyNoRetry", "", 0 }, TimeoutCase { "NoBodyTwoRetries", "", 2 },
        TimeoutCase { "ReplyThatNeverEnds", "first part of the body", 0 },
        TimeoutCase { "ReplyThatNeverEndsOneRetry", "first part", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestTest, AConnectionThatCannotBeMadeFails)
{
    int deadPort = 0;
    {
        HTTPTestServer gone;
        deadPort = gone.port();
    }
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, http::ErrorKind::ConnectionFailure);
    // No reply ever arrived, so the status stays 0.
    EXPECT_EQ(request->responseStatusCode(), 0);
}

TEST_F(RequestTest, ABodyPastTheBoundFails)
{
    // 5000 bytes against a bound of 4999 is one byte over; the reply is sent in 500-byte pieces,
    // with and without a length field.
    const std::string big(5000, 'x');
    for (bool withLength : { true, false }) {
        server.get("/big", [&big, withLength](const HTTPTestServer::Request&) {
            return HTTPTestServer::piecewiseReply(big, 500, withLength);
        });
        auto delegate = std::make_shared<RecordingDelegate>();
        auto request = makeRequest(server.url("/big"));
        request->setMaxBodySize(4999);
        request->setDelegate(delegate);
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
        ASSERT_TRUE(request->error()) << "with length: " << withLength;
        EXPECT_EQ(request->error()->kind, http::ErrorKind::BodyTooLarge);

        // The same reply with the bound equal to its size must succeed; run synchronously with no
        // delegate.
        auto exact = makeRequest(server.url("/big"));
        exact->setMaxBodySize(5000);
        exact->startSynchronous();
        EXPECT_FALSE(exact->error()) << "a body of exactly the bound is kept";
        EXPECT_EQ(exact->responseData().size(), 5000u);
    }
}

TEST_F(RequestTest, ProgressNeverGoesBackwardsAndReachesTheTotal)
{
    // 262144 bytes sent in 4096-byte pieces, which gives up to 64 progress steps.
    const std::string body = HTTPTestServer::patternBytes(256 * 1024);
    server.get("/file", [&body](const HTTPTestServer::Request&) { return HTTPTestServer::piecewiseReply(body, 4096); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/file"));
    request->setDelegate(delegate);
    request->setDownloadProgressDelegate(delegate);
    // Progress is also checked while the body goes to a file rather than to memory.
    request->setDownloadDestinationPath(container().scratch() + "/progress.bin");
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
    ASSERT_FALSE(delegate->progressBytes.empty());
    // is_sorted allows equal neighbours, so a repeated value passes; only a decrease fails.
    EXPECT_TRUE(std::is_sorted(delegate->progressBytes.begin(), delegate->progressBytes.end()));
    EXPECT_TRUE(std::is_sorted(delegate->progressFractions.begin(), delegate->progressFractions.end()));
    EXPECT_EQ(delegate->progressBytes.back(), body.size());
    EXPECT_FLOAT_EQ(delegate->progressFractions.back(), 1.0f);
    // This covers the tagged callbacks only, not the progress ones.
    EXPECT_TRUE(delegate->allOnMainThread);
}

TEST_F(RequestTest, CancelEndsWithOneCancelledFailure)
{
    addHoldingRoute("/hold", "part");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/hold"));
    request->setDelegate(delegate);
    request->startAsynchronous();
    // Waiting for the fields means the cancel arrives while the server is holding the body open.
    ASSERT_TRUE(spinUntil([&] { return delegate->count("headers") == 1; }));
    request->cancel();
    // A second cancel must add no further failure.
    request->cancel();
    // The failure is already the last event when cancel returns, so it is delivered during the
    // call rather than posted for later.
    EXPECT_EQ(delegate->events.back(), "failed");
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, http::ErrorKind::Cancelled);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_TRUE(request->isFinished());
    // Once the server has seen the connection dropped, runPending drains anything still queued, so
    // a late callback would show in the counts.
    ASSERT_TRUE(spinUntil([&] { return server.abandonedStreams() == 1; }, "the server seeing the client leave"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(delegate->count("failed"), 1u);
    EXPECT_EQ(delegate->count("finished"), 0u);
}

TEST_F(RequestTest, ClearDelegatesAndCancelCallsNothingMore)
{
    addHoldingRoute("/hold", "part");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/hold"));
    request->setDelegate(delegate);
    request->setDownloadProgressDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->count("headers") == 1; }));
    auto before = delegate->events;
    // Unlike cancel, this must deliver no failure: the event list stays exactly as it was before
    // the call.
    request->clearDelegatesAndCancel();
    EXPECT_TRUE(request->isFinished());
    ASSERT_TRUE(spinUntil([&] { return server.abandonedStreams() == 1; }, "the server seeing the client leave"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(delegate->events, before);
}

TEST_F(RequestTest, ARequestDestroyedMidTransferStopsItAndCallsNothing)
{
    addHoldingRoute("/hold", "part");
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/hold"));
    request->setDelegate(delegate);
    request->setDownloadProgressDelegate(delegate);
    request->startAsynchronous();
    // Waiting for the first body bytes means the request is destroyed in the middle of the body,
    // not before it.
    ASSERT_TRUE(spinUntil([&] { return !delegate->progressBytes.empty(); }, "the first body bytes"));
    auto before = delegate->events;
    // Drops the test's reference to the request; the transfer must stop and the delegate must hear
    // nothing more.
    request.reset();
    ASSERT_TRUE(spinUntil([&] { return server.abandonedStreams() == 1; }, "the server seeing the client leave"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(delegate->events, before);
}

TEST_F(RequestTest, SelectorsReplaceTheDefaultCallbacksAndSkipADeadDelegate)
{
    server.get("/ok", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("ok"); });
    int deadPort = 0;
    {
        HTTPTestServer gone;
        deadPort = gone.port();
    }
    auto delegate = std::make_shared<RecordingDelegate>();
    auto good = makeRequest(server.url("/ok"));
    auto bad = makeRequest("http://127.0.0.1:" + std::to_string(deadPort) + "/x");
    // Both requests share one delegate: one must succeed and the other fails on the dead port.
    for (const auto& request : { good, bad }) {
        request->setDelegate(delegate);
        request->setDidFinishSelector(&RecordingDelegate::customFinish);
        request->setDidFailSelector(&RecordingDelegate::customFail);
        request->startAsynchronous();
    }
    ASSERT_TRUE(spinUntil([&] { return delegate->customFinishes + delegate->customFailures == 2; }));
    EXPECT_EQ(delegate->customFinishes, 1);
    EXPECT_EQ(delegate->customFailures, 1);
    // The selectors replace requestFinished and requestFailed entirely, so neither default tag
    // appears.
    EXPECT_EQ(delegate->count("finished") + delegate->count("failed"), 0u);

    auto shortLived = std::make_shared<RecordingDelegate>();
    auto orphan = makeRequest(server.url("/ok"));
    orphan->setDelegate(shortLived);
    orphan->setDidFinishSelector(&RecordingDelegate::customFinish);
    orphan->startAsynchronous();
    // The delegate is released while the request runs; the request must still finish and keep its
    // body.
    shortLived.reset();
    ASSERT_TRUE(spinUntil([&] { return orphan->isFinished(); }));
    EXPECT_EQ(orphan->responseString(), "ok");
}

TEST_F(RequestTest, AReceivedDataDelegateTakesTheBodyAway)
{
    const std::string body = HTTPTestServer::patternBytes(100000);
    server.get("/file", [&body](const HTTPTestServer::Request&) { return HTTPTestServer::reply(body); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/file"));
    // A destination is set, but the received-data delegate takes the body, so the file must never
    // be created.
    const std::string destination = container().scratch() + "/never-written.bin";
    request->setDownloadDestinationPath(destination);
    request->setDelegate(delegate);
    request->setReceivedDataDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(delegate->count("finished"), 1u);
    EXPECT_EQ(text(delegate->received), body);
    EXPECT_TRUE(request->responseData().empty());
    EXPECT_FALSE(std::filesystem::exists(destination));
    auto finished = std::find(delegate->events.begin(), delegate->events.end(), "finished");
    // The search starts at "finished", so any "data" tag after the end is found.
    EXPECT_EQ(std::find(finished, delegate->events.end(), "data"), delegate->events.end()) << "no data after the end";
}

TEST_F(RequestTest, ASynchronousRequestBlocksAndPostsNoCallback)
{
    // The appended body makes this a POST, as in the method cases, so the route is registered for
    // POST.
    server.post("/sync", [](const HTTPTestServer::Request& request) { return HTTPTestServer::reply(request.body + "!"); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/sync"));
    request->setDelegate(delegate);
    request->appendPostData(std::string("hello"));
    request->startSynchronous();
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(request->responseString(), "hello!");
    // Flushes anything queued on the main loop; a synchronous request must have posted nothing,
    // not even to its delegate.
    ns::RunLoop::main()->runPending();
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(RequestTest, AnOperationThatDependsOnTheRequestSeesItsCallbacksDone)
{
    server.get("/ok", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("ok"); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/ok"));
    request->setDelegate(delegate);
    std::vector<std::string> seenByDependent;
    // The block copies the event list at the moment it runs.
    auto dependent = ns::Operation::blockOperationWithBlock([&] { seenByDependent = delegate->events; });
    dependent->addDependency(request);
    // The dependent is not ready while the request it depends on is unfinished.
    EXPECT_FALSE(dependent->isReady());
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return dependent->isReady(); }));
    dependent->start();
    // The dependent sees "finished", so the request counts as finished only after its delegate's
    // callbacks have run.
    EXPECT_EQ(seenByDependent, (std::vector<std::string> { "started", "headers", "finished" }));
}

} // namespace
