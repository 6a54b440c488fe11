// The frame a movie player shows: decoded on demand at the position, it is the frame whose number the clip
// draws for that moment (ten frames a second), in the clip's own size.

#include "MoviePlayerFixture.h"

#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>

namespace {

class MovieFrameTest : public media_testing::MoviePlayerFixture { };

TEST_F(MovieFrameTest, TheFrameAtThePositionIsTheOneTheClipShowsThen)
{
    auto player = makePlayer(clipURL("clip-10s.mp4"));
    EXPECT_FALSE(player->frameAtCurrentTime()) << "nothing before the first packet";
    player->setShouldAutoplay(false);
    player->prepareToPlay();
    ASSERT_TRUE(spinUntil([&] { return player->playableDuration() > 0; }));
    auto first = player->frameAtCurrentTime();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 160);
    EXPECT_EQ(first->height, 120);
    EXPECT_EQ(first->rgb.size(), 160u * 120u * 3u);
    EXPECT_EQ(numberShown(*first), 0);

    // Positions one after another: within a group of pictures, on a key frame, just before the next frame.
    struct Step {
        double playSeconds;
        double position;
        int number;
    };
    const std::vector<Step> steps = { { 0.95, 0.95, 9 }, { 1.4, 2.35, 23 }, { 1.65, 4.0, 40 }, { 3.299, 7.299, 72 }, { 2.6, 9.899, 98 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        player->play();
        ASSERT_TRUE(playFor(*player, step.playSeconds));
        player->pause();
        EXPECT_NEAR(player->currentPlaybackTime(), step.position, 1e-6);
        const auto frame = player->frameAtCurrentTime();
        ASSERT_TRUE(frame);
        EXPECT_EQ(numberShown(*frame), step.number);
        EXPECT_NEAR(frame->time, step.number / 10.0, 1e-6);
    }
}

TEST_F(MovieFrameTest, TheFrameKeepsTheClipsSizeAndShowsTheLastFrameOnceEnded)
{
    auto player = makePlayer(clipPath("film-hd.mp4"));
    ASSERT_TRUE(startPlaying(*player));
    EXPECT_EQ(player->naturalSize(), (ui::Size { 320, 240 }));
    advance(5);
    ASSERT_TRUE(spinUntilFinished(*player));
    const auto frame = player->frameAtCurrentTime();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 240);
    EXPECT_EQ(numberShown(*frame), 39);
}

} // namespace
