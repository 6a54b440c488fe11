#pragma once
// The web-disk page: a screen under the navigation bar that shows a record's web-disk page (its downloadUrl)
// in a web view. The user goes through the page; when the page asks to load the package itself (the
// WebDiskLinkRule), the package's address becomes the record's download address, "AppFile_Start_Download" is
// posted with the record, and the screen closes with a short animation. From then on the screen takes no
// further link, so the record is posted once. The back button leaves without a download.
//
// The screen keeps its record (an owning reference): the page may outlive its opener's hold on it. Made with a
// delegate, the web view reports to that delegate instead, which then applies the rule itself (the my-videos
// screen's web-disk side does so and sets the two flags). Main thread only.

#include "downloads/screens/CustomViewController.h"
#include "downloads/screens/WebDiskLinkRule.h"
#include "uikit/WebViewDelegate.h"

#include <cstdint>
#include <optional>
#include <string>

class AppUpdateInfo;

namespace ui {
class ActivityIndicatorView;
class WebView;
}

class DownloadWebViewController : public CustomViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kTitle = "网盘下载";
    static constexpr const char* kBackButtonImage = "navBackBtn_bg.png";
    // The closing animation.
    static constexpr const char* kClosingAnimation = "suckEffect";
    static constexpr double kClosingSeconds = 0.75;
    static constexpr std::int64_t kClosingTransition = 103;

    // The screen for the record, the web view reporting to the screen.
    ns::Ref<DownloadWebViewController> initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& record);
    // The same, the web view reporting to the delegate (not retained) instead.
    ns::Ref<DownloadWebViewController> initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& record,
        const ns::Ref<ui::WebViewDelegate>& delegate);

    // The first page has finished loading; package links are taken from then on.
    bool isPageLoadFinished = false;
    // The record was posted; no request is examined any more.
    bool isDownloadStarted = false;

    const ns::Ref<ui::WebView>& webView() const { return m_webView; }
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    const ns::Ref<AppUpdateInfo>& downloadWebAppUpdateInfo() const { return m_record; }

    // The web view loads the address.
    void loadRequest(const std::string& url);
    // Stops the loading indicator.
    void stopAnimating();
    // The back button: pops the screen, animated.
    void onCancelWebLoad(const ns::Ref<ns::Object>& sender);
    // The closing animation ("suckEffect", 0.75 s, the view fading and shrinking); when it stops the screen pops
    // itself, animated.
    void downloadAnimation();
    void animationDidStop(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);

    void viewDidLoad() override;
    // The base's, then the bar shadow is brought to the front.
    void viewWillAppear(bool animated) override;

    // The web view's delegate calls (when the screen is the delegate).
    bool shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
        ui::WebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView) override;

private:
    // Pops the screen when it is the top of its navigation stack.
    void closePage();

    ns::Ref<AppUpdateInfo> m_record;
    std::optional<WebDiskLinkRule> m_rule;
    ns::Ref<ui::WebView> m_webView;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
};
