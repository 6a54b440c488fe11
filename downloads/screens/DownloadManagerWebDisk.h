#pragma once
// The my-videos screen's side of the web-disk page downloader: the page (DownloadWebViewController) pushed on
// the screen's navigation stack for an item, whose web view reports to this side; the link rule run on every
// request the page loads, which starts the item's download at most once; the closing animation that pops the
// page; and the hint over the screen's view that the item joined the download queue, taken away 1 s later.
//
// The side holds its screen weakly, and keeps the page and its record until the page closes. No control of
// the screen reaches onShowDownloadWebView. Main thread only.

#include "foundation/Object.h"
#include "uikit/WebViewDelegate.h"

#include <memory>
#include <string>

class AppUpdateInfo;
class DownloadWebViewController;
class WebDiskLinkRule;

namespace ui {
class ImageView;
class Label;
class ViewController;
}

class DownloadManagerWebDisk : public ns::Object, public ui::WebViewDelegate {
public:
    static constexpr const char* kHintFormat = "%@已经添加到下载队列中";
    static constexpr double kHintSeconds = 1.0;

    DownloadManagerWebDisk();
    ~DownloadManagerWebDisk() override;

    // The side of the screen (not retained), with its hint made and not shown.
    ns::Ref<DownloadManagerWebDisk> initWithScreen(const ns::Ref<ui::ViewController>& screen);

    // Pushes the web-disk page of the item, reporting to this side, and loads the item's page address.
    void onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item);
    void webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView) override;
    bool shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
        ui::WebViewNavigationType navigationType) override;
    // The page's closing animation; when it stops, the page pops and the hint shows.
    void downloadAnimation();
    void animationDidStop(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);
    // Shows the hint for the item over the screen's view (when not shown already) and takes it away 1 s later.
    void showHint(const ns::Ref<AppUpdateInfo>& item);
    void removeHint();

    // The page shown; null when none is.
    const ns::Ref<DownloadWebViewController>& webViewController() const { return m_webViewController; }
    const ns::Ref<ui::ImageView>& hintView() const { return m_hintView; }

private:
    ns::Weak<ui::ViewController> m_screen;
    ns::Ref<DownloadWebViewController> m_webViewController;
    // The record of the page shown, and its link rule.
    ns::Ref<AppUpdateInfo> m_downloadWebAppUpdateInfo;
    std::unique_ptr<WebDiskLinkRule> m_linkRule;
    ns::Ref<ui::ImageView> m_hintView;
    ns::Ref<ui::Label> m_hintAppName;
};
