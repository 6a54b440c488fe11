#pragma once
// The tablet form of the web-disk page: a self-contained panel with its own top strip and back button over a
// web view that shows a record's web-disk page. When the page asks to load the package (the WebDiskLinkRule),
// the package's address becomes the record's download address, "AppFile_Start_Download" is posted with the
// record, once, and the controller that shows the panel is popped. The back button pops it without a download.
//
// The panel keeps its record (an owning reference) and holds the controller that shows it weakly.
// Main thread only.

#include "downloads/screens/WebDiskLinkRule.h"
#include "uikit/View.h"
#include "uikit/WebViewDelegate.h"

#include <optional>
#include <string>

class AppUpdateInfo;

namespace ui {
class ActivityIndicatorView;
class Button;
class ViewController;
class WebView;
}

class DownloadWebView : public ui::View, public ui::WebViewDelegate {
public:
    static constexpr const char* kTopStripImage = "topColumn.png";
    // The back button's picture, a resource read by its path.
    static constexpr const char* kBackButtonResource = "returnBtn";
    static constexpr double kTopStripHeight = 45;

    using ui::View::initWithFrame;
    // The panel for the record, filling the frame.
    ns::Ref<DownloadWebView> initWithFrame(const ui::Rect& frame, const ns::Ref<AppUpdateInfo>& record);

    // The controller that shows the panel (not retained).
    ns::Weak<ui::ViewController> parentController;
    // The first page has finished loading; package links are taken from then on.
    bool isWebViewFinishLoad = false;
    // The record was posted; no request is examined any more.
    bool isDownloadStarted = false;

    const ns::Ref<ui::WebView>& myWebView() const { return m_myWebView; }
    const ns::Ref<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    const ns::Ref<ui::Button>& backButton() const { return m_backButton; }
    const ns::Ref<AppUpdateInfo>& downloadWebAppUpdateInfo() const { return m_record; }

    // The web view loads the address.
    void loadRequest(const std::string& url);
    // Stops the loading indicator.
    void stopAnimating();
    // The back button: pops parentController, animated.
    void onCancelWebLoad(const ns::Ref<ns::Object>& sender);

    bool shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
        ui::WebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView) override;

private:
    ns::Ref<AppUpdateInfo> m_record;
    std::optional<WebDiskLinkRule> m_rule;
    ns::Ref<ui::WebView> m_myWebView;
    ns::Ref<ui::ActivityIndicatorView> m_indicatorView;
    ns::Ref<ui::Button> m_backButton;
};
