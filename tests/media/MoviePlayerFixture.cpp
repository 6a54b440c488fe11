/*
 * Implements the shared movie-player fixture: it finds the test clips under ZELVANO_CLIPS_DIR and
 * registers loopback HTTP handlers that serve a clip with byte ranges, send a few bytes and then
 * hang, or release bytes only as far as m_letThrough allows. The hanging and gated streams wait on
 * m_holding, which the destructor clears so that they return. libavformat supplies the byte offset
 * of a clip's packets, so tests can let through exactly that much. makePlayer sends each player
 * through watch, whose observers append to one shared journal that tests read through journal().
 */
#include "MoviePlayerFixture.h"

#include "clips/ClipFace.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"

#include "uikit/ViewDescription.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace media_testing {

MoviePlayerFixture::MoviePlayerFixture() = default;

MoviePlayerFixture::~MoviePlayerFixture()
{
    // Cleared in the destructor body, which runs before the server member is destroyed, so
    // holdWhile predicates turn false and held streams can return.
    m_holding = false;
    m_observations.clear();
}

std::string MoviePlayerFixture::clipPath(const std::string& name)
{
    // Joins the directory and the name without checking that the file exists; clipBytes is where a
    // missing clip is reported.
    return std::string(ZELVANO_CLIPS_DIR) + "/" + name;
}

std::string MoviePlayerFixture::clipBytes(const std::string& name)
{
    const auto bytes = ns::readFile(clipPath(name));
    EXPECT_TRUE(bytes) << "the test clip " << name << " is made at build time";
    // When the read fails, returns an empty string after the failed expectation, so callers still
    // go on with zero bytes instead of stopping.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string MoviePlayerFixture::clipURL(const std::string& name)
{
    const std::string path = "/clips/" + name;
    // The bytes are read once here and captured by value, and every request is answered from that
    // copy; rangeReply answers the request's byte range.
    server.get(path, [bytes = clipBytes(name)](const testing_support::HTTPTestServer::Request& request) {
        auto reply = testing_support::HTTPTestServer::rangeReply(request, bytes);
        reply.contentType = "video/mp4";
        return reply;
    });
    return server.url(path);
}

std::string MoviePlayerFixture::hangingMovieURL()
{
    const std::string path = "/hangs.mp4";
    server.get(path, [this, clip = clipBytes("film.mp4")](const auto&) {
        testing_support::HTTPTestServer::Reply reply;
        reply.streamLength = clip.size();
        reply.stream = [this, clip](testing_support::HTTPTestServer::StreamSink& sink) {
            // Sends the first 16 bytes while announcing the full length, then holds the connection
            // until m_holding turns false or the client leaves.
            sink.write(std::string_view(clip).substr(0, 16));
            server.holdWhile(sink, [this] { return m_holding.load(); });
        };
        return reply;
    });
    return server.url(path);
}

std::string MoviePlayerFixture::gatedClipURL(const std::string& name)
{
    const std::string path = "/gated/" + name;
    server.get(path, [this, clip = clipBytes(name)](const auto&) {
        testing_support::HTTPTestServer::Reply reply;
        reply.contentType = "video/mp4";
        reply.streamLength = clip.size();
        reply.stream = [this, clip](testing_support::HTTPTestServer::StreamSink& sink) {
            std::size_t sent = 0;
            while (sent < clip.size()) {
                // Waits while the test has let through nothing beyond what was already sent; it
                // wakes when letThrough grows, when holding ends or when the client goes.
                const bool connected = server.holdWhile(sink, [&] { return m_holding.load() && m_letThrough.load() <= sent; });
                if (!connected || !m_holding)
                    return;
                // Capped at the clip's size: with a 5,000-byte clip, letThrough(1200) sends bytes
                // 0 to 1200; a later letThrough(9000) sends the remaining 3,800 and ends the loop.
                const std::size_t until = std::min(m_letThrough.load(), clip.size());
                if (!sink.write(std::string_view(clip).substr(sent, until - sent)))
                    return;
                sent = until;
            }
        };
        return reply;
    });
    return server.url(path);
}

// Opens the clip with libavformat and reads packets 0 through index in read order, keeping the end
// offset of the last one read.
std::size_t MoviePlayerFixture::bytesThroughPacket(const std::string& name, int index)
{
    AVFormatContext* container = nullptr;
    if (avformat_open_input(&container, clipPath(name).c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open the test clip " << name;
        return 0;
    }
    std::size_t through = 0;
    AVPacket* packet = av_packet_alloc();
    // Stops early at end of file or if no packet could be allocated; a clip with fewer packets
    // than asked yields the end of its last packet, and a failed allocation yields 0.
    for (int read = 0; read <= index && packet && av_read_frame(container, packet) >= 0; ++read) {
        // Offset just past the packet: one at pos 4000 with size 500 gives 4500.
        through = static_cast<std::size_t>(packet->pos + packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&container);
    return through;
}

ns::Ref<media::MoviePlayerController> MoviePlayerFixture::makePlayer(const std::string& address)
{
    auto player = ns::alloc<media::MoviePlayerController>()->initWithContentURL(address);
    watch(player);
    return player;
}

void MoviePlayerFixture::watch(const ns::Ref<media::MoviePlayerController>& player)
{
    auto& center = ns::NotificationCenter::defaultCenter();
    const ns::Weak<media::MoviePlayerController> weak = player;
    // Each observer block holds its own copy of the shared journal pointer, so the records they
    // write do not depend on the fixture object's address.
    const auto journal = m_journal;
    m_observations.push_back(center.addObserverForName(media::kMoviePlayerPlaybackDidFinishNotification, player,
        [journal](const ns::Notification& notification) {
            journal->names.push_back(notification.name());
            const auto reason = notification.userInfo()[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey].integerValue();
            journal->finishes.push_back(static_cast<media::MovieFinishReason>(reason));
        }));
    m_observations.push_back(center.addObserverForName(media::kMoviePlayerPlaybackStateDidChangeNotification, player,
        [journal, weak](const ns::Notification& notification) {
            journal->names.push_back(notification.name());
            if (auto strong = weak.lock())
                journal->states.push_back(strong->playbackState());
        }));
    m_observations.push_back(center.addObserverForName(media::kMoviePlayerLoadStateDidChangeNotification, player,
        [journal, weak](const ns::Notification& notification) {
            journal->names.push_back(notification.name());
            if (auto strong = weak.lock())
                journal->loadStates.push_back(strong->loadState());
        }));
}

bool MoviePlayerFixture::startPlaying(media::MoviePlayerController& player)
{
    player.prepareToPlay();
    // True only when the wait ends in Playing; a finish that comes first, or a failed wait, gives
    // false.
    return spinUntil([&] { return player.playbackState() == media::MoviePlaybackState::Playing || player.finishReason(); },
               "the player plays")
        && !player.finishReason();
}

bool MoviePlayerFixture::playFor(media::MoviePlayerController& player, double seconds)
{
    advance(seconds);
    // A packet counts as due this close before its time, as the reader has it (timestamps are rounded).
    constexpr double kDueSlack = 1e-6;
    // With the position at 4.0, this waits until playableDuration exceeds 4.000001 or the player
    // has finished.
    return spinUntil(
        [&] { return player.finishReason() || player.playableDuration() > player.currentPlaybackTime() + kDueSlack; },
        "the packets up to the position are handed over");
}

bool MoviePlayerFixture::spinUntilFinished(media::MoviePlayerController& player)
{
    return spinUntil([&] { return player.finishReason().has_value(); }, "the playback finishes");
}

void MoviePlayerFixture::runPendingWork()
{
    // Repeats until a pass runs nothing, so work posted by the work just run also runs before this
    // returns.
    while (ns::RunLoop::main()->runPending() > 0) {
    }
}

std::vector<std::string> MoviePlayerFixture::textsOf(const ns::Ref<ui::View>& view)
{
    std::vector<std::string> read;
    for (const auto& element : view->describe().elements)
        read.push_back(element.text);
    return read;
}

std::optional<int> MoviePlayerFixture::numberShown(const media::MovieFrame& frame)
{
    return clips::readFrameNumber(frame.width, frame.height, [&frame](int x, int y) {
        // Pixels are packed RGB, three bytes each, row by row with width as the stride: pixel (2,
        // 1) in a 160-wide frame starts at byte (160 + 2) * 3 = 486.
        const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 3;
        const auto channel = [&](std::size_t i) { return static_cast<unsigned char>(frame.rgb[at + i]); };
        // Luma in integer thousandths with the usual 299/587/114 weights: white (255, 255, 255)
        // gives 255, pure red gives 76245 / 1000 = 76.
        return (channel(0) * 299 + channel(1) * 587 + channel(2) * 114) / 1000;
    });
}

} // namespace media_testing
