// The web-disk page downloader: the link rule that tells the confirmation page and the package among the
// requests a page makes, and the page screen, the my-videos screen's side of it, its tablet panel and the
// tablet screen against a small page on loopback: a followed package link posts the record once and closes
// the page, the back button leaves without a post.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "device/Settings.h"
#include "downloads/screens/DownloadManagerWebDisk.h"
#include "downloads/screens/DownloadWebViewController.h"
#include "downloads/screens/WebDiskLinkRule.h"
#include "downloads/ui/DownloadWebController.h"
#include "downloads/ui/DownloadWebView.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace downloads_tests {

namespace {

// The two domains the link rule reads from settings. The first site serves confirmation pages and
// packages ending in ".ipa&s=". The second serves packages through addresses ending in
// "mode=download".
constexpr const char* kConfirmationSite = "pan.disk-one.example";
constexpr const char* kDownloadModeSite = "files.disk-two.example";

// Writes both domains to the shared settings before each rule is built. An empty string leaves
// that site unset, which the last three cases use.
void setWebDiskSites(const std::string& confirmationSite, const std::string& downloadModeSite)
{
    device::Settings::shared().setValue(WebDiskLinkRule::kSiteDomainSetting, ns::Value(confirmationSite));
    device::Settings::shared().setValue(WebDiskLinkRule::kDownloadModeSiteDomainSetting, ns::Value(downloadModeSite));
}

// A record whose name and page address tie it to one of the sites. downloadUrl starts as the page
// the web view opens first; a taken package link replaces it.
ns::Ref<AppUpdateInfo> webDiskRecord(const std::string& downloadName, const std::string& page)
{
    auto record = ns::alloc<AppUpdateInfo>()->init();
    record->appId = 7001;
    record->downloadName = downloadName;
    record->downloadUrl = page;
    return record;
}

} // namespace

class WebDiskLinkRuleTest : public testing_support::MainLoopFixture {
};

// Walks addresses that a page might request through the rule, with one record per case. Each case
// checks whether the package is taken, what downloadUrl becomes and what confirmation page is
// recorded.
TEST_F(WebDiskLinkRuleTest, TakesTheConfirmationPageAndThePackageOnlyFromTheSitesOwnHost)
{
    // The confirmation-site name begins with that domain, and the download-mode name begins with
    // its own. The bare name belongs to neither site, so for it the rule falls back to the page's
    // own host.
    const std::string confirmName = std::string(kConfirmationSite) + "/工具箱.ipa";
    const std::string confirmPage = "http://pan.disk-one.example/s/1a2b";
    const std::string modeName = std::string(kDownloadModeSite) + " 工具箱";
    const std::string modePage = "http://files.disk-two.example/f/77";
    const std::string otherName = "工具箱.ipa";
    const std::string otherPage = "http://127.0.0.1:8460/pages/disk.html";
    struct Case {
        const char* what;
        std::string confirmationSite;
        std::string downloadModeSite;
        std::string name;
        std::string page;
        std::string url;
        // Whether the page had finished loading when the address was requested. Before then no
        // package is taken, yet a confirmation page is still recorded, as the first case expects.
        bool finished;
        // Whether takePackageLink accepts the address as the package.
        bool taken;
        std::string confirmationPage; // the record's downloadUrlReal afterwards
    } cases[] = {
        { "a confirmation page, before the page finished", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example/share/confirm", false, false, "http://pan.disk-one.example/share/confirm" },
        { "a confirmation page on a subdomain", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "https://www.pan.disk-one.example/share/confirm", true, false, "https://www.pan.disk-one.example/share/confirm" },
        { "a confirmation page on a host that only ends with the domain's text", kConfirmationSite, kDownloadModeSite,
            confirmName, confirmPage, "http://evilpan.disk-one.example/share/confirm", true, false, "" },
        { "a confirmation page with a line end in it", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example/a\r\nCookie: x/confirm", true, false, "" },
        { "the package, on a subdomain, with a port and in capitals", kConfirmationSite, kDownloadModeSite, confirmName,
            confirmPage, "HTTPS://DL.Pan.Disk-One.example:8443/f/app.ipa&s=102400", true, true, "" },
        { "the package before the page finished", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example/f/app.ipa&s=102400", false, false, "" },
        { "the download-mode ending on the confirmation-page site", kConfirmationSite, kDownloadModeSite, confirmName,
            confirmPage, "http://pan.disk-one.example/f/app?mode=download", true, false, "" },
        { "the package on a host that only ends with the domain's text", kConfirmationSite, kDownloadModeSite, confirmName,
            confirmPage, "http://evilpan.disk-one.example/f/app.ipa&s=102400", true, false, "" },
        { "the domain as a user name", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example@mirror.example/f/app.ipa&s=102400", true, false, "" },
        { "the domain behind a backslash", kConfirmationSite, kDownloadModeSite, confirmName, confirmPage,
            "http://mirror.example\\@pan.disk-one.example/f/app.ipa&s=102400", true, false, "" },
        { "the package on the download-mode site", kConfirmationSite, kDownloadModeSite, modeName, modePage,
            "http://cdn.files.disk-two.example/get?id=77&mode=download", true, true, "" },
        { "the other sites' ending on the download-mode site", kConfirmationSite, kDownloadModeSite, modeName, modePage,
            "http://files.disk-two.example/f/app.ipa&s=102400", true, false, "" },
        { "a confirmation page on the download-mode site", kConfirmationSite, kDownloadModeSite, modeName, modePage,
            "http://files.disk-two.example/share/confirm", true, false, "" },
        { "the package on the page's own host, trimmed", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            " \thttp://127.0.0.1:9000/f/app.ipa&s=102400", true, true, "" },
        { "the download-mode ending on another site", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "http://127.0.0.1:8460/get?mode=download", true, false, "" },
        { "another host than the page's", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "http://mirror.example/f/app.ipa&s=102400", true, false, "" },
        { "a file address", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "file://127.0.0.1/tmp/app.ipa&s=102400", true, false, "" },
        { "a script address", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "javascript://127.0.0.1/%0Aalert('app.ipa&s=102400", true, false, "" },
        { "an ftp address", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "ftp://127.0.0.1/app.ipa&s=102400", true, false, "" },
        { "a confirmation page on another site", kConfirmationSite, kDownloadModeSite, otherName, otherPage,
            "http://127.0.0.1:8460/share/confirm", true, false, "" },
        { "no confirmation-page site set: its record is on another site", "", kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example/share/confirm", true, false, "" },
        { "no confirmation-page site set: the page's host gives the package", "", kDownloadModeSite, confirmName, confirmPage,
            "http://pan.disk-one.example/f/app.ipa&s=102400", true, true, "" },
        { "no download-mode site set: another site's package is still taken", kConfirmationSite, "", otherName, otherPage,
            "http://127.0.0.1:8460/f/app.ipa&s=102400", true, true, "" },
    };
    // Every case rewrites both settings and builds a new record and rule, so no case sees an
    // earlier case's downloadUrl or downloadUrlReal.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        setWebDiskSites(test.confirmationSite, test.downloadModeSite);
        auto record = webDiskRecord(test.name, test.page);
        const WebDiskLinkRule rule(*record);
        EXPECT_EQ(rule.takePackageLink(*record, test.url, test.finished), test.taken);
        // A taken address replaces downloadUrl with the address trimmed of surrounding whitespace;
        // the " \t" case checks the trimming. A refused address leaves the original page in place.
        EXPECT_EQ(record->downloadUrl, test.taken ? std::string(ns::trimWhitespace(test.url)) : test.page);
        // Only the first two cases record a confirmation page, on the confirmation site's own host
        // or a subdomain. Every other case, including the look-alike host and the line-end case,
        // expects downloadUrlReal to stay empty.
        EXPECT_EQ(record->downloadUrlReal, test.confirmationPage);
    }
}

// A small web-disk site on loopback, a window with a navigation stack, and the records the pages post.
class WebDiskPageTest : public testing_support::MainLoopFixture {
protected:
    // Serves a two-step site: the share page links to the confirmation page, and that page links
    // to the package address. The package path itself has no route here.
    WebDiskPageTest()
    {
        auto page = [](const std::string& body) {
            return testing_support::HTTPTestServer::reply("<html><head><title>网盘</title></head><body>" + body + "</body></html>",
                200, { { "Content-Type", "text/html; charset=utf-8" } });
        };
        server.get("/s/share.html", [page](const auto&) { return page("<a href=\"/s/share/confirm\">下载</a>"); });
        // The "&amp;" in the href reads as "&" in the page's link, giving
        // ".../f/app.ipa&s=102400", which is the ending the rule takes as a package.
        server.get("/s/share/confirm", [page](const auto&) { return page("<a href=\"/f/app.ipa&amp;s=102400\">app</a>"); });
        // The pages are pushed onto this stack over root, and closing a page is expected to pop
        // back to root. The window makes the stack visible.
        navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Each kStartDownload notice appends its record to posted. The tests count that vector to
        // prove a record is posted exactly once.
        posts = ns::NotificationCenter::defaultCenter().addObserverForName(notice::kStartDownload, {},
            [this](const ns::Notification& notice) { posted.push_back(notice.object().asObject<AppUpdateInfo>()); });
    }

    // A record of the confirmation-page site, which the loopback server plays here.
    ns::Ref<AppUpdateInfo> siteRecord()
    {
        setWebDiskSites("127.0.0.1", kDownloadModeSite);
        return webDiskRecord("127.0.0.1 工具箱.ipa", server.url("/s/share.html"));
    }
    // Spins until the web view stops loading, and answers false if the spin times out.
    bool loaded(const ns::Ref<ui::WebView>& webView, const std::string& what)
    {
        return spinUntil([&] { return !webView->isLoading(); }, what);
    }
    // Lets the pending animations and transitions end.
    void settle() { advance(DownloadWebViewController::kClosingSeconds + ui::ViewController::kTransitionDuration); }

    testing_support::HTTPTestServer server;
    // Members are initialised in declaration order, so root exists before the constructor body
    // hands it to the navigation controller.
    ns::Ref<ui::ViewController> root = ns::alloc<ui::ViewController>()->init();
    ns::Ref<ui::NavigationController> navigation;
    ns::Ref<ui::Window> window;
    std::vector<ns::Ref<AppUpdateInfo>> posted;
    // Declared last, so it is destroyed before posted and the other members.
    ns::NotificationCenter::Observation posts;
};

TEST_F(WebDiskPageTest, AFollowedPackageLinkPostsTheRecordOnceAndClosesThePage)
{
    auto record = siteRecord();
    auto page = ns::alloc<DownloadWebViewController>()->initWithAppUpdateInfo(record);
    ASSERT_TRUE(page);
    navigation->pushViewController(page, false);
    page->loadRequest(record->downloadUrl);
    // Before the first page finishes loading, the page shows its fixed title, hides the standard
    // back button and animates its indicator.
    EXPECT_EQ(page->title(), DownloadWebViewController::kTitle);
    EXPECT_TRUE(page->navigationItem()->hidesBackButton);
    EXPECT_TRUE(page->indicatorView()->isAnimating());
    ASSERT_TRUE(spinUntil([&] { return page->isPageLoadFinished; }, "the first page"));
    EXPECT_FALSE(page->indicatorView()->isAnimating());

    // Follows the share page's only link. The rule records the confirmation page as
    // downloadUrlReal but posts nothing yet.
    page->webView()->followLink(page->webView()->pageLinks().at(0).url);
    ASSERT_TRUE(loaded(page->webView(), "the confirmation page"));
    EXPECT_EQ(record->downloadUrlReal, server.url("/s/share/confirm"));
    EXPECT_TRUE(posted.empty());

    const std::string package = page->webView()->pageLinks().at(0).url;
    EXPECT_EQ(package, server.url("/f/app.ipa&s=102400"));
    // Following the package link is expected to post the record before returning. It also replaces
    // downloadUrl, sets isDownloadStarted and starts the closing animation with kClosingSeconds.
    page->webView()->followLink(package);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], record);
    EXPECT_EQ(record->downloadUrl, package);
    EXPECT_TRUE(page->isDownloadStarted);
    // The last animation started is expected to be the page's closing animation.
    const auto closing = ui::Animation::history().back();
    EXPECT_EQ(closing.name, DownloadWebViewController::kClosingAnimation);
    EXPECT_EQ(closing.duration, DownloadWebViewController::kClosingSeconds);

    // A second package link while the page closes is neither taken nor posted.
    page->webView()->followLink(server.url("/f/other.ipa&s=102400"));
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(record->downloadUrl, package);

    // The page stays on top while it closes. settle advances time past the closing animation and
    // the pop transition, after which root is on top again.
    EXPECT_EQ(navigation->topViewController(), page);
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(posted.size(), 1u);
}

// The my-videos screen's side pushes the page over the screen; the page's web view reports to the side, which
// posts the record once, closes the page and shows the hint over the screen for a second.
TEST_F(WebDiskPageTest, TheMyVideosScreensSidePostsOnceClosesThePageAndShowsTheHint)
{
    auto record = siteRecord();
    record->appName = "工具箱";
    // The side is built over root and pushes the page itself when asked to show the record.
    auto side = ns::alloc<DownloadManagerWebDisk>()->initWithScreen(root);
    side->onShowDownloadWebView(record);
    const auto page = side->webViewController();
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation->topViewController(), page);
    // The web view reports to the side rather than to the page, so here the side does the taking,
    // the posting and the closing.
    EXPECT_EQ(page->webView()->delegate(), side);
    ASSERT_TRUE(spinUntil([&] { return page->isPageLoadFinished; }, "the first page"));
    EXPECT_FALSE(page->indicatorView()->isAnimating());

    page->webView()->followLink(page->webView()->pageLinks().at(0).url);
    ASSERT_TRUE(loaded(page->webView(), "the confirmation page"));
    page->webView()->followLink(page->webView()->pageLinks().at(0).url);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], record);
    EXPECT_TRUE(page->isDownloadStarted);
    page->webView()->followLink(server.url("/f/other.ipa&s=102400"));
    EXPECT_EQ(posted.size(), 1u);

    // The hint is absent until the page's closing time has passed. It is then added over root's
    // view, and the side lets go of its page.
    const auto hint = side->hintView();
    EXPECT_FALSE(hint->superview());
    advance(DownloadWebViewController::kClosingSeconds);
    ASSERT_TRUE(spinUntil([&] { return hint->superview() == root->view(); }, "the hint"));
    EXPECT_FALSE(side->webViewController());
    // The hint's first subview is the label, which holds the app name followed by a fixed message.
    const auto label = std::dynamic_pointer_cast<ui::Label>(hint->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "工具箱已经添加到下载队列中");
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    // After kHintSeconds the hint is expected to remove itself; the spin gives that removal time
    // to run.
    advance(DownloadManagerWebDisk::kHintSeconds);
    EXPECT_TRUE(spinUntil([&] { return !hint->superview(); }, "the hint taken away"));
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(WebDiskPageTest, TheBackButtonLeavesWithoutAPost)
{
    auto record = siteRecord();
    auto page = ns::alloc<DownloadWebViewController>()->initWithAppUpdateInfo(record);
    navigation->pushViewController(page, false);
    page->loadRequest(record->downloadUrl);
    ASSERT_TRUE(spinUntil([&] { return page->isPageLoadFinished; }, "the first page"));

    // The standard back button is hidden, so the page's own left bar item is the way back. Tapping
    // it pops the page with no post and leaves downloadUrl at the share page.
    page->navigationItem()->leftBarButtonItem()->tap();
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(record->downloadUrl, server.url("/s/share.html"));
}

TEST_F(WebDiskPageTest, ThePanelPostsOnceAndPopsItsScreen)
{
    auto record = siteRecord();
    auto screen = ns::alloc<DownloadWebController>()->initWithObject(record);
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    // loadWebView answers the panel, which opens the record's page on its own web view.
    auto panel = screen->loadWebView();
    ASSERT_TRUE(spinUntil([&] { return panel->isWebViewFinishLoad; }, "the panel's first page"));
    EXPECT_FALSE(panel->indicatorView()->isAnimating());

    const std::string package = server.url("/f/app.ipa&s=102400");
    // The panel gets the package address directly, without passing through the confirmation page.
    // It is expected to post and to pop its screen at once, since root is on top before any
    // settle.
    panel->myWebView()->followLink(package);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], record);
    EXPECT_EQ(record->downloadUrl, package);
    EXPECT_EQ(navigation->topViewController(), root);

    // The panel outlives its screen's pop for a moment: another package link changes nothing.
    panel->myWebView()->followLink(server.url("/f/other.ipa&s=102400"));
    settle();
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(record->downloadUrl, package);

    // The back button of another panel pops its screen with no post.
    auto other = ns::alloc<DownloadWebController>()->initWithObject(siteRecord());
    navigation->pushViewController(other, false);
    // Sends the back button's touch-up action as a tap would.
    other->loadWebView()->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(posted.size(), 1u);
}

// The tablet screen allows only the two landscape orientations. Both the per-orientation check and
// the orientation mask are tested.
TEST_F(WebDiskPageTest, TheTabletScreenTurnsOnlyToLandscape)
{
    auto screen = ns::alloc<DownloadWebController>()->initWithObject(siteRecord());
    ASSERT_TRUE(screen);
    const struct {
        ui::InterfaceOrientation orientation;
        bool turns;
    } cases[] = {
        { ui::InterfaceOrientation::Portrait, false },
        { ui::InterfaceOrientation::PortraitUpsideDown, false },
        { ui::InterfaceOrientation::LandscapeRight, true },
        { ui::InterfaceOrientation::LandscapeLeft, true },
    };
    for (const auto& test : cases) {
        // The orientation's integer value labels each failure, since the enum has no printer here.
        SCOPED_TRACE(static_cast<int>(test.orientation));
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(test.orientation), test.turns);
    }
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::Landscape);
}

} // namespace downloads_tests
