// The web-page screen against a loopback server: pages load through the catch-all route, the toolbar
// and the loading indicator follow the web view, and links the app or the system handles never load in
// the page.

#include "NavigatorFixture.h"
#include "framework/OpenURL.h"
#include "framework/WebController.h"
#include "support/HTTPTestServer.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Toolbar.h"
#include "uikit/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace framework_tests {
namespace {

// The catch-all route's screen, as the app derives it.
class PageWebScreen : public fw::WebController {};

using testing_support::HTTPTestServer;

class WebControllerTest : public NavigatorFixture {
protected:
    WebControllerTest()
    {
        map().from("*", ns::Class::of<PageWebScreen>());
        map().from("tt://favoriteView", ns::Class::of<RoutedScreen>());
        auto page = [](const std::string& title, const std::string& body) {
            return HTTPTestServer::reply("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>", 200,
                { { "Content-Type", "text/html; charset=utf-8" } });
        };
        server.get("/one.html", [page](const auto&) { return page("One", "<a href=\"/two.html\">two</a>"); });
        server.get("/two.html", [page](const auto&) { return page("Two", "second"); });
        // Streams only the opening of a page, so the web view keeps loading for as long as the
        // predicate holds the sink.
        server.get("/held.html", [this](const auto&) {
            HTTPTestServer::Reply reply;
            reply.contentType = "text/html";
            reply.stream = [this](HTTPTestServer::StreamSink& sink) {
                sink.write("<html><head><title>Held</title>");
                // holdWhile keeps the sink open while the lambda returns true, that is, until
                // release becomes true.
                server.holdWhile(sink, [this] { return !release.load(); });
            };
            return reply;
        });
    }
    // The destructor body runs before the members are destroyed, so a held reply is let go before
    // the server goes away.
    ~WebControllerTest() override { release = true; }

    // Opens a server address through the app's URL routing. It records a failure if the screen is
    // not a WebController, and returns null in that case.
    ns::Ref<fw::WebController> openPage(const std::string& path)
    {
        auto screen = std::dynamic_pointer_cast<fw::WebController>(fw::OpenURL(server.url(path)));
        EXPECT_TRUE(screen);
        return screen;
    }
    // Runs the main loop until the web view stops loading. It returns false if spinUntil gives up,
    // and what names the wait in the failure message.
    bool loaded(const ns::Ref<fw::WebController>& screen, const std::string& what)
    {
        return spinUntil([&] { return !screen->webView()->isLoading(); }, what);
    }
    // Compares the item Refs with ==, so it asks whether this same item object sits in the
    // toolbar.
    static bool inToolbar(const ns::Ref<fw::WebController>& screen, const ns::Ref<ui::BarButtonItem>& item)
    {
        const auto& items = screen->toolbar()->items();
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // Requires all three conditions: a right bar item exists, that item wraps the screen's
    // activity indicator, and the indicator is animating.
    static bool indicatorShown(const ns::Ref<fw::WebController>& screen)
    {
        return screen->navigationItem()->rightBarButtonItem()
            && screen->navigationItem()->rightBarButtonItem()->customView == screen->activityIndicator()
            && screen->activityIndicator()->isAnimating();
    }

    HTTPTestServer server;
    // Atomic because the server's stream predicate reads it while the fixture writes it.
    std::atomic<bool> release { false };
};

// Right after opening, before the first page ends, the toolbar shows stop and the indicator holds
// the right bar slot. After the load they swap back and the right slot is empty.
TEST_F(WebControllerTest, PagesLoadWithTitleAndTheToolbarFollowsTheHistory)
{
    auto screen = openPage("/one.html");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(std::dynamic_pointer_cast<PageWebScreen>(screen));
    EXPECT_EQ(screen->URL(), server.url("/one.html"));
    // While the page loads: stop in place of refresh, the indicator on the right of the bar.
    EXPECT_TRUE(inToolbar(screen, screen->stopButton()));
    EXPECT_FALSE(inToolbar(screen, screen->refreshButton()));
    EXPECT_TRUE(indicatorShown(screen));

    ASSERT_TRUE(loaded(screen, "the first page"));
    EXPECT_EQ(screen->title(), "One");
    EXPECT_TRUE(inToolbar(screen, screen->refreshButton()));
    EXPECT_FALSE(inToolbar(screen, screen->stopButton()));
    EXPECT_FALSE(indicatorShown(screen));
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());

    // Each step gives the title it should end on and whether back and forward are enabled once
    // loading stops.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* title;
        bool back;
        bool forward;
    };
    // History trace: the link makes One, Two with back enabled; back returns to One with only
    // forward enabled; forward returns to Two; refresh stays on Two.
    const Step steps[] = {
        { "follow the link", [&] { screen->webView()->followLink("/two.html"); }, "Two", true, false },
        { "back", [&] { screen->backButton()->tap(); }, "One", false, true },
        { "forward", [&] { screen->forwardButton()->tap(); }, "Two", true, false },
        { "refresh", [&] { screen->refreshButton()->tap(); }, "Two", true, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(loaded(screen, step.what));
        EXPECT_EQ(screen->title(), step.title);
        EXPECT_EQ(screen->backButton()->enabled, step.back);
        EXPECT_EQ(screen->forwardButton()->enabled, step.forward);
    }
    // Three fetches of /two.html: the link, forward and refresh each reach the server.
    EXPECT_EQ(server.requestCount("/two.html"), 3u);

    // The action item hands the page to the phone.
    screen->actionButton()->tap();
    // The action item passes the current page address to the application and nothing else, so
    // openedURLs holds exactly that one address.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), std::vector<std::string> { server.url("/two.html") });
}

// The screen is made through the navigator and not pushed. Its own right bar item must come back
// once a stopped load takes the indicator away.
TEST_F(WebControllerTest, StopEndsTheLoadAndPutsBackTheScreensOwnBarItem)
{
    auto screen = std::dynamic_pointer_cast<fw::WebController>(navigator().viewControllerForURL(server.url("/two.html")));
    ASSERT_TRUE(screen);
    auto own = ns::alloc<ui::BarButtonItem>()->initWithTitle("own", ui::BarButtonItemStyle::Plain, {});
    screen->navigationItem()->setRightBarButtonItem(own);
    screen->openURL(server.url("/held.html"));
    EXPECT_TRUE(indicatorShown(screen));
    // Waits until the server holds the request, so stop interrupts a load that is really in
    // progress.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/held.html") == 1; }, "the held request"));

    screen->stopButton()->tap();
    EXPECT_FALSE(screen->webView()->isLoading());
    EXPECT_TRUE(inToolbar(screen, screen->refreshButton()));
    EXPECT_FALSE(indicatorShown(screen));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), own);
}

TEST_F(WebControllerTest, LinksForTheSystemOrTheAppLeaveThePageWhereItIs)
{
    auto screen = openPage("/one.html");
    ASSERT_TRUE(screen && loaded(screen, "the first page"));
    const auto root = std::dynamic_pointer_cast<ui::NavigationController>(navigator().rootViewController());
    ASSERT_TRUE(root);

    screen->webView()->followLink("mailto:someone@example.com");
    EXPECT_FALSE(screen->webView()->isLoading());
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), std::vector<std::string> { "mailto:someone@example.com" });

    screen->webView()->followLink("tt://favoriteView");
    EXPECT_FALSE(screen->webView()->isLoading());
    // The routed link pushes its screen onto the root navigation controller.
    EXPECT_TRUE(std::dynamic_pointer_cast<RoutedScreen>(root->topViewController()));
    EXPECT_EQ(screen->URL(), server.url("/one.html"));
    EXPECT_EQ(screen->title(), "One");
}

} // namespace
} // namespace framework_tests
