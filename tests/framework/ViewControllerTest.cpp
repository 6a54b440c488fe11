// The framework's base screen: the bar and status bar looks it applies when it appears, and its
// appearance flags.

#include "NavigatorFixture.h"
#include "framework/OpenURL.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// Records the appearance flags as each appearance message arrives.
class LookScreen : public RoutedScreen {
public:
    void viewWillAppear(bool animated) override
    {
        RoutedScreen::viewWillAppear(animated);
        seen.push_back({ isViewAppearing(), hasViewAppeared() });
    }
    void viewDidAppear(bool animated) override
    {
        RoutedScreen::viewDidAppear(animated);
        seen.push_back({ isViewAppearing(), hasViewAppeared() });
    }
    std::vector<std::pair<bool, bool>> seen;
};

using ViewControllerTest = NavigatorFixture;

TEST_F(ViewControllerTest, AScreenAppliesItsLooksWhenItAppearsAndLeavesOthersAlone)
{
    map().from("tt://plain", ns::Class::of<LookScreen>());
    map().fromShared("tt://dark", ns::Class::of<LookScreen>());
    auto dark = std::dynamic_pointer_cast<LookScreen>(navigator().viewControllerForURL("tt://dark"));
    ASSERT_TRUE(dark);
    dark->navigationBarStyle = ui::BarStyle::Black;
    dark->navigationBarTintColor = ui::Color(0.7, 0.06, 0.1, 1);
    dark->statusBarStyle = ui::StatusBarStyle::LightContent;

    auto plain = std::dynamic_pointer_cast<LookScreen>(fw::OpenURL("tt://plain"));
    ASSERT_TRUE(plain);
    auto bar = plain->navigationController()->navigationBar();
    EXPECT_EQ(bar->barStyle, ui::BarStyle::Default);
    EXPECT_FALSE(bar->tintColor);

    // An animated push: the did-messages come after the transition's time on the clock.
    fw::OpenURL("tt://dark");
    EXPECT_FALSE(dark->isAppeared());
    advance(ui::ViewController::kTransitionDuration);
    ASSERT_TRUE(dark->isAppeared());
    EXPECT_EQ(bar->barStyle, ui::BarStyle::Black);
    EXPECT_EQ(bar->tintColor, ui::Color(0.7, 0.06, 0.1, 1));
    EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle, ui::StatusBarStyle::LightContent);

    // A screen with no looks of its own keeps what the bar has.
    plain->navigationController()->popViewControllerAnimated(false);
    EXPECT_EQ(bar->barStyle, ui::BarStyle::Black);

    EXPECT_EQ(dark->seen, (std::vector<std::pair<bool, bool>> { { true, false }, { false, true } }));
}

} // namespace
} // namespace framework_tests
