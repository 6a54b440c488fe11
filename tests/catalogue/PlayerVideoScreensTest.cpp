// Opening a player screen as the openers do: the class the online parameter "player_controlfull" chooses,
// the index and the delegate (only one that answers the screen's protocol), the presentation and the
// preparation of the movie; the screens' rotation answers; the advert step's time-out setting.

#include "PlayerVideoScreenFixture.h"

#include "device/Settings.h"
#include "media/MoviePlayerController.h"
#include "player/PlayerAdvertStep.h"
#include "player/PlayerScreens.h"
#include "player/PlayerVideoAdViewController.h"
#include "player/PlayerVideoViewController.h"
#include "support/FreshSharedInstances.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace player_testing {
namespace {

struct PlayerControlFullCase {
    // An empty optional means no online parameter is written at all.
    std::optional<std::string> parameter;
    bool controlFull;
};

void PrintTo(const PlayerControlFullCase& c, std::ostream* os)
{
    *os << (c.parameter ? "\"" + *c.parameter + "\"" : std::string("absent"));
}

class PlayerVideoControlFull : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerControlFullCase> {};

TEST_P(PlayerVideoControlFull, ReadsYesInAnyLetterCase)
{
    // With no parameter no file is written, so playerControlFull reads the absent case and must
    // answer false.
    if (GetParam().parameter)
        setOnlineParameters({ { "player_controlfull", *GetParam().parameter } });
    EXPECT_EQ(playerControlFull(), GetParam().controlFull);
}

// Only "yes" in any letter case counts as true. "yes " with a trailing space, "1", "no", the empty
// string and an absent value all read false.
INSTANTIATE_TEST_SUITE_P(Parameters, PlayerVideoControlFull,
    ::testing::Values(PlayerControlFullCase { std::nullopt, false }, PlayerControlFullCase { "yes", true },
        PlayerControlFullCase { "YES", true }, PlayerControlFullCase { "yEs", true }, PlayerControlFullCase { "no", false },
        PlayerControlFullCase { "", false }, PlayerControlFullCase { "yes ", false }, PlayerControlFullCase { "1", false }));

// This delegate answers only the interstitial screen's protocol, to check that the full-screen
// advert screen refuses it.
class PlayerVideoOnlyViewDelegate : public ns::Object, public PlayerVideoViewDelegate {
public:
    void PlayerVideoViewPlaybackEnded(std::int64_t) override {}
};

// This is the counterpart, answering only the full-screen advert screen's protocol.
class PlayerVideoOnlyAdDelegate : public ns::Object, public PlayerVideoAdViewDelegate {
public:
    void PlayerVideoAdViewPlaybackEnded(std::int64_t) override {}
};

enum class PlayerVideoDelegateKind { None, Both, ViewOnly, AdOnly };

struct PlayerVideoOpeningCase {
    // true makes presentPlayerScreen open a PlayerVideoViewController, and false a
    // PlayerVideoAdViewController.
    bool controlFull;
    std::int64_t index;
    PlayerVideoDelegateKind delegateKind;
    // Whether the screen keeps the delegate.
    bool delegateSet;
};

void PrintTo(const PlayerVideoOpeningCase& c, std::ostream* os)
{
    // Indexed by PlayerVideoDelegateKind, so this array must follow the enum's order.
    const char* kinds[] = { "no delegate", "a delegate of both", "a view delegate", "an ad delegate" };
    *os << (c.controlFull ? "control full" : "advert") << ", index " << c.index << ", " << kinds[int(c.delegateKind)];
}

class PlayerVideoOpening : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerVideoOpeningCase> {};

TEST_P(PlayerVideoOpening, PresentsTheChosenClassWithItsIndexAndAMatchingDelegate)
{
    const PlayerVideoOpeningCase& c = GetParam();
    setAdvertAnswer("nofill");
    ns::Ref<ns::Object> delegate;
    switch (c.delegateKind) {
    case PlayerVideoDelegateKind::None:
        break;
    case PlayerVideoDelegateKind::Both:
        delegate = ns::alloc<PlayerVideoJournal>();
        break;
    case PlayerVideoDelegateKind::ViewOnly:
        delegate = ns::alloc<PlayerVideoOnlyViewDelegate>();
        break;
    case PlayerVideoDelegateKind::AdOnly:
        delegate = ns::alloc<PlayerVideoOnlyAdDelegate>();
        break;
    }
    const std::string address = clipAddress("film.mp4");
    // Called directly instead of through open, so the presentation's transition has not run. The
    // presented screen and its movie's address are checked straight away.
    auto screen = presentPlayerScreen(*root, c.controlFull, address, c.index, delegate);
    ASSERT_TRUE(screen);
    EXPECT_EQ(root->presentedViewController(), screen);
    EXPECT_EQ(screen->moviePlayer()->contentURL(), address);

    if (c.controlFull) {
        auto viewScreen = std::dynamic_pointer_cast<PlayerVideoViewController>(screen);
        ASSERT_TRUE(viewScreen);
        EXPECT_EQ(viewScreen->playerVideoIndex(), c.index);
        // Per the table, a screen keeps a delegate only if it answers that screen's protocol. The
        // view screen keeps Both and ViewOnly and drops AdOnly and None.
        EXPECT_EQ(viewScreen->delegate() != nullptr, c.delegateSet);
    } else {
        auto adScreen = std::dynamic_pointer_cast<PlayerVideoAdViewController>(screen);
        ASSERT_TRUE(adScreen);
        EXPECT_EQ(adScreen->playerVideoIndex(), c.index);
        EXPECT_EQ(adScreen->delegate() != nullptr, c.delegateSet);
    }
    // The movie was told to prepare: it loads without a play.
    EXPECT_FALSE(screen->moviePlayer()->shouldAutoplay());
    auto& player = *screen->moviePlayer();
    // Any known load state ends the wait.
    ASSERT_TRUE(spinUntil([&] { return player.loadState() != media::kMovieLoadStateUnknown; }, "the movie loads"));
}

// Each class gets four delegate kinds: one answering both protocols, one answering its own, one
// answering the other's, and none. The indexes tried are -1, 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(ClassesAndDelegates, PlayerVideoOpening,
    ::testing::Values(PlayerVideoOpeningCase { true, -1, PlayerVideoDelegateKind::Both, true },
        PlayerVideoOpeningCase { true, 2, PlayerVideoDelegateKind::ViewOnly, true },
        PlayerVideoOpeningCase { true, 0, PlayerVideoDelegateKind::AdOnly, false },
        PlayerVideoOpeningCase { true, 0, PlayerVideoDelegateKind::None, false },
        PlayerVideoOpeningCase { false, -1, PlayerVideoDelegateKind::Both, true },
        PlayerVideoOpeningCase { false, 1, PlayerVideoDelegateKind::AdOnly, true },
        PlayerVideoOpeningCase { false, 0, PlayerVideoDelegateKind::ViewOnly, false },
        PlayerVideoOpeningCase { false, 0, PlayerVideoDelegateKind::None, false }));

class PlayerVideoRotation : public PlayerVideoScreenFixture, public ::testing::WithParamInterface<PlayerClass> {};

TEST_P(PlayerVideoRotation, OffersOnlyTheTwoLandscapeOrientations)
{
    auto screen = open(GetParam(), clipAddress("film.mp4"));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->shouldAutorotate());
    // The whole mask is checked as well as the per-orientation answers below, and the two must
    // agree.
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 24u);
    const std::pair<ui::InterfaceOrientation, bool> answers[] = { { ui::InterfaceOrientation::Portrait, false },
        { ui::InterfaceOrientation::PortraitUpsideDown, false }, { ui::InterfaceOrientation::LandscapeRight, true },
        { ui::InterfaceOrientation::LandscapeLeft, true } };
    // Streaming the orientation's integer names the failing case in the message.
    for (const auto& [orientation, accepted] : answers)
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(orientation), accepted) << int(orientation);
}

INSTANTIATE_TEST_SUITE_P(Classes, PlayerVideoRotation, ::testing::Values(PlayerClass::Interstitial, PlayerClass::FullScreenAdvert),
    [](const ::testing::TestParamInfo<PlayerClass>& info) { return playerClassName(info.param); });

struct PlayerAdvertTimeoutCase {
    ns::Value setting;
    double seconds;
};

void PrintTo(const PlayerAdvertTimeoutCase& c, std::ostream* os)
{
    *os << "setting " << c.setting.description();
}

// Only the settings store is used, so the main-loop fixture suffices without a window or services.
class PlayerVideoAdvertTimeout : public testing_support::MainLoopFixture,
                                 public ::testing::WithParamInterface<PlayerAdvertTimeoutCase> {};

TEST_P(PlayerVideoAdvertTimeout, ReadsAPositiveNumberElseTheDefault)
{
    // Each case's value is written under kTimeoutSetting, including an empty Value for the unset
    // case.
    device::Settings::shared().setValue(PlayerAdvertStep::kTimeoutSetting, GetParam().setting);
    EXPECT_EQ(PlayerAdvertStep::timeoutSeconds(), GetParam().seconds);
}

// A positive integer or real is taken as it is, e.g. 3 gives 3 and 2.5 gives 2.5. An empty value,
// 0, -1.0 and the string "5" all fall back to 8.
INSTANTIATE_TEST_SUITE_P(Settings, PlayerVideoAdvertTimeout,
    ::testing::Values(PlayerAdvertTimeoutCase { ns::Value(), 8 }, PlayerAdvertTimeoutCase { ns::Value(std::int64_t(3)), 3 },
        PlayerAdvertTimeoutCase { ns::Value(2.5), 2.5 }, PlayerAdvertTimeoutCase { ns::Value(std::int64_t(0)), 8 },
        PlayerAdvertTimeoutCase { ns::Value(-1.0), 8 }, PlayerAdvertTimeoutCase { ns::Value("5"), 8 }));

TEST(PlayerVideoAdvertTimeoutDefault, TheBundleSaysEightSeconds)
{
    // Fresh shared instances drop any value earlier tests set, so the setting reads the bundle's
    // own value.
    testing_support::FreshSharedInstances fresh;
    EXPECT_EQ(device::Settings::shared().value(PlayerAdvertStep::kTimeoutSetting), ns::Value(std::int64_t(8)));
}

} // namespace
} // namespace player_testing
