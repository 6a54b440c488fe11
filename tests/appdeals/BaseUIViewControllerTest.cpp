// The widget kit's base screen: its bar, title and hidden buttons, the theme it follows by notification,
// and what its buttons do.

#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"

#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "core/UIThemeTextViews.h"
#include "foundation/NoticeName.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/NavigationController.h"
#include "uikit/PNGWriter.h"
#include "widgets/BaseUIViewController.h"

#include <gtest/gtest.h>

#include <string>

namespace base_ui_view_controller_test {

// The text colour that the day theme, code 1, gives the title and the back button.
const ui::Color kDarkGrey = ui::Color::fromRGB255(82, 82, 82);

// Each test gets a fresh 320 × 460 screen, which takes its theme from ConfigCfgManager's current
// theme.
class BaseUIViewControllerTest : public testing_support::MainLoopFixture {
protected:
    BaseUIViewControllerTest()
    {
        screen = ns::alloc<BaseUIViewController>();
        screen->initWithFrame(ui::Rect(0, 0, 320, 460));
    }

    // Installs a new theme with the given code as the config's current theme; screens pick it up
    // when the change-theme notice is posted.
    static void useTheme(std::int32_t code)
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = code;
        ConfigCfgManager::singleton().currentTheme = theme;
    }

    ns::Ref<BaseUIViewController> screen;
};

// The screen's view is a themed image view filling the frame, with a 44-high bar across the top.
// The title is centred at x 80 with width 160, leaving 80 on either side of the 320 width, and
// both buttons start hidden. Only portrait is allowed.
TEST_F(BaseUIViewControllerTest, TheBarHoldsACentredTitleAndHiddenButtons)
{
    ASSERT_TRUE(std::dynamic_pointer_cast<UIImageViewTheme>(screen->view()));
    EXPECT_EQ(screen->view()->frame(), ui::Rect(0, 0, 320, 460));
    EXPECT_EQ(screen->NavigationBar->superview(), screen->view());
    EXPECT_EQ(screen->NavigationBar->frame(), ui::Rect(0, 0, 320, 44));

    EXPECT_EQ(screen->titleLabel->superview(), screen->NavigationBar);
    EXPECT_EQ(screen->titleLabel->frame(), ui::Rect(80, 0, 160, 44));
    EXPECT_EQ(screen->titleLabel->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(screen->titleLabel->font()->fontName(), "Arial-BoldMT");
    EXPECT_EQ(screen->titleLabel->font()->pointSize(), 20);

    EXPECT_EQ(screen->btn_Back->frame(), ui::Rect(8, 5, 50, 30));
    EXPECT_EQ(screen->btn_Back->titleForState(ui::ControlStates::Normal), std::optional<std::string>("返回"));
    EXPECT_EQ(screen->btn_Back->titleEdgeInsets(), (ui::EdgeInsets { 0, 8, 0, 0 }));
    EXPECT_TRUE(screen->btn_Back->isHidden());
    // An x of 276 puts the 44-wide search button flush with the right edge at 320.
    EXPECT_EQ(screen->btn_Search->frame(), ui::Rect(276, 0, 44, 44));
    EXPECT_EQ(screen->btn_Search->imageEdgeInsets(), (ui::EdgeInsets { 14, 7, 11, 18 }));
    EXPECT_TRUE(screen->btn_Search->isHidden());

    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    for (auto turned : { ui::InterfaceOrientation::PortraitUpsideDown, ui::InterfaceOrientation::LandscapeLeft,
             ui::InterfaceOrientation::LandscapeRight })
        EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(turned));
}

TEST_F(BaseUIViewControllerTest, TheThemeNotificationAppliesTheCurrentTheme)
{
    // The bundle supplies the day and night bar and search images as 1 × 1 PNGs that the theme
    // code finds by name; the day back image serves the background check after the loop.
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.base") } });
    const ns::Data png = ui::PNGWriter::opaque(1, 1, 0, 0, 0);
    for (const char* name : { "iphone_day_top", "iphone_night_top", "iphone_day_back", "iphone_day_search", "iphone_night_search" })
        bundle.addFile(std::string(name) + ".png", std::string(png.begin(), png.end()));

    // Code 1 gives the day images and dark grey text, and code 0 gets the same night images and
    // white text as code 2.
    const struct {
        std::int32_t theme;
        ui::Color text;
        const char* bar;
        const char* search;
    } cases[] = {
        { 1, kDarkGrey, "iphone_day_top", "iphone_day_search" },
        { 2, ui::Color::whiteColor(), "iphone_night_top", "iphone_night_search" },
        { 0, ui::Color::whiteColor(), "iphone_night_top", "iphone_night_search" },
    };
    for (const auto& c : cases) {
        useTheme(c.theme);
        ns::postNotice(BaseUIViewController::kChangeThemeNotification);
        SCOPED_TRACE(c.theme);
        EXPECT_EQ(screen->titleLabel->textColor(), c.text);
        EXPECT_EQ(screen->btn_Back->titleColorForState(ui::ControlStates::Normal), c.text);
        ASSERT_TRUE(screen->NavigationBar->image());
        // The loaded image's name need only contain the bundle file name.
        EXPECT_NE(screen->NavigationBar->image()->name().find(c.bar), std::string::npos);
        const auto search = screen->btn_Search->imageForState(ui::ControlStates::Normal);
        ASSERT_TRUE(search);
        EXPECT_NE(search->name().find(c.search), std::string::npos);
    }
    useTheme(1);
    ns::postNotice(BaseUIViewController::kChangeThemeNotification);
    // Under the day theme the back button also gets a background image.
    EXPECT_TRUE(screen->btn_Back->backgroundImageForState(ui::ControlStates::Normal));

    // A screen that has gone is no longer told.
    screen.reset();
    // Posting after the screen is released must not reach it; this step passes as long as nothing
    // crashes.
    ns::postNotice(BaseUIViewController::kChangeThemeNotification);
}

// The screen is pushed onto a navigation stack above a plain root. A search tap leaves it on top,
// and a back tap pops it, leaving the root on top.
TEST_F(BaseUIViewControllerTest, BackPopsTheScreenAndSearchDoesNothing)
{
    auto root = ns::alloc<ui::ViewController>()->init();
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
    navigation->pushViewController(screen, false);

    screen->btn_Search->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(navigation->topViewController(), screen);

    screen->btn_Back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(navigation->topViewController(), root);
}

} // namespace base_ui_view_controller_test
