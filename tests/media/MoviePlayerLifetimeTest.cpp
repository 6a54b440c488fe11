// A movie player let go at any moment: while its address opens over a connection that hangs, while it plays,
// or by a handler of its own finish. Its reading thread ends with it, nothing it left behind reaches it later,
// and nothing leaks (the sanitizers watch).

#include "MoviePlayerFixture.h"

#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"

#include <gtest/gtest.h>


namespace {

using media::MovieFinishReason;

class MoviePlayerLifetimeTest : public media_testing::MoviePlayerFixture {
protected:
    // Counts every player notification, whatever player posts it.
    MoviePlayerLifetimeTest()
    {
        for (const char* name : { media::kMoviePlayerPlaybackDidFinishNotification, media::kMoviePlayerPlaybackStateDidChangeNotification,
                 media::kMoviePlayerLoadStateDidChangeNotification })
            m_observations.push_back(ns::NotificationCenter::defaultCenter().addObserverForName(name, {}, [this](const ns::Notification&) { ++posted; }));
    }

    int posted = 0;

private:
    std::vector<ns::NotificationCenter::Observation> m_observations;
};

TEST_F(MoviePlayerLifetimeTest, APlayerLetGoWhileItsAddressHangsEndsItsThreadAndIsNeverReached)
{
    auto player = makePlayer(hangingMovieURL());
    player->prepareToPlay();
    ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 1; }, "the request is under way"));
    EXPECT_TRUE(player->isOpening());

    const ns::Weak<media::MoviePlayerController> weak = player;
    player = nullptr;
    EXPECT_FALSE(weak.lock()) << "nothing else holds the player";
    ASSERT_TRUE(spinUntil([&] { return server.requestsInProgress() == 0; }, "the hanging request is given up"));
    advance(10);
    runPendingWork();
    EXPECT_EQ(posted, 0);
}

TEST_F(MoviePlayerLifetimeTest, APlayerLetGoWhilePlayingLeavesNothingBehind)
{
    for (const std::string& address : { clipPath("clip-10s.mp4"), clipURL("clip-10s.mp4") }) {
        SCOPED_TRACE(address);
        auto player = makePlayer(address);
        ASSERT_TRUE(startPlaying(*player));
        ASSERT_TRUE(playFor(*player, 2));
        // Reports of the reading thread may still be on their way to the main loop.
        advance(0.05);
        const int postedBefore = posted;
        player = nullptr;
        advance(20);
        runPendingWork();
        EXPECT_EQ(posted, postedBefore);
    }
}

TEST_F(MoviePlayerLifetimeTest, AHandlerMayLetThePlayerGoWhileItsFinishIsPosted)
{
    auto player = makePlayer(clipPath("segment-2.mp4"));
    std::vector<MovieFinishReason> reasons;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(media::kMoviePlayerPlaybackDidFinishNotification, player,
        [&](const ns::Notification& notification) {
            reasons.push_back(static_cast<MovieFinishReason>(
                notification.userInfo()[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey].integerValue()));
            // What a screen that owns the player does when it goes away on the finish.
            player = nullptr;
        });
    const ns::Weak<media::MoviePlayerController> weak = player;
    ASSERT_TRUE(startPlaying(*player));
    advance(3);
    ASSERT_TRUE(spinUntil([&] { return !reasons.empty(); }));
    EXPECT_EQ(reasons, std::vector<MovieFinishReason> { MovieFinishReason::PlaybackEnded });
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(journal().names.back(), media::kMoviePlayerPlaybackStateDidChangeNotification)
        << "the state notification still follows the finish";
}

TEST_F(MoviePlayerLifetimeTest, ManyPlayersAtOnceEachFinishOnceWithTheirOwnReason)
{
    std::vector<ns::Ref<media::MoviePlayerController>> players;
    for (const char* name : { "segment-1.mp4", "segment-2.mp4", "segment-3.mp4", "film.mp4" })
        players.push_back(makePlayer(clipURL(name)));
    for (const auto& player : players)
        player->prepareToPlay();
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->playbackState() == media::MoviePlaybackState::Playing; });
    }));
    players[3]->stop();
    advance(2.5);
    ASSERT_TRUE(spinUntil([&] { return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->finishReason().has_value(); }); }));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(players[i]->finishReason(), MovieFinishReason::PlaybackEnded);
    EXPECT_EQ(players[3]->finishReason(), MovieFinishReason::UserExited);
    EXPECT_EQ(journal().finishes.size(), 4u);
}

} // namespace
