// A server that keeps sending a byte now and then, or stops after the reply's fields, never holds a request
// for ever: a reply read whole fails once its time-out has passed, a download once it stays below the rate
// floor for the time-out; either is a time-out, whatever bytes came. A download that keeps moving is not
// cut by its time-out.

#include "ConnectionEndRecorder.h"
#include "RecordingDelegate.h"

#include "http/Request.h"
#include "http/URLConnection.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

constexpr double kShortTimeOut = 1;

class TricklingReplyTest : public testing_support::MainLoopFixture {
protected:
    TricklingReplyTest()
    {
        // One byte every 50 ms, far below any floor, until the client goes.
        server.get("/trickle", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 1000000;
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                while (!stopping && sink.write("x"))
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            };
            return reply;
        });
        // The fields, then nothing until the client goes.
        server.get("/stall", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 1000000;
            reply.stream = [this](HTTPTestServer::StreamSink& sink) { server.holdWhile(sink, [this] { return !stopping; }); };
            return reply;
        });
    }
    ~TricklingReplyTest() override { stopping = true; }

    std::atomic<bool> stopping { false };
    HTTPTestServer server;
};

struct TrickleCase {
    const char* name;
    const char* path;
    bool download;
};

void PrintTo(const TrickleCase& param, std::ostream* out) { *out << param.name; }

class TrickledRequestTest : public TricklingReplyTest, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(TrickledRequestTest, TimesOutHoweverLittleArrives)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    const auto& param = GetParam();
    auto request = makeRequest(server.url(param.path));
    if (param.download)
        request->setDownloadDestinationPath(container().scratch() + "/trickled.bin");
    request->setTimeOutSeconds(kShortTimeOut);
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the trickling request to end"));
    EXPECT_EQ(delegate->count("failed"), 1u);
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->kind, http::ErrorKind::TimedOut);
    EXPECT_EQ(request->totalBytesRead() > 0, std::string(param.path) == "/trickle") << "the bytes the attempt brought";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrickledRequestTest,
    ::testing::Values(TrickleCase { "ReadWhole", "/trickle", false }, TrickleCase { "Download", "/trickle", true },
        TrickleCase { "StalledDownload", "/stall", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TricklingReplyTest, AConnectionTimesOutWhileBytesStillArrive)
{
    http::URLRequest plain;
    plain.url = server.url("/trickle");
    plain.timeoutInterval = kShortTimeOut;
    auto recorder = std::make_shared<ConnectionEndRecorder>();
    auto connection = ns::alloc<http::URLConnection>()->initWithRequest(plain, recorder, true);
    ASSERT_TRUE(spinUntil([&] { return recorder->ended; }, "the trickling connection to end"));
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->kind, http::ErrorKind::TimedOut);

    auto result = http::URLConnection::sendSynchronousRequest(plain);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, http::ErrorKind::TimedOut);
}

TEST_F(TricklingReplyTest, ADownloadThatKeepsMovingOutlivesItsTimeOut)
{
    // Well above the floor, in all longer than the time-out. The time-out is longer than the other tests':
    // under a thread checker on a busy machine a one-second window can pass with the server's thread never run.
    // Shared with the server's thread, which may still be in its last write when the client has read it all.
    const auto piece = std::make_shared<const std::string>(HTTPTestServer::patternBytes(64 * 1024));
    constexpr double kTimeOut = 2.5;
    constexpr int kPieces = 30;
    server.get("/steady", [piece](const HTTPTestServer::Request&) {
        HTTPTestServer::Reply reply;
        reply.streamLength = piece->size() * kPieces;
        reply.stream = [piece](HTTPTestServer::StreamSink& sink) {
            for (int i = 0; i < kPieces && sink.write(*piece); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        };
        return reply;
    });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = makeRequest(server.url("/steady"));
    request->setDownloadDestinationPath(container().scratch() + "/steady.bin");
    request->setTimeOutSeconds(kTimeOut);
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate->ended(); }, "the download to end"));
    EXPECT_FALSE(request->error()) << request->error()->message;
    EXPECT_EQ(request->totalBytesRead(), piece->size() * kPieces);
}

} // namespace
