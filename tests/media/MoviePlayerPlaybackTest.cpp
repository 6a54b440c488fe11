// The movie player's playback against the manual clock: a clip plays to its end from a file or over HTTP,
// autoplay off waits for play(), pause stands the position still, stop ends with "user exited", and every
// finish is posted once with the state notification after it.

#include "MoviePlayerFixture.h"

#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using media::MovieFinishReason;
using media::MoviePlaybackState;

// The shared fixture as it stands, under this suite's name.
class MoviePlayerPlaybackTest : public media_testing::MoviePlayerFixture { };

TEST_F(MoviePlayerPlaybackTest, AClipPlaysToItsEndFromEveryKindOfAddress)
{
    struct Case {
        std::string what;
        std::string address;
    };
    const std::vector<Case> cases = {
        { "a plain path", clipPath("clip-10s.mp4") },
        { "a file address", "file://" + clipPath("clip-10s.mp4") },
        { "an HTTP address with byte ranges", clipURL("clip-10s.mp4") },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto player = makePlayer(test.address);
        ASSERT_TRUE(startPlaying(*player));
        // Both load-state flags are set once playing starts, whichever kind of address is used.
        EXPECT_EQ(player->loadState(), media::kMovieLoadStatePlayable | media::kMovieLoadStatePlaythroughOK);
        EXPECT_DOUBLE_EQ(player->duration(), 10.0);
        EXPECT_EQ(player->naturalSize(), (ui::Size { 160, 120 }));
        // The name comes from the last part of the address, so all three cases give the file name.
        EXPECT_EQ(player->contentName(), "clip-10s.mp4");

        ASSERT_TRUE(playFor(*player, 4.0));
        // Exact equality holds because the position follows the manual clock, not wall time.
        EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 4.0) << "the position follows the clock";
        EXPECT_FALSE(player->finishReason());

        // The clock may jump past the end: the position stops at the end and the player finishes.
        advance(7.5);
        ASSERT_TRUE(spinUntilFinished(*player));
        EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackEnded);
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
        // Reached with the clock at 11.5 s; both the position and what was read stop at the clip's
        // 10-second end.
        EXPECT_NEAR(player->currentPlaybackTime(), 10.0, 0.01);
        EXPECT_NEAR(player->playableDuration(), 10.0, 0.01);
    }
}

TEST_F(MoviePlayerPlaybackTest, TheFinishIsPostedOnceThenTheStoppedStateAndAFinishedPlayerStaysFinished)
{
    auto player = makePlayer(clipPath("segment-1.mp4"));
    ASSERT_TRUE(startPlaying(*player));
    advance(3);
    ASSERT_TRUE(spinUntilFinished(*player));
    const std::vector<std::string> expected = { media::kMoviePlayerLoadStateDidChangeNotification,
        media::kMoviePlayerPlaybackStateDidChangeNotification, media::kMoviePlayerPlaybackDidFinishNotification,
        media::kMoviePlayerPlaybackStateDidChangeNotification };
    // The finish is posted before the final state change, and each appears exactly once.
    EXPECT_EQ(journal().names, expected);
    EXPECT_EQ(journal().states, (std::vector<MoviePlaybackState> { MoviePlaybackState::Playing, MoviePlaybackState::Stopped }));
    EXPECT_EQ(journal().finishes, std::vector<MovieFinishReason> { MovieFinishReason::PlaybackEnded });

    // Nothing brings a finished player back, and nothing is posted again.
    player->play();
    // Called on an already finished player, these change neither its state nor the journal.
    player->stop();
    player->prepareToPlay();
    advance(3);
    runPendingWork();
    EXPECT_EQ(journal().names.size(), expected.size());
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
}

TEST_F(MoviePlayerPlaybackTest, WithoutAutoplayTheLoadedPlayerWaitsForPlay)
{
    auto player = makePlayer(clipURL("film.mp4"));
    player->setShouldAutoplay(false);
    player->prepareToPlay();
    EXPECT_TRUE(player->isOpening());
    // With autoplay off, loading ends with the load state set but no state change and no play.
    ASSERT_TRUE(spinUntil([&] { return player->loadState() != media::kMovieLoadStateUnknown; }));
    // Exactly one load-state notification, carrying both flags.
    EXPECT_EQ(journal().loadStates, std::vector<unsigned> { media::kMovieLoadStatePlayable | media::kMovieLoadStatePlaythroughOK });
    EXPECT_FALSE(player->isOpening());

    advance(30);
    // This wait's result is not checked; the assertions after it decide the case.
    spinUntil([&] { return player->playableDuration() > 0; });
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 0.0) << "a loaded player does not play by itself";
    EXPECT_FALSE(player->finishReason());

    player->play();
    // play() switches to Playing at once, with no spinning needed.
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    advance(4.5);
    ASSERT_TRUE(spinUntilFinished(*player));
    EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackEnded);
}

TEST_F(MoviePlayerPlaybackTest, APlayAskedForWhileTheAddressOpensStartsOnceLoaded)
{
    auto player = makePlayer(clipPath("film.mp4"));
    player->setShouldAutoplay(false);
    player->play();
    // Calling play() on a player not yet prepared starts opening, and with autoplay off it still
    // ends in Playing.
    EXPECT_TRUE(player->isOpening()) << "play prepares first";
    ASSERT_TRUE(spinUntil([&] { return player->playbackState() == MoviePlaybackState::Playing; }));
}

TEST_F(MoviePlayerPlaybackTest, PauseStandsThePositionStillAndPlayGoesOnFromThere)
{
    auto player = makePlayer(clipPath("clip-10s.mp4"));
    ASSERT_TRUE(startPlaying(*player));
    ASSERT_TRUE(playFor(*player, 2.5));
    player->pause();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Paused);

    advance(20);
    runPendingWork();
    // The clock moved 20 s while paused, yet the position stays at 2.5.
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 2.5);
    // The limit, 0.2 s past the position, allows a little read-ahead but no more.
    EXPECT_LT(player->playableDuration(), 2.7) << "a paused player reads no further than the position";
    EXPECT_FALSE(player->finishReason());

    player->play();
    ASSERT_TRUE(playFor(*player, 1.0));
    // Playback resumes from 2.5; one more second gives 3.5.
    EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), 3.5);
    // Adds 7 s, taking the clock to 10.5 s, past the 10-second clip, so it ends.
    advance(7);
    ASSERT_TRUE(spinUntilFinished(*player));
    EXPECT_EQ(player->finishReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_EQ(journal().states, (std::vector<MoviePlaybackState> { MoviePlaybackState::Playing, MoviePlaybackState::Paused,
                                    MoviePlaybackState::Playing, MoviePlaybackState::Stopped }));
}

TEST_F(MoviePlayerPlaybackTest, StopEndsWithUserExitedWhereverThePlayerIs)
{
    struct Case {
        std::string what;
        double playSeconds; // < 0: stop while the address opens
        bool pause;
    };
    const std::vector<Case> cases = {
        { "while opening", -1, false },
        { "while playing", 1.5, false },
        { "while paused", 1.5, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto player = makePlayer(clipURL("film.mp4"));
        // The negative value in playSeconds marks the case that stops before the address has
        // opened.
        if (test.playSeconds < 0) {
            player->prepareToPlay();
        } else {
            ASSERT_TRUE(startPlaying(*player));
            ASSERT_TRUE(playFor(*player, test.playSeconds));
        }
        if (test.pause)
            player->pause();
        const double position = player->currentPlaybackTime();
        const std::size_t finishesBefore = journal().finishes.size();
        player->stop();
        EXPECT_EQ(player->finishReason(), MovieFinishReason::UserExited);
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
        // Checked right after stop() with no spinning, so the finish and the Stopped state must be
        // posted within stop() itself.
        ASSERT_EQ(journal().finishes.size(), finishesBefore + 1);
        EXPECT_EQ(journal().finishes.back(), MovieFinishReason::UserExited);
        EXPECT_EQ(journal().states.back(), MoviePlaybackState::Stopped);

        // The reading is over: the clock moving on changes nothing and posts nothing.
        advance(10);
        runPendingWork();
        // Compared with the position taken just before stop, so advancing the clock 10 s must not
        // move it.
        EXPECT_DOUBLE_EQ(player->currentPlaybackTime(), position);
        EXPECT_EQ(journal().finishes.size(), finishesBefore + 1);
    }
}

TEST_F(MoviePlayerPlaybackTest, AStopBeforeAnyPrepareEndsNothing)
{
    auto player = makePlayer(clipPath("film.mp4"));
    player->stop();
    // A player never prepared has nothing to end: no reason is set and no notification goes out.
    EXPECT_FALSE(player->finishReason());
    EXPECT_TRUE(journal().names.empty());
    // Such a stop does not spoil the player, which can still be prepared and played.
    ASSERT_TRUE(startPlaying(*player));
}

// The address names the content, the title is only what the app gave.
TEST_F(MoviePlayerPlaybackTest, TheContentIsNamedByItsAddressAndTheTitleIsTheOneGiven)
{
    // The query and fragment are ignored when naming the content, even though the query holds a
    // slash: the name is still film.mp4.
    auto player = ns::alloc<media::MoviePlayerController>()->initWithContentURL("http://127.0.0.1:1/v/film.mp4?token=a/b#t");
    EXPECT_EQ(player->contentName(), "film.mp4");
    EXPECT_EQ(player->title(), "") << "no title was given";
    EXPECT_EQ(ns::alloc<media::MoviePlayerController>()->initWithContentURL("/tmp/clips/segment-2.mp4")->contentName(), "segment-2.mp4");
    // Setting the title leaves the content name as it was; the two are kept apart.
    player->setTitle("海港情书");
    EXPECT_EQ(player->title(), "海港情书");
    EXPECT_EQ(player->contentName(), "film.mp4");
}

TEST(MovieTimeTextTest, PositionsReadAsMinutesAndSeconds)
{
    // Seconds are cut off, not rounded: 3.99 reads 0:03 and 59.5 reads 0:59. Below an hour minutes
    // have no leading zero (754 s = 12:34); from 3600 s an hours field appears, as 3725.2 s =
    // 1:02:05. Negative and NaN inputs read 0:00.
    const std::vector<std::pair<double, std::string>> cases = {
        { 0, "0:00" }, { 3.99, "0:03" }, { 59.5, "0:59" }, { 60, "1:00" }, { 754, "12:34" }, { 3600, "1:00:00" },
        { 3725.2, "1:02:05" }, { -4, "0:00" }, { std::numeric_limits<double>::quiet_NaN(), "0:00" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(media::movieTimeText(seconds), text) << seconds;
}

} // namespace
