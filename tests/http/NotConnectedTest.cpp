// The simulated phone's network switch holds for the HTTP client, loopback included: with no network every
// way of asking fails with the phone's "not connected" error and sends nothing; switching the network off
// ends the running transfers with that error, even when it comes back at once; once it is back, requests
// go through again.

#include "ConnectionEndRecorder.h"
#include "RecordingDelegate.h"

#include "device/Network.h"
#include "http/Request.h"
#include "http/URLConnection.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace http_tests;
using testing_support::HTTPTestServer;

namespace {

// The four ways of asking that each test runs through, so one test body covers asynchronous and
// synchronous use of both a request and a connection.
enum class Way { Request, SynchronousRequest, Connection, SynchronousConnection };

// Gives the label used in SCOPED_TRACE, so a failed expectation inside the loops names the way
// that produced it.
const char* nameOf(Way way)
{
    switch (way) {
    case Way::Request:
        return "request";
    case Way::SynchronousRequest:
        return "synchronous request";
    case Way::Connection:
        return "connection";
    case Way::SynchronousConnection:
        return "synchronous connection";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

class NotConnectedTest : public testing_support::MainLoopFixture {
protected:
    // Registers two routes: /doc answers at once, while /held sends its fields with a declared
    // length of 1000 and then holds the body open while stopping is false.
    NotConnectedTest()
    {
        server.get("/doc", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("document"); });
        // The fields, then nothing until the client goes or the test ends.
        server.get("/held", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = 1000;
            reply.stream = [this](HTTPTestServer::StreamSink& sink) { server.holdWhile(sink, [this] { return !stopping; }); };
            return reply;
        });
    }
    // The destructor body runs before the members are destroyed, so held stream handlers see
    // stopping and return before the server itself is torn down.
    ~NotConnectedTest() override { stopping = true; }

    // Fetches the address the given way and answers the error it ended with.
    std::optional<http::Error> fetch(Way way, const std::string& url)
    {
        // Built for the two connection ways; the request ways use the URL directly.
        http::URLRequest plain;
        plain.url = url;
        switch (way) {
        case Way::Request: {
            auto delegate = std::make_shared<RecordingDelegate>();
            auto request = makeRequest(url);
            request->setDelegate(delegate);
            request->startAsynchronous();
            // EXPECT rather than ASSERT because an ASSERT can only return from a function
            // returning void.
            EXPECT_TRUE(spinUntil([&] { return delegate->ended(); }, "the request to end"));
            return request->error();
        }
        case Way::SynchronousRequest: {
            auto request = makeRequest(url);
            request->startSynchronous();
            return request->error();
        }
        case Way::Connection: {
            auto recorder = std::make_shared<ConnectionEndRecorder>();
            auto connection = ns::alloc<http::URLConnection>()->initWithRequest(plain, recorder, true);
            EXPECT_TRUE(spinUntil([&] { return recorder->ended; }, "the connection to end"));
            return recorder->error;
        }
        case Way::SynchronousConnection:
            return http::URLConnection::sendSynchronousRequest(plain).error;
        }
        // Reached only for a value outside the four enumerators.
        return std::nullopt;
    }

    // Written by the destructor and read by the held stream's predicate, hence atomic.
    std::atomic<bool> stopping { false };
    HTTPTestServer server;
};

// An ASSERT failing here returns from this helper only, so the caller goes on to its next check.
void expectNotConnected(const std::optional<http::Error>& error)
{
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, http::ErrorKind::NotConnectedToInternet);
    EXPECT_EQ(error->message, "The Internet connection appears to be offline.");
}

TEST_F(NotConnectedTest, WithNoNetworkNothingIsSentUntilItComesBack)
{
    for (Way way : { Way::Request, Way::SynchronousRequest, Way::Connection, Way::SynchronousConnection }) {
        SCOPED_TRACE(nameOf(way));
        // Taken afresh for each way, so each iteration checks its own change: 0 requests while
        // offline, then exactly 1 once the network is back.
        const auto before = server.requestCount();
        device::Network::setKind(device::NetworkKind::None);
        expectNotConnected(fetch(way, server.url("/doc")));
        EXPECT_EQ(server.requestCount(), before) << "nothing reaches even a loopback server";

        device::Network::setKind(device::NetworkKind::Cellular);
        auto error = fetch(way, server.url("/doc"));
        // The streamed message is evaluated only when the expectation fails, so error->message is
        // read only when error holds a value.
        EXPECT_FALSE(error) << error->message;
        EXPECT_EQ(server.requestCount(), before + 1);
    }
}

TEST_F(NotConnectedTest, LosingTheNetworkEndsRunningTransfers)
{
    // In both rounds the test expects the same failure, whether the network is switched straight
    // back to WiFi or left off until both transfers end.
    for (bool comesBackAtOnce : { false, true }) {
        SCOPED_TRACE(comesBackAtOnce ? "back at once" : "stays off");
        auto delegate = std::make_shared<RecordingDelegate>();
        auto download = makeRequest(server.url("/held?download"));
        // Makes the first transfer write its body to a file, so both a download and a plain
        // connection are running when the switch is flipped.
        download->setDownloadDestinationPath(container().scratch() + "/held.bin");
        download->setDelegate(delegate);
        download->startAsynchronous();
        http::URLRequest plain;
        plain.url = server.url("/held?connection");
        auto recorder = std::make_shared<ConnectionEndRecorder>();
        auto connection = ns::alloc<http::URLConnection>()->initWithRequest(plain, recorder, true);
        // Waits until the server holds both requests and the download has its headers, so the
        // switch lands in the middle of the bodies rather than before the transfers start.
        ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 2 && delegate->count("headers") == 1; },
            "both transfers under way"));

        device::Network::setKind(device::NetworkKind::None);
        if (comesBackAtOnce)
            device::Network::setKind(device::NetworkKind::WiFi);
        ASSERT_TRUE(spinUntil([&] { return delegate->ended() && recorder->ended; }, "both transfers to end"));
        EXPECT_EQ(delegate->count("failed"), 1u);
        expectNotConnected(download->error());
        expectNotConnected(recorder->error);
        // Without this wait, the next round's count of 2 could include a handler left over from
        // this round.
        ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 0; }, "the server seeing both leave"));

        // Restores the network even in the round where it stayed off, and checks that a new
        // request goes through.
        device::Network::setKind(device::NetworkKind::WiFi);
        auto error = fetch(Way::Request, server.url("/doc"));
        EXPECT_FALSE(error) << error->message;
    }
}

} // namespace
