// A movie player whose data comes slower than it plays (the bytes let through by the test, as a slow line
// brings them): its position never runs ahead of the picture, it says that it waits ("加载中...", the stalled
// load state with its notification) while a read waits for bytes, goes on from where it waited once they come,
// and ends only when the last picture has come and had its time.

#include "MoviePlayerFixture.h"

#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;

constexpr unsigned kPlayable = media::kMovieLoadStatePlayable | media::kMovieLoadStatePlaythroughOK;
// The ten-second clip: ten frames a second, frame N shown from N / 10 seconds on.
constexpr const char* kClip = "clip-10s.mp4";

class MoviePlayerSlowLineTest : public media_testing::MoviePlayerFixture {
protected:
    // Plays the clip through the gate, its bytes let through up to its packet `lastPacket`.
    ns::Ref<media::MoviePlayerController> playGated(int lastPacket)
    {
        const std::string address = gatedClipURL(kClip);
        letThrough(bytesThroughPacket(kClip, lastPacket));
        auto player = makePlayer(address);
        EXPECT_TRUE(startPlaying(*player));
        return player;
    }

    // Plays to just before the end of the data let through, then on past it, and waits until the player says
    // it waits: once the read of the next packet has waited for its bytes a little (MovieReader).
    bool playUntilStalled(media::MoviePlayerController& player, double nearDataEnd)
    {
        if (!playFor(player, nearDataEnd))
            return false;
        advance(0.1);
        return spinUntil([&] { return isStalled(player); }, "the player says it waits");
    }

    static bool isStalled(const media::MoviePlayerController& player) { return player.loadState() == media::kMovieLoadStateStalled; }

    static std::optional<int> pictureNumber(const media::MoviePlayerController& player)
    {
        const auto frame = player.frameAtCurrentTime();
        return frame ? numberShown(*frame) : std::nullopt;
    }
};

TEST_F(MoviePlayerSlowLineTest, AWaitingPlayerSaysSoShowsThePictureOfItsPositionAndGoesOnFromThere)
{
    auto player = playGated(24);
    ASSERT_TRUE(playUntilStalled(*player, 2.45));

    // The data reaches 2.5 s (frames 0 to 24): the position waits there, with the picture of that moment.
    EXPECT_EQ(player->loadState(), media::kMovieLoadStateStalled);
    EXPECT_EQ(journal().loadStates, (std::vector<unsigned> { kPlayable, media::kMovieLoadStateStalled }));
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-6);
    EXPECT_NEAR(player->playableDuration(), 2.5, 1e-6);
    EXPECT_EQ(pictureNumber(*player), 24);
    EXPECT_EQ(textsOf(player->view()), (std::vector<std::string> { "完成", "0:02", "加载中...", "0:10", "暂停" }));

    // However long the bytes keep it waiting, the clock goes no further and the movie does not end.
    advance(30);
    runPendingWork();
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-6);
    EXPECT_FALSE(player->finishReason());
    EXPECT_EQ(journal().loadStates.size(), 2u);

    // The rest comes: the player is playable again and goes on from where it waited.
    letThrough(clipBytes(kClip).size());
    ASSERT_TRUE(spinUntil([&] { return !isStalled(*player); }, "the player goes on"));
    EXPECT_EQ(journal().loadStates, (std::vector<unsigned> { kPlayable, media::kMovieLoadStateStalled, kPlayable }));
    EXPECT_NEAR(player->currentPlaybackTime(), 2.5, 1e-6) << "the time spent waiting is not made up";
    EXPECT_EQ(pictureNumber(*player), 25);
    EXPECT_EQ(textsOf(player->view()), (std::vector<std::string> { "完成", "0:02", "0:10", "暂停" }));
    ASSERT_TRUE(playFor(*player, 1.0));
    EXPECT_NEAR(player->currentPlaybackTime(), 3.5, 1e-6);
    EXPECT_EQ(pictureNumber(*player), 35);
}

TEST_F(MoviePlayerSlowLineTest, ThePlayerEndsOnlyOnceItsLastPictureHasComeAndHadItsTime)
{
    auto player = playGated(98);
    ASSERT_TRUE(playUntilStalled(*player, 9.85));
    EXPECT_NEAR(player->currentPlaybackTime(), 9.9, 1e-6);
    EXPECT_EQ(pictureNumber(*player), 98);

    advance(60);
    runPendingWork();
    EXPECT_FALSE(player->finishReason()) << "the last frame has not come";
    EXPECT_EQ(textsOf(player->view()), (std::vector<std::string> { "完成", "0:09", "加载中...", "0:10", "暂停" }));

    letThrough(clipBytes(kClip).size());
    ASSERT_TRUE(spinUntil([&] { return !isStalled(*player); }, "the last frame comes"));
    runPendingWork();
    EXPECT_FALSE(player->finishReason()) << "the last frame is shown for its time first";
    EXPECT_EQ(pictureNumber(*player), 99);

    advance(0.1);
    ASSERT_TRUE(spinUntilFinished(*player));
    EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), 10.0, 1e-6);
    EXPECT_EQ(pictureNumber(*player), 99);
    const std::vector<std::string> last(journal().names.end() - 3, journal().names.end());
    EXPECT_EQ(last, (std::vector<std::string> { media::kMoviePlayerLoadStateDidChangeNotification, media::kMoviePlayerPlaybackDidFinishNotification,
                        media::kMoviePlayerPlaybackStateDidChangeNotification }))
        << "playable again once all is read, then the finish";
}

} // namespace
