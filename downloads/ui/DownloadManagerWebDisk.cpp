// The my-videos screen's side of the web-disk page downloader: the page pushed for an item, whose web view
// reports to this screen; the link rule run on every request it loads; the closing animation and the hint
// that the item joined the download queue.

#include "downloads/ui/DownloadManagerController.h"

#include "downloads/ui/DownloadWebViewController.h"
#include "downloads/ui/WebDiskLinkRule.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Animation.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"

namespace {

// Animation ID that animationDidStop checks, so only this close animation pops the page and shows
// the hint.
constexpr const char* kCloseAnimation = "suckEffect";
constexpr std::int64_t kCloseTransition = 103;
constexpr double kCloseSeconds = 0.75;
constexpr double kHintSeconds = 1.0;

} // namespace

// A null item, or a page that fails to build, leaves the current page, item and rule unchanged.
// Otherwise all three are replaced together, and the page loads the item's address even when there
// is no navigation controller to push it on.
void DownloadManagerController::onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return;
    auto page = ns::alloc<DownloadWebViewController>()->initWithAppUpdateInfo(item,
        std::static_pointer_cast<ui::WebViewDelegate>(self<DownloadManagerController>()));
    if (!page)
        return;
    page->isPageLoadFinished = false;
    page->isDownloadStarted = false;
    m_webViewController = page;
    m_downloadWebAppUpdateInfo = item;
    m_linkRule = std::make_unique<WebDiskLinkRule>(*item);
    if (const auto navigation = navigationController())
        navigation->pushViewController(page, true);
    page->loadRequest(item->downloadUrl);
}

// Callbacks from any web view other than the current page's are ignored, including one whose page
// animationDidStop has already cleared.
void DownloadManagerController::webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView)
{
    if (!m_webViewController || m_webViewController->webView() != webView)
        return;
    m_webViewController->isPageLoadFinished = true;
    m_webViewController->stopAnimating();
}

bool DownloadManagerController::shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
    ui::WebViewNavigationType)
{
    const auto& page = m_webViewController;
    if (!page || page->webView() != webView || !m_linkRule)
        return true;
    // Every request is allowed to load. The rule only decides, from the page's two flags, whether
    // this request starts the download, and in that case the closing animation runs.
    if (m_linkRule->startDownloadIfPackage(m_downloadWebAppUpdateInfo, url, page->isPageLoadFinished, page->isDownloadStarted))
        downloadAnimation();
    return true;
}

void DownloadManagerController::downloadAnimation()
{
    if (!m_webViewController)
        return;
    ui::Animation::beginAnimations(kCloseAnimation);
    ui::Animation::setAnimationDuration(kCloseSeconds);
    ui::Animation::setAnimationTransition(kCloseTransition, m_webViewController->view(), true);
    ui::Animation::setAnimationDelegate(self<DownloadManagerController>(), &DownloadManagerController::animationDidStop);
    ui::Animation::commitAnimations();
}

void DownloadManagerController::animationDidStop(const std::string& animationID, bool, const ns::Ref<ns::Object>&)
{
    if (animationID != kCloseAnimation)
        return;
    // Clearing m_webViewController first means later callbacks from that page's web view are
    // ignored. The page is popped only if it is still on top, and the hint shows even when the
    // page was already gone.
    const auto page = std::exchange(m_webViewController, nullptr);
    const auto navigation = page ? page->navigationController() : nullptr;
    if (navigation && navigation->topViewController() == page)
        navigation->popViewControllerAnimated(true);
    showHint(m_downloadWebAppUpdateInfo);
}

void DownloadManagerController::showHint(const ns::Ref<AppUpdateInfo>& item)
{
    // The hint is added only if it isn't already showing, but every call schedules a removal after
    // kHintSeconds. Two calls 0.5 s apart therefore remove the hint 1 s after the first call; a
    // null item still schedules a removal.
    if (item && !m_hintView->superview()) {
        m_hintAppName->setText(ns::format("%@已经添加到下载队列中", item->appName));
        view()->addSubview(m_hintView);
    }
    // The timer holds the screen weakly, so a screen gone by then is skipped.
    ns::RunLoop::main()->postAfter(kHintSeconds, [weak = ns::Weak<DownloadManagerController>(self<DownloadManagerController>())] {
        if (auto screen = weak.lock())
            screen->removeHint();
    });
}

void DownloadManagerController::removeHint()
{
    if (m_hintView->superview())
        m_hintView->removeFromSuperview();
}
