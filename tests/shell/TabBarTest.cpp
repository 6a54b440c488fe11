// The root screen's five tab buttons: the fifth tab by the online parameter, selection, sliding off and back,
// and its one orientation.

#include "ShellFixture.h"

#include "framework/Navigator.h"
#include "shell/RouteTable.h"
#include "shell/TabBarController.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/TabBar.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace {

// Tests the root screen's tab controller, both its static route list and its loaded view. tabURLs
// builds five route strings, and the cases pin which optional flag values swap the fifth one. The
// fixture sets up a 320x480 window on the shared navigator, registers the routes, looks up the
// controller and asks for its view. Each later test reads the five item buttons through buttons().
// They cover frames, tags, selection, sliding off and back, orientation, and rebuilding after an
// unload.
struct PlayerTabCase {
    std::optional<std::string> value;
    const char* fifthTab;
};

TEST(TabURLsTest, TheFifthTabFollowsPlayerTab)
{
    // Only an exact "yes" in any letter case picks the download view. A trailing space, "1", an
    // empty string and an absent value all fall back to the history view.
    const PlayerTabCase cases[] = {
        { "yes", "tt://playerDownloadView/1" },
        { "YES", "tt://playerDownloadView/1" },
        { "Yes", "tt://playerDownloadView/1" },
        { "yes ", "tt://historyView" },
        { "1", "tt://historyView" },
        { "", "tt://historyView" },
        { std::nullopt, "tt://historyView" },
    };
    for (const PlayerTabCase& tab : cases) {
        // Labels any failure in this iteration with the value under test, or with "(absent)" for
        // nullopt.
        SCOPED_TRACE(tab.value.value_or("(absent)"));
        auto urls = TabBarController::tabURLs(tab.value);
        // ASSERT ends the whole test on a wrong count, so the index reads below never run past the
        // end.
        ASSERT_EQ(urls.size(), 5u);
        // Index n holds appProductView/n+1, so 0 maps to 1 and 3 maps to 4; the two middle entries
        // are not pinned here.
        EXPECT_EQ(urls[0], "tt://appProductView/1");
        EXPECT_EQ(urls[3], "tt://appProductView/4");
        EXPECT_EQ(urls[4], tab.fifthTab);
    }
}

class TabBarTest : public shell_tests::ShellFixture {
protected:
    // The window must be set and the routes registered before lookUp; view() is called only to
    // make the controller load its view, and the tests then expect the five buttons to exist.
    TabBarTest()
    {
        auto& navigator = fw::Navigator::navigator();
        auto window = ns::alloc<ui::Window>();
        window->initWithFrame(ui::Rect(0, 0, 320, 480));
        navigator.setWindow(window);
        RouteTable::registerRoutes(navigator.URLMap());
        m_tabBar = TabBarController::lookUp();
        m_tabBar->view();
    }

    // Builds a fresh vector on each call, so after a reload it holds the current button members
    // rather than stale ones.
    std::vector<ns::Ref<ui::Button>> buttons() const
    {
        return { m_tabBar->itembutton_1, m_tabBar->itembutton_2, m_tabBar->itembutton_3, m_tabBar->itembutton_4, m_tabBar->itembutton_5 };
    }

    ns::Ref<TabBarController> m_tabBar;
};

TEST_F(TabBarTest, FiveButtonsOverAHiddenBarWithTheFirstTabSelected)
{
    EXPECT_TRUE(m_tabBar->tabBar()->isHidden());
    EXPECT_EQ(m_tabBar->viewControllers().size(), 5u);
    auto all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(all[i]);
        EXPECT_EQ(all[i]->tag, static_cast<std::int64_t>(i));
        // The buttons are 64 wide and sit side by side with their bottom edge at 460. For i = 2
        // that gives x = 128 and y = 460 - 49 = 411.
        EXPECT_EQ(all[i]->frame(), ui::Rect(64.0 * double(i), 460 - 49, 64, 49));
        EXPECT_EQ(all[i]->isSelected(), i == 0);
        EXPECT_TRUE(all[i]->imageForState(ui::ControlStates::Normal));
    }
    // Only the fifth button's selected image is checked by name.
    EXPECT_EQ(all[4]->imageForState(ui::ControlStates::Selected)->name(), "tabbar_download_press.png");
    EXPECT_EQ(m_tabBar->selectedIndex(), 0u);
}

TEST_F(TabBarTest, SelectingATabSelectsExactlyItsButton)
{
    // Simulates a tap on the button tagged 2, the third tab.
    buttons()[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    for (const auto& button : buttons())
        EXPECT_EQ(button->isSelected(), button->tag == 2);
    EXPECT_EQ(m_tabBar->selectedIndex(), 2u);
}

TEST_F(TabBarTest, HidingAndShowingReturnsEveryButtonToItsFrame)
{
    std::vector<ui::Rect> before;
    for (const auto& button : buttons())
        before.push_back(button->frame());
    // Sliding off moves every button down to y 460, the edge they otherwise sit above.
    m_tabBar->showTabBar(false);
    for (const auto& button : buttons())
        EXPECT_EQ(button->frame().y(), 460);
    // The controller's own tab bar stays hidden in both states; only the custom buttons move.
    EXPECT_TRUE(m_tabBar->tabBar()->isHidden());
    m_tabBar->showTabBar(true);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(buttons()[i]->frame(), before[i]);
    EXPECT_TRUE(m_tabBar->tabBar()->isHidden());
}

TEST_F(TabBarTest, TurnsToPortraitOnly)
{
    EXPECT_FALSE(m_tabBar->shouldAutorotate());
    EXPECT_EQ(m_tabBar->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Portrait);
    EXPECT_TRUE(m_tabBar->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(m_tabBar->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
}

TEST_F(TabBarTest, AViewUnloadForgetsTheButtonsAndAReloadMakesThemAgain)
{
    m_tabBar->viewDidUnload();
    EXPECT_FALSE(m_tabBar->itembutton_3);
    m_tabBar->setTabBarItem();
    EXPECT_TRUE(m_tabBar->itembutton_3);
}

} // namespace
