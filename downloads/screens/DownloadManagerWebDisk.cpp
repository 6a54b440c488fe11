/*
 * Drives the web-disk page from the screen's side. onShowDownloadWebView makes the page reporting
 * to this object, clears its two flags, stores page, record and a fresh link rule, pushes the page
 * and starts loading. Each request the page's web view asks about goes through the link rule with
 * those flags. When the rule starts a download, the closing animation runs. Its stop clears the
 * page, pops it when it is still on top, and shows the hint, whose removal is posted to the main
 * run loop 1 s later.
 */
#include "downloads/screens/DownloadManagerWebDisk.h"

#include "downloads/screens/DownloadRowViews.h"
#include "downloads/screens/DownloadWebViewController.h"
#include "downloads/screens/WebDiskLinkRule.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Animation.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

#include <utility>

DownloadManagerWebDisk::DownloadManagerWebDisk() = default;

DownloadManagerWebDisk::~DownloadManagerWebDisk() = default;

ns::Ref<DownloadManagerWebDisk> DownloadManagerWebDisk::initWithScreen(const ns::Ref<ui::ViewController>& screen)
{
    m_screen = screen;
    // A fixed strip 320 points wide at y 414 of the screen's view, with the label centred across
    // it.
    m_hintView = makeDownloadDecoration(ui::Rect(0, 414, 320, 20), ui::Image::imageNamed("hint_bg.png"));
    m_hintAppName = makeDownloadLabel(ui::Rect(0, 0, 320, 20), "Arial-BoldMT", 10, ui::Color::blackColor(), ui::TextAlignment::Center);
    m_hintView->addSubview(m_hintAppName);
    return self<DownloadManagerWebDisk>();
}

void DownloadManagerWebDisk::onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (!item)
        return;
    // A page that fails to initialise leaves the previous page, record and rule as they were.
    auto page = ns::alloc<DownloadWebViewController>()->initWithAppUpdateInfo(item, self<DownloadManagerWebDisk>());
    if (!page)
        return;
    page->isPageLoadFinished = false;
    page->isDownloadStarted = false;
    m_webViewController = page;
    m_downloadWebAppUpdateInfo = item;
    // Each item gets its own rule, replacing the one for the previous page.
    m_linkRule = std::make_unique<WebDiskLinkRule>(*item);
    // With the screen gone or no navigation controller the page is not pushed, but it is still
    // kept and loaded.
    const auto screen = m_screen.lock();
    if (const auto navigation = screen ? screen->navigationController() : nullptr)
        navigation->pushViewController(page, true);
    page->loadRequest(item->downloadUrl);
}

void DownloadManagerWebDisk::webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView)
{
    ns::checkMainThread();
    // Reports from any web view but the stored page's are ignored, including those that arrive
    // after the page was cleared at animation stop.
    if (!m_webViewController || m_webViewController->webView() != webView)
        return;
    m_webViewController->isPageLoadFinished = true;
    m_webViewController->stopAnimating();
}

bool DownloadManagerWebDisk::shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
    ui::WebViewNavigationType)
{
    ns::checkMainThread();
    const auto& page = m_webViewController;
    // Every load is allowed; the rule only decides, from the page's two flags, whether this
    // request starts the download.
    if (!page || page->webView() != webView || !m_linkRule)
        return true;
    if (m_linkRule->startDownloadIfPackage(m_downloadWebAppUpdateInfo, url, page->isPageLoadFinished, page->isDownloadStarted))
        downloadAnimation();
    return true;
}

void DownloadManagerWebDisk::downloadAnimation()
{
    if (!m_webViewController)
        return;
    // The animation is keyed by kClosingAnimation, so animationDidStop can pass over other
    // animations' stops.
    ui::Animation::beginAnimations(DownloadWebViewController::kClosingAnimation);
    ui::Animation::setAnimationDuration(DownloadWebViewController::kClosingSeconds);
    ui::Animation::setAnimationTransition(DownloadWebViewController::kClosingTransition, m_webViewController->view(), true);
    ui::Animation::setAnimationDelegate(self<DownloadManagerWebDisk>(), &DownloadManagerWebDisk::animationDidStop);
    ui::Animation::commitAnimations();
}

void DownloadManagerWebDisk::animationDidStop(const std::string& animationID, bool, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    if (animationID != DownloadWebViewController::kClosingAnimation)
        return;
    // The page is cleared first, so later reports from its web view fall through the checks above.
    const auto page = std::exchange(m_webViewController, nullptr);
    const auto navigation = page ? page->navigationController() : nullptr;
    // A page no longer on top is not popped, and this side no longer holds it.
    if (navigation && navigation->topViewController() == page)
        navigation->popViewControllerAnimated(true);
    // The record stays after the page is cleared, so the hint still names the item.
    showHint(m_downloadWebAppUpdateInfo);
}

void DownloadManagerWebDisk::showHint(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    const auto screen = m_screen.lock();
    // An already shown hint is not added again and its text is not changed.
    if (item && screen && !m_hintView->superview()) {
        m_hintAppName->setText(ns::format(kHintFormat, item->appName));
        screen->view()->addSubview(m_hintView);
    }
    // The removal is posted on every call, even when nothing was added. The weak capture skips it
    // once this side is gone.
    ns::RunLoop::main()->postAfter(kHintSeconds, [weak = ns::Weak<DownloadManagerWebDisk>(self<DownloadManagerWebDisk>())] {
        if (auto side = weak.lock())
            side->removeHint();
    });
}

void DownloadManagerWebDisk::removeHint()
{
    // Nothing happens when the hint is not shown.
    if (m_hintView->superview())
        m_hintView->removeFromSuperview();
}
