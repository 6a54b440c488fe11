// The advert step before a player screen's video: what each screen asks the advert service, whether the
// advert shows (its online switch, in any letter case) or the video plays at once, the user's end of the
// advert, an advert asked for at every appearance or once per screen, and the time-out when the advert
// client never answers.

#include "PlayerVideoScreenFixture.h"

#include "device/Settings.h"
#include "player/PlayerAdvertStep.h"
#include "player/PlayerVideoAdViewController.h"
#include "player/PlayerVideoViewController.h"
#include "sdk/PlacementInterstitial.h"
#include "sdk/PlacementInterstitialView.h"
#include "sdk/SpaceFullScreenAdvertView.h"
#include "uikit/Button.h"
#include "uikit/Control.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace player_testing {
namespace {

// Maps a player class to the format name its asks are filed under; every class other than
// Interstitial counts as "fullscreen".
std::string advertFormatOf(PlayerClass playerClass)
{
    return playerClass == PlayerClass::Interstitial ? "interstitial" : "fullscreen";
}

// The full-screen advert's view shown over the player, or the interstitial presented over the screen.
bool advertOnShow(PlayerVideoBaseViewController& screen)
{
    // For the advert screen, the full-screen view must exist, be visible and sit directly in the
    // screen's view; any other screen is cast by reference, which throws std::bad_cast if it is
    // neither kind.
    if (auto* adScreen = dynamic_cast<PlayerVideoAdViewController*>(&screen)) {
        const auto& advert = adScreen->fullScreenAdView();
        return advert && !advert->isHidden() && advert->superview() == adScreen->view();
    }
    const auto& interstitial = dynamic_cast<PlayerVideoViewController&>(screen).interstitialAdController();
    return interstitial && interstitial->isPresented();
}

// What the user does when done with the advert: skips the full-screen advert, or closes the interstitial.
void endAdvertByHand(PlayerVideoBaseViewController& screen)
{
    // Both paths send TouchUpInside to the close button, as a finger would.
    if (auto* adScreen = dynamic_cast<PlayerVideoAdViewController*>(&screen)) {
        adScreen->fullScreenAdView()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        return;
    }
    const auto& interstitial = dynamic_cast<PlayerVideoViewController&>(screen).interstitialAdController();
    interstitial->advertView()->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

// The advert client answering with an advert, as if it came now.
void answerWithAdvert(PlayerVideoBaseViewController& screen)
{
    // Calls the screen's own advert callbacks directly, so an answer can be made to arrive at a
    // chosen time, e.g. after the time-out.
    if (auto* adScreen = dynamic_cast<PlayerVideoAdViewController*>(&screen)) {
        adScreen->didReceiveAdvert(adScreen->fullScreenAdView());
        return;
    }
    auto& viewScreen = dynamic_cast<PlayerVideoViewController&>(screen);
    viewScreen.interstitialDidLoadAd(viewScreen.interstitialAdController());
}

// One case: the class, the service's answer, the online parameters, and whether the advert should
// show.
struct PlayerVideoAdvertCase {
    PlayerClass playerClass;
    // The advert service's answer.
    std::string answer;
    std::map<std::string, std::string> parameters;
    // Whether the advert shows and holds the video back.
    bool shown;
};

// Lets the test framework print a readable case in failure messages.
void PrintTo(const PlayerVideoAdvertCase& c, std::ostream* os)
{
    *os << playerClassName(c.playerClass) << ", " << c.answer << ", " << ::testing::PrintToString(c.parameters);
}

class PlayerVideoAdvertStep : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerVideoAdvertCase> {};

TEST_P(PlayerVideoAdvertStep, ShowsTheAdvertOnlyWhenSwitchedOnElsePlaysAtOnce)
{
    const PlayerVideoAdvertCase& c = GetParam();
    // Answer and parameters are set before open, so the first ask and the switch see them.
    setAdvertAnswer(c.answer);
    setOnlineParameters(c.parameters);
    auto screen = open(c.playerClass, clipAddress("film.mp4"));
    ASSERT_TRUE(screen);
    // Every case waits for the ask, even the switched-off ones, so the ask is made whatever the
    // switch says.
    ASSERT_TRUE(waitForAsks(advertFormatOf(c.playerClass), 1));

    if (!c.shown) {
        ASSERT_TRUE(waitUntilPlaying(*screen));
        EXPECT_FALSE(advertOnShow(*screen));
        return;
    }
    ASSERT_TRUE(spinUntil([&] { return advertOnShow(*screen); }, "the advert shows"));
    // The movie is loaded yet held back until the advert ends.
    ASSERT_TRUE(waitUntilLoaded(*screen));
    EXPECT_FALSE(isPlaying(*screen)) << "the video waits for the advert";

    endAdvertByHand(*screen);
    // Completes the advert's dismissal before waiting for playback.
    finishTransition();
    ASSERT_TRUE(waitUntilPlaying(*screen));
    EXPECT_FALSE(advertOnShow(*screen));
}

// Each class listens only to its own key, in any letter case; the other class's key, "no", "yes
// please", no fill or a failing service all let the video play at once.
INSTANTIATE_TEST_SUITE_P(SwitchesAndAnswers, PlayerVideoAdvertStep,
    ::testing::Values(
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "fill", { { "player_adchinafull", "yes" } }, true },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "fill", { { "player_adchinafull", "YES" } }, true },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "fill", {}, false },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "fill", { { "player_adchinafull", "no" } }, false },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "fill", { { "player_domobfull", "yes" } }, false },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "nofill", { { "player_adchinafull", "yes" } }, false },
        PlayerVideoAdvertCase { PlayerClass::FullScreenAdvert, "failing", { { "player_adchinafull", "yes" } }, false },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "fill", { { "player_domobfull", "yes" } }, true },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "fill", { { "player_domobfull", "Yes" } }, true },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "fill", {}, false },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "fill", { { "player_domobfull", "yes please" } }, false },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "fill", { { "player_adchinafull", "yes" } }, false },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "nofill", { { "player_domobfull", "yes" } }, false },
        PlayerVideoAdvertCase { PlayerClass::Interstitial, "failing", { { "player_domobfull", "yes" } }, false }));

struct PlayerVideoAskCase {
    PlayerClass playerClass;
    std::map<std::string, std::string> parameters;
    // Expected parameters of the ask; a value "@Key" stands for the built-in id of that setting.
    std::vector<std::pair<std::string, std::string>> sent;
    // Parameters the ask must not carry.
    std::vector<std::string> unsent;
};

void PrintTo(const PlayerVideoAskCase& c, std::ostream* os)
{
    *os << playerClassName(c.playerClass) << ", " << ::testing::PrintToString(c.parameters);
}

class PlayerVideoAdvertAsk : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerVideoAskCase> {};

TEST_P(PlayerVideoAdvertAsk, SendsTheIdsAndTheFixedTargetingAnswers)
{
    const PlayerVideoAskCase& c = GetParam();
    setAdvertAnswer("nofill");
    setOnlineParameters(c.parameters);
    auto screen = open(c.playerClass, clipAddress("film.mp4"));
    ASSERT_TRUE(waitForAsks(advertFormatOf(c.playerClass), 1));
    const auto ask = asks(advertFormatOf(c.playerClass)).front();
    for (const auto& [name, value] : c.sent) {
        // A value starting with "@" names a setting, e.g. "@FullScreenSpaceId" is compared with
        // the settings text of "FullScreenSpaceId".
        const bool builtIn = value.starts_with("@");
        EXPECT_EQ(ask.value(name), builtIn ? device::Settings::shared().text(value.substr(1)) : value) << name;
    }
    for (const auto& name : c.unsent)
        EXPECT_FALSE(ask.value(name)) << name;
}

// Without online ids the built-in settings are sent, with the fixed targeting values; online ids
// replace only the ids.
INSTANTIATE_TEST_SUITE_P(IdsAndTargeting, PlayerVideoAdvertAsk,
    ::testing::Values(
        PlayerVideoAskCase { PlayerClass::FullScreenAdvert, {},
            { { "space", "@FullScreenSpaceId" }, { "gender", "1" }, { "postalCode", "100032" }, { "dateOfBirth", "20120312" },
                { "keywords", "Business" } },
            { "phoneNumber" } },
        PlayerVideoAskCase { PlayerClass::FullScreenAdvert, { { "player_adchinafull_appid", "1234567" } }, { { "space", "1234567" } }, {} },
        PlayerVideoAskCase { PlayerClass::Interstitial, {},
            { { "publisher", "@BannerPublisherId" }, { "placement", "@InterstitialPlacementId" }, { "gender", "1" },
                { "keywords", "iPhone,game" } },
            { "location" } },
        PlayerVideoAskCase { PlayerClass::Interstitial, { { "player_domob_appid", "pub42" }, { "player_domobfull_place", "place_7" } },
            { { "publisher", "pub42" }, { "placement", "place_7" } }, {} }));

class PlayerVideoAdvertClass : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerClass> {};

TEST_P(PlayerVideoAdvertClass, PlaysWhenTheAdvertClientNeverAnswersWithinTheTimeOut)
{
    // The service never answers, so only the time-out can start the video.
    setAdvertAnswer("silent");
    setOnlineParameters({ { "player_adchinafull", "yes" }, { "player_domobfull", "yes" } });
    // A 3-second time-out: at 2.75 seconds the video still waits, at 3.0 it plays.
    device::Settings::shared().setValue(PlayerAdvertStep::kTimeoutSetting, ns::Value(std::int64_t(3)));
    auto screen = open(GetParam(), clipAddress("film.mp4"));
    ASSERT_TRUE(waitForAsks(advertFormatOf(GetParam()), 1));
    ASSERT_TRUE(waitUntilLoaded(*screen));
    advance(2.75);
    EXPECT_FALSE(isPlaying(*screen));
    // The time-out plays the loaded movie at once.
    advance(0.25);
    ASSERT_TRUE(isPlaying(*screen));

    // An answer after the time-out shows nothing over the video that plays.
    answerWithAdvert(*screen);
    EXPECT_FALSE(advertOnShow(*screen));
    EXPECT_TRUE(isPlaying(*screen));
}

TEST_P(PlayerVideoAdvertClass, AsksAtEveryAppearanceOrOncePerScreen)
{
    // No online switch is set, so the advert is asked for but not shown, and the video plays.
    setAdvertAnswer("fill");
    auto screen = open(GetParam(), clipAddress("film.mp4"));
    ASSERT_TRUE(waitForAsks(advertFormatOf(GetParam()), 1));
    ASSERT_TRUE(waitUntilPlaying(*screen));
    auto* adScreen = dynamic_cast<PlayerVideoAdViewController*>(screen.get());
    auto* viewScreen = dynamic_cast<PlayerVideoViewController*>(screen.get());
    const auto firstAdvert = adScreen ? adScreen->fullScreenAdView() : nullptr;
    const auto interstitial = viewScreen ? viewScreen->interstitialAdController() : nullptr;

    // Something shown over the screen and closed again (an advertiser's page, say): the screen reappears.
    screen->presentViewController(ns::alloc<ui::ViewController>()->init(), true);
    finishTransition();
    screen->dismissViewControllerAnimated(true);
    finishTransition();
    ASSERT_TRUE(screen->isAppeared());

    // The full-screen screen asks again and replaces its advert view, removing the old one; the
    // interstitial screen keeps its controller and loads nothing new.
    if (adScreen) {
        ASSERT_TRUE(waitForAsks("fullscreen", 2));
        EXPECT_NE(adScreen->fullScreenAdView(), firstAdvert);
        EXPECT_EQ(firstAdvert->superview(), nullptr);
    } else {
        EXPECT_EQ(viewScreen->interstitialAdController(), interstitial);
        EXPECT_FALSE(interstitial->isLoading());
    }
    EXPECT_TRUE(isPlaying(*screen));
}

INSTANTIATE_TEST_SUITE_P(Classes, PlayerVideoAdvertClass,
    ::testing::Values(PlayerClass::Interstitial, PlayerClass::FullScreenAdvert),
    [](const ::testing::TestParamInfo<PlayerClass>& info) { return playerClassName(info.param); });

// The system version to set and the advert view's expected top.
struct PlayerVideoAdvertTopCase {
    std::string systemVersion;
    double top;
};

void PrintTo(const PlayerVideoAdvertTopCase& c, std::ostream* os)
{
    *os << "system " << c.systemVersion;
}

class PlayerVideoAdvertTop : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerVideoAdvertTopCase> {};

TEST_P(PlayerVideoAdvertTop, StartsBelowTheStatusBarOnlyBeforeVersion7)
{
    // The version is set before the screen opens, so its layout sees it.
    device::Settings::shared().setValue("SystemVersion", ns::Value(GetParam().systemVersion));
    setAdvertAnswer("fill");
    setOnlineParameters({ { "player_adchinafull", "yes" } });
    auto screen = std::dynamic_pointer_cast<PlayerVideoAdViewController>(open(PlayerClass::FullScreenAdvert, clipAddress("film.mp4")));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return advertOnShow(*screen); }, "the advert shows"));
    EXPECT_EQ(screen->fullScreenAdView()->frame().y(), GetParam().top);
}

// Before 7.0 the advert starts 20 points down, below the status bar; from 7.0 on it starts at 0.
INSTANTIATE_TEST_SUITE_P(SystemVersions, PlayerVideoAdvertTop,
    ::testing::Values(PlayerVideoAdvertTopCase { "6.1.3", 20 }, PlayerVideoAdvertTopCase { "7.0", 0 },
        PlayerVideoAdvertTopCase { "8.1", 0 }));

} // namespace
} // namespace player_testing
