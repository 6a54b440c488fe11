// The catch-all web page: it loads its address, goes back on a right swipe only, and hides the tab buttons
// while it is shown, its toolbar taking their place at the bottom of the screen.

#include "ShellFixture.h"

#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "shell/RouteTable.h"
#include "shell/TabBarController.h"
#include "shell/WebViewController.h"
#include "support/HTTPTestServer.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/NavigationController.h"
#include "uikit/Toolbar.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace {

class WebPageTest : public shell_tests::ShellFixture {
protected:
    WebPageTest()
    {
        m_server.get("/page.html", [](const testing_support::HTTPTestServer::Request&) {
            // The title is the string the first test waits for, so it must match exactly.
            auto reply = testing_support::HTTPTestServer::reply("<html><head><title>帮助中心</title></head><body><p>欢迎</p></body></html>");
            // Declares UTF-8 so the non-ASCII title decodes to the same string the test compares.
            reply.contentType = "text/html; charset=utf-8";
            return reply;
        });
        auto& navigator = fw::Navigator::navigator();
        auto window = ns::alloc<ui::Window>();
        window->initWithFrame(ui::Rect(0, 0, 320, 480));
        navigator.setWindow(window);
        RouteTable::registerRoutes(navigator.URLMap());
        navigator.openURLAction(fw::URLAction::actionWithURLPath("tt://tabBar"));
        m_tabBar = TabBarController::lookUp();
    }

    ns::Ref<WebViewController> openPage()
    {
        // The cast yields null if the route gave some other controller. The wait lambda checks
        // page first for that reason, and the callers ASSERT on it.
        auto page = std::dynamic_pointer_cast<WebViewController>(
            fw::Navigator::navigator().openURLAction(fw::URLAction::actionWithURLPath(m_server.url("/page.html"))));
        spinUntil([&] { return page && page->isAppeared(); }, "the page to appear");
        return page;
    }

    // The buttons sit at y 411 when shown and at 460 when slid off, so any y below 460 counts as
    // shown.
    bool tabButtonsShown() const { return m_tabBar->itembutton_1->frame().y() < 460; }

    testing_support::HTTPTestServer m_server;
    ns::Ref<TabBarController> m_tabBar;
};

TEST_F(WebPageTest, LoadsItsPageAndHidesTheTabButtonsWhileShown)
{
    ASSERT_TRUE(tabButtonsShown());
    auto page = openPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(tabButtonsShown());
    // Waits for loading to finish and the title to arrive together, since either alone can be true
    // first.
    spinUntil([&] { return !page->webView()->isLoading() && page->webView()->pageTitle() == "帮助中心"; }, "the page title");

    page->reply();
    // The pop runs over an animation, so the clock is moved past it before waiting for the page to
    // leave.
    advance(1); // the pop's animation
    spinUntil([&] { return !page->isAppeared(); }, "the page to leave");
    EXPECT_TRUE(tabButtonsShown());
}

TEST_F(WebPageTest, TheToolbarSitsAtTheBottomOfTheScreenInPlaceOfTheTabButtons)
{
    auto page = openPage();
    ASSERT_TRUE(page);
    auto window = fw::Navigator::navigator().window();
    auto toolbar = page->toolbar();
    // Both rects are converted to window coordinates. The toolbar's bottom must meet the window's
    // bottom, and the web view must end exactly where the toolbar starts, with no gap where the
    // tab buttons were.
    const ui::Rect bar = toolbar->convertRectToView(toolbar->bounds(), window);
    EXPECT_EQ(bar.maxY(), window->bounds().maxY());
    const ui::Rect web = page->webView()->convertRectToView(page->webView()->bounds(), window);
    EXPECT_EQ(web.maxY(), bar.minY());
}

TEST_F(WebPageTest, OnlyARightSwipeGoesBack)
{
    auto page = openPage();
    ASSERT_TRUE(page);
    auto navigation = page->navigationController();
    ASSERT_TRUE(navigation);
    auto window = fw::Navigator::navigator().window();

    // A right-to-left swipe is checked at once: it must leave the page on top.
    ui::EventDispatch::swipe(window, { 250, 200 }, { 50, 200 });
    EXPECT_EQ(navigation->topViewController(), page);

    ui::EventDispatch::swipe(window, { 50, 200 }, { 250, 200 });
    // The pop runs through the main loop, so the test waits for it rather than checking at once.
    spinUntil([&] { return navigation->topViewController() != page; }, "the page to be popped");
}

} // namespace
