#pragma once
// What the image-view tests share: a loopback server with pictures and failures, the main loop with the
// manual clock, and helpers to load, wait and tap.

#include "foundation/SharedInstance.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "uikit/PNGWriter.h"
#include "uikit/Touch.h"
#include "uikit/View.h"

#include <atomic>
#include <string>

namespace appdeals_testing {

using testing_support::HTTPTestServer;

// A 40 × 20 PNG picture.
inline std::string pictureBytes()
{
    const auto data = ui::PNGWriter::opaque(40, 20, 0x20, 0x40, 0x60);
    return std::string(data.begin(), data.end());
}

class AsyncImageViewFixture : public testing_support::MainLoopFixture {
protected:
    AsyncImageViewFixture()
    {
        m_server.get("/ok.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pictureBytes()); });
        m_server.get("/chunked.png", [](const HTTPTestServer::Request&) {
            return HTTPTestServer::piecewiseReply(pictureBytes(), 7, false);
        });
        m_server.get("/missing.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply(pictureBytes(), 404); });
        m_server.get("/junk.png", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("not a picture"); });
        // Breaks off after part of its declared length until the test lets it through.
        m_server.get("/flaky.png", [this](const HTTPTestServer::Request&) {
            if (m_flakyHeals)
                return HTTPTestServer::reply(pictureBytes());
            HTTPTestServer::Reply reply;
            reply.streamLength = 1000;
            reply.stream = [](HTTPTestServer::StreamSink& sink) { sink.write(std::string(999, 'x')); };
            return reply;
        });
        // Holds its reply open until the test releases it.
        m_server.get("/held.png", [this](const HTTPTestServer::Request&) {
            HTTPTestServer::Reply reply;
            reply.streamLength = pictureBytes().size();
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                m_server.holdWhile(sink, [this] { return !m_releaseHeld; });
                sink.write(pictureBytes());
            };
            return reply;
        });
    }
    ~AsyncImageViewFixture() override
    {
        m_releaseHeld = true;
        ns::resetSharedInstancesForTesting();
    }

    static void tap(const ns::Ref<ui::View>& view, int taps)
    {
        auto touch = ns::alloc<ui::Touch>(view, ui::Point { 5, 6 }, taps, ui::Touch::Phase::Ended);
        view->touchesEnded({ touch });
    }

    // Before the server, which its handlers read until it stops.
    std::atomic<bool> m_flakyHeals { false };
    std::atomic<bool> m_releaseHeld { false };
    HTTPTestServer m_server;
};

} // namespace appdeals_testing
