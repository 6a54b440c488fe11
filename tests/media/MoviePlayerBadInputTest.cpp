// Addresses a movie cannot be played from: each ends the playback once with "error" and the Stopped state,
// never a crash or a hang, whether it fails to open or breaks off after playing a while.

#include "MoviePlayerFixture.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;
using testing_support::HTTPTestServer;

// Fixture for the bad-address cases, with two helpers that turn a name plus some bytes, or a path
// plus a server handler, into an address before the player is made.
class MoviePlayerBadInputTest : public media_testing::MoviePlayerFixture {
protected:
    // Writes the bytes into the directory that container().scratch() names and returns the path; a
    // failed write is only recorded as a failed expectation, so the path is returned anyway and
    // that case then plays whatever is at it.
    std::string scratchFile(const std::string& name, std::string_view bytes)
    {
        const std::string path = container().scratch() + "/" + name;
        EXPECT_TRUE(ns::writeFileAtomically(path, bytes));
        return path;
    }

    // Registers the handler on the fixture's loopback server before any player exists, so the
    // returned URL already answers when the case list is built.
    std::string served(const std::string& path, HTTPTestServer::Handler handler)
    {
        server.get(path, std::move(handler));
        return server.url(path);
    }
};

TEST_F(MoviePlayerBadInputTest, EveryBadAddressEndsOnceWithAnError)
{
    const std::string clip = clipBytes("clip-10s.mp4");
    // Half the clip's bytes, rounded down: a clip of 1,000,001 bytes gives 500,000. The truncated
    // file and the cut HTTP body both use it, so both break off at the same byte.
    const std::string firstHalf = clip.substr(0, clip.size() / 2);
    struct Case {
        std::string what;
        std::string address;
        bool playsFirst; // whether the movie opens and plays before it breaks off
    };
    // Only the two half-clip cases (the file and the cut connection) play before failing; every
    // other case must finish without ever reaching Playing, and that choice also sets how many
    // state notifications are expected below.
    const std::vector<Case> cases = {
        { "a missing file", container().scratch() + "/missing.mp4", false },
        { "a page saved as a movie", scratchFile("page.mp4", "<!DOCTYPE html><html><body>not a film</body></html>"), false },
        { "a subtitle file, which the media library reads but is no movie", scratchFile("cues.mp4", "WEBVTT\n\n00:00.000 --> 00:01.000\nhello\n"), false },
        { "a movie's first bytes", scratchFile("start.mp4", clip.substr(0, 24)), false },
        { "a movie cut inside its index", scratchFile("index.mp4", clip.substr(0, 600)), false },
        { "a movie cut in the middle", scratchFile("half.mp4", firstHalf), true },
        { "an address of another scheme", "ftp://127.0.0.1/film.mp4", false },
        { "a reading-protocol address", "concat:" + clipPath("film.mp4") + "|" + clipPath("film.mp4"), false },
        { "an empty address", "", false },
        { "a server that is not there", "http://127.0.0.1:1/film.mp4", false },
        { "HTTP 404", served("/gone.mp4", [](const auto&) { return HTTPTestServer::reply("not here", 404); }), false },
        { "an HTML page over HTTP",
            served("/page.mp4", [](const auto&) {
                // The HTML body goes out with a text/html content type, so the player gets both a
                // non-movie type and non-movie bytes.
                auto reply = HTTPTestServer::reply("<html><head><title>Moved</title></head><body>see elsewhere</body></html>");
                reply.contentType = "text/html";
                return reply;
            }),
            false },
        { "a reply of a few bytes", served("/few.mp4", [](const auto&) { return HTTPTestServer::reply("OK"); }), false },
        { "an HTTP redirect to a movie file, which a network address may not reach",
            served("/to-file.mp4",
                [file = "file://" + clipPath("film.mp4")](const auto&) { return HTTPTestServer::reply("", 302, { { "Location", file } }); }),
            false },
        { "a connection cut in the middle of the body",
            served("/cut.mp4",
                [clip, firstHalf](const auto&) {
                    HTTPTestServer::Reply reply;
                    reply.contentType = "video/mp4";
                    // The declared length is the whole clip, but the stream writes only the first
                    // half and then returns, so the client is promised more bytes than arrive.
                    reply.streamLength = clip.size();
                    reply.stream = [firstHalf](HTTPTestServer::StreamSink& sink) { sink.write(firstHalf); };
                    return reply;
                }),
            true },
    };
    // One capture covers every case, so the final check asks only that something was logged across
    // all of them.
    ns::LogCapture log;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The journal collects entries from every player made in this test, so the sizes taken
        // here mark where this case's entries begin.
        const std::size_t namesBefore = journal().names.size();
        const std::size_t statesBefore = journal().states.size();
        auto player = makePlayer(test.address);
        player->prepareToPlay();
        // Stops at whichever comes first, Playing or a finish, so a failing case ends the wait
        // without playing.
        ASSERT_TRUE(spinUntil([&] { return player->playbackState() == MoviePlaybackState::Playing || player->finishReason(); }));
        EXPECT_EQ(player->playbackState() == MoviePlaybackState::Playing, test.playsFirst);
        // Moves the manual clock well past the clip's ten seconds, so a case that plays must reach
        // its break instead of its end.
        advance(20);
        ASSERT_TRUE(spinUntilFinished(*player));
        EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackError);
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
        if (test.playsFirst) {
            // The bounds show that playback ran through the half that arrived and stopped before
            // the clip's end.
            EXPECT_GT(player->currentPlaybackTime(), 0.5) << "what arrived was played";
            EXPECT_LT(player->currentPlaybackTime(), 9.0);
        }
        const std::vector<std::string> names(journal().names.begin() + static_cast<std::ptrdiff_t>(namesBefore), journal().names.end());
        // Asserted, not expected, so the indexing at size() - 2 below never runs on fewer than two
        // names.
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[names.size() - 2], media::kMoviePlayerPlaybackDidFinishNotification);
        EXPECT_EQ(names.back(), media::kMoviePlayerPlaybackStateDidChangeNotification);
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(media::kMoviePlayerPlaybackDidFinishNotification)), 1);
        EXPECT_EQ(journal().states.back(), MoviePlaybackState::Stopped);
        // A case that plays first adds Playing then Stopped, two entries; one that fails to open
        // adds only Stopped.
        EXPECT_EQ(journal().states.size() - statesBefore, test.playsFirst ? 2u : 1u);
    }
    EXPECT_FALSE(log.lines().empty()) << "each failure says why in the log";
}

} // namespace
