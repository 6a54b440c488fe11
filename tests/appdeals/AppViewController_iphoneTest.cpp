// The app-list screen: the category notice sets the title and the kind, and loads the page.

#include "support/MainLoopFixture.h"

#include "appdeals/AppViewController_iphone.h"
#include "appdeals/AppView_iphone.h"
#include "appdeals/DataTableView.h"
#include "catalogue/TopBarButton_iphone.h"
#include "core/UIButtonTheme.h"
#include "device/Settings.h"
#include "foundation/NotificationCenter.h"
#include "localservices/LocalServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AppViewController_iphoneTest : public testing_support::MainLoopFixture {
protected:
    // The local services start before the screen is built and their address is stored as
    // ServicesBase, so the screen's page requests reach them.
    void SetUp() override
    {
        MainLoopFixture::SetUp();
        ASSERT_TRUE(m_services.start());
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
        screen = ns::alloc<AppViewController_iphone>();
        screen->initWithFrame(ui::Rect(0, 0, 320, 480));
    }

    void TearDown() override
    {
        screen = nullptr;
        m_services.stop();
        MainLoopFixture::TearDown();
    }

    void post(const std::string& text)
    {
        // Sends the text as the notice's value; the screen splits it into fields at each ##.
        ns::NotificationCenter::defaultCenter().postNotificationName("Notification_CategoryChanged", ns::Value(text));
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
    ns::Ref<AppViewController_iphone> screen;
};

TEST_F(AppViewController_iphoneTest, LaysOutThePageUnderTheBar)
{
    // The page sits under a 44-high bar, leaving 480 - 44 = 436; the 140-wide title button is
    // centred at (320 - 140) / 2 = 90.
    EXPECT_EQ(screen->appview->frame(), ui::Rect(0, 44, 320, 436));
    EXPECT_EQ(screen->topButton->frame(), ui::Rect(90, 0, 140, 44));
    EXPECT_FALSE(screen->btn_Search->isHidden());
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::PortraitUpsideDown));
}

TEST_F(AppViewController_iphoneTest, FieldThreeChoosesAppsOrGames)
{
    const struct {
        const char* text;
        bool app;
    } cases[] = {
        { "12##Tools##工具##0##0", true },
        { "12##Tools##工具##1##0", false },
        { "12##Tools##工具##类型##0", true },
    };
    // Field one gives the category id and field two the title; field three is 1 for games, and any
    // other text, 0 or a non-numeric word, counts as an app.
    for (const auto& c : cases) {
        post(c.text);
        EXPECT_EQ(screen->appview->categoryId, 12) << c.text;
        EXPECT_EQ(screen->appview->isApp, c.app) << c.text;
        EXPECT_EQ(screen->topButton->button()->currentTitle().value_or(""), "Tools") << c.text;
    }
}

TEST_F(AppViewController_iphoneTest, ANoticeLoadsThePageAndAShortTextIsIgnored)
{
    // With fewer than five fields the notice is ignored and no request starts.
    post("12##Tools");
    EXPECT_FALSE(screen->appview->appList->currentRequest());

    post("12##Tools##工具##0##0");
    // A full notice loads page zero, whose 30 records come from the local services.
    ASSERT_TRUE(spinUntil([&] { return screen->appview->appList->datasource.size() == 30; }, "the first page"));
}

} // namespace
