// How a player screen's playback ends: the next segment asked of the delegate only after a segment that
// played to its end, the screen leaving, the "Network problem" message on a playback error (once), and no
// call into a screen or a delegate that is gone.

#include "PlayerVideoScreenFixture.h"

#include "foundation/NotificationCenter.h"
#include "media/MoviePlayerController.h"
#include "player/PlayerVideoAdViewController.h"
#include "uikit/AlertView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace player_testing {
namespace {

// The order matters: PrintTo's names and the test's expected finish reasons are both picked by
// this enum's integer value, so a new ending must go into both arrays at the same place.
enum class PlayerVideoEnding { Ended, UserExited, Error };

// told is the journal the delegate must hold at the end, e.g. { "ad 3" } for index 2, and empty
// when nothing may be reported.
struct PlayerVideoChainCase {
    PlayerClass playerClass;
    std::int64_t index;
    bool withDelegate;
    PlayerVideoEnding ending;
    std::vector<std::string> told;
};

void PrintTo(const PlayerVideoChainCase& c, std::ostream* os)
{
    const char* endings[] = { "ended", "user exited", "error" };
    *os << playerClassName(c.playerClass) << ", index " << c.index << (c.withDelegate ? ", a delegate, " : ", no delegate, ")
        << endings[int(c.ending)];
}

class PlayerVideoChaining : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerVideoChainCase> {};

TEST_P(PlayerVideoChaining, AsksForTheNextSegmentOnlyAfterASegmentPlayedToItsEnd)
{
    const PlayerVideoChainCase& c = GetParam();
    // Every advert ask is answered before the screen opens, since the screen begins its advert
    // step as soon as it appears.
    setAdvertAnswer("nofill");
    // The journal is made even when no delegate is passed, so the final comparison can still read
    // it; in that case it simply stays empty.
    auto journal = ns::alloc<PlayerVideoJournal>();
    const bool failing = c.ending == PlayerVideoEnding::Error;
    // An error case plays the dead address, which answers 404, so the player finishes on its own
    // without ever playing.
    auto screen = open(c.playerClass, failing ? deadAddress() : clipAddress("segment-1.mp4"), c.index,
        c.withDelegate ? journal : nullptr);
    ASSERT_TRUE(screen);
    const auto& player = *screen->moviePlayer();
    EXPECT_TRUE(player.isFullscreen());

    if (failing) {
        // A failing clip never reaches Playing, so the error case waits only for the finish
        // reason.
        ASSERT_TRUE(spinUntil([&] { return player.finishReason().has_value(); }, "the playback fails"));
    } else {
        ASSERT_TRUE(waitUntilPlaying(*screen));
        if (c.ending == PlayerVideoEnding::Ended)
            ASSERT_TRUE(playToEnd(*screen));
        else
            screen->leave();
    }
    // Indexed by PlayerVideoEnding: Ended expects PlaybackEnded, UserExited expects UserExited and
    // Error expects PlaybackError.
    const media::MovieFinishReason reasons[] = { media::MovieFinishReason::PlaybackEnded,
        media::MovieFinishReason::UserExited, media::MovieFinishReason::PlaybackError };
    EXPECT_EQ(player.finishReason(), reasons[int(c.ending)]);
    // The screen goes away after the finish, and that dismissal's animation must run out before
    // the presented screen is checked.
    finishTransition();

    // In the table only a segment played to its end, with a non-negative index and a delegate,
    // reports index + 1: index 0 gives "ad 1" or "view 1", index 2 gives "ad 3", and index -1
    // gives nothing.
    EXPECT_EQ(journal->journal, c.told);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the screen left";
    EXPECT_FALSE(player.isFullscreen());
}

using Told = std::vector<std::string>;

// The interstitial class reports "view N" and the full-screen advert class reports "ad N",
// matching the two delegate protocols the journal implements.
INSTANTIATE_TEST_SUITE_P(IndexesAndEndings, PlayerVideoChaining,
    ::testing::Values(
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, 0, true, PlayerVideoEnding::Ended, Told { "ad 1" } },
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, 2, true, PlayerVideoEnding::Ended, Told { "ad 3" } },
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, -1, true, PlayerVideoEnding::Ended, Told {} },
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, 0, false, PlayerVideoEnding::Ended, Told {} },
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, 0, true, PlayerVideoEnding::UserExited, Told {} },
        PlayerVideoChainCase { PlayerClass::FullScreenAdvert, 0, true, PlayerVideoEnding::Error, Told {} },
        PlayerVideoChainCase { PlayerClass::Interstitial, 0, true, PlayerVideoEnding::Ended, Told { "view 1" } },
        PlayerVideoChainCase { PlayerClass::Interstitial, -1, true, PlayerVideoEnding::Ended, Told {} },
        PlayerVideoChainCase { PlayerClass::Interstitial, 0, false, PlayerVideoEnding::Ended, Told {} },
        PlayerVideoChainCase { PlayerClass::Interstitial, 1, true, PlayerVideoEnding::UserExited, Told {} },
        PlayerVideoChainCase { PlayerClass::Interstitial, 0, true, PlayerVideoEnding::Error, Told {} }));

class PlayerVideoEndingClass : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerClass> {
protected:
    // Posts the player's finish notification by hand, with the reason boxed as a 64-bit integer
    // under the reason key, as if the player itself had reported.
    static void postFinish(const ns::Ref<media::MoviePlayerController>& player, media::MovieFinishReason reason)
    {
        ns::Dictionary userInfo;
        userInfo[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey] = static_cast<std::int64_t>(reason);
        ns::NotificationCenter::defaultCenter().postNotificationName(media::kMoviePlayerPlaybackDidFinishNotification,
            player, ns::Value(std::move(userInfo)));
    }
};

TEST_P(PlayerVideoEndingClass, APlaybackErrorShowsTheMessageOnceAndClosesTheScreen)
{
    setAdvertAnswer("nofill");
    auto screen = open(GetParam(), deadAddress());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return screen->moviePlayer()->finishReason().has_value(); }, "the playback fails"));
    finishTransition();

    // The screen records that playback stopped on the error, and it has left the root.
    EXPECT_TRUE(screen->playbackStoppedAfterError());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    auto alerts = ui::AlertView::shownAlerts();
    // Exactly one alert is shown, with its fixed title and message and a single button that is
    // also the cancel button. The alert has no delegate.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title, "网络异常");
    EXPECT_EQ(alerts[0]->message, "网络未连接，或视频暂时无法访问。");
    EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string> { "继续" });
    EXPECT_EQ(alerts[0]->cancelButtonIndex, 0);
    EXPECT_EQ(alerts[0]->delegate(), nullptr);

    // A second error report of the same screen shows no second message.
    postFinish(screen->moviePlayer(), media::MovieFinishReason::PlaybackError);
    // The repeated report to the same screen must leave the alert count at one.
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u);
}

TEST_P(PlayerVideoEndingClass, NothingReachesAScreenOrADelegateThatIsGone)
{
    setAdvertAnswer("nofill");
    auto journal = ns::alloc<PlayerVideoJournal>();
    // The weak reference proves the journal is freed once the test drops its own reference, which
    // holds only if the screen does not keep it alive.
    const ns::Weak<PlayerVideoJournal> weakJournal = journal;
    auto screen = open(GetParam(), clipAddress("segment-1.mp4"), 0, journal);
    ASSERT_TRUE(waitUntilPlaying(*screen));
    // The delegate goes first: the end of the segment tells nobody.
    journal = nullptr;
    ASSERT_TRUE(weakJournal.expired());
    // The segment ends with the delegate already gone, and the test only checks that the end is
    // still reached.
    ASSERT_TRUE(playToEnd(*screen));
    finishTransition();

    // Then the screen goes while its player lives on: the player's reports reach nothing.
    const auto player = screen->moviePlayer();
    const ns::Weak<PlayerVideoBaseViewController> weakScreen = screen;
    screen = nullptr;
    // The screen may be released only after main-loop turns, so the test spins until the weak
    // reference expires instead of checking at once.
    ASSERT_TRUE(spinUntil([&] { return weakScreen.expired(); }, "the screen is freed"));
    // The error, state and load notifications all name the surviving player; an alert here would
    // mean a freed screen still heard its player.
    postFinish(player, media::MovieFinishReason::PlaybackError);
    ns::NotificationCenter::defaultCenter().postNotificationName(media::kMoviePlayerPlaybackStateDidChangeNotification, player);
    ns::NotificationCenter::defaultCenter().postNotificationName(media::kMoviePlayerLoadStateDidChangeNotification, player);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

TEST_P(PlayerVideoEndingClass, AScreenLeftDuringItsAdvertStepIsFreed)
{
    // With "silent" the advert service never answers, so the screen stays in its advert step and
    // only the step's time-out would end it.
    setAdvertAnswer("silent");
    auto screen = open(GetParam(), clipAddress("film.mp4"));
    ASSERT_TRUE(screen);
    const ns::Weak<PlayerVideoBaseViewController> weakScreen = screen;
    // Leaving at once, before any answer arrives, puts the exit inside the advert step.
    screen->leave();
    screen = nullptr;
    finishTransition();
    ASSERT_TRUE(spinUntil([&] { return weakScreen.expired(); }, "the screen is freed"));
    // Its advert step's time-out passes with the screen gone.
    advance(60);
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

// The name generator turns each class into its name, so the cases read as Interstitial and
// FullScreenAdvert.
INSTANTIATE_TEST_SUITE_P(Classes, PlayerVideoEndingClass,
    ::testing::Values(PlayerClass::Interstitial, PlayerClass::FullScreenAdvert),
    [](const ::testing::TestParamInfo<PlayerClass>& info) { return playerClassName(info.param); });

} // namespace
} // namespace player_testing
