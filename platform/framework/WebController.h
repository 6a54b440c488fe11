#pragma once
// The web-page screen: a web view filling the view (below an optional header view), a toolbar at the
// bottom with back, forward, refresh (stop while a page loads) and action items kept in step with the web
// view, an activity indicator in the navigation bar while a page loads, and the page's title as the
// screen's title once it has loaded.
//
// The navigator initialiser loads the route's URL, so the catch-all route's controller (a subclass) shows
// any address handed to the navigator. Before every load the screen asks the navigator: a link to an
// address the system opens (mail, phone, store...) is handed to the application, a link to one of the
// app's own routes is opened through the navigator, and neither loads in the web view. The action item
// hands the page's address to the application (the phone's browser). The web-view delegate calls are
// override points; subclasses call this class's version first. Main thread only.

#include "framework/ViewController.h"
#include "http/URLRequest.h"
#include "uikit/WebViewDelegate.h"

#include <string>

namespace ui {
class ActivityIndicatorView;
class BarButtonItem;
class Toolbar;
class View;
class WebView;
}

namespace fw {

class WebController : public ViewController, public ui::WebViewDelegate {
public:
    ~WebController() override;

    // The base initialiser, then loads the URL.
    ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string& url, const ns::Dictionary& query) override;

    // The web view (the view is loaded first when it is not yet).
    ns::Ref<ui::WebView> webView();
    ns::Ref<ui::Toolbar> toolbar();
    // The address of the page shown or loading; empty before the first load.
    std::string URL() const;
    // Loads the address (or the request) in the web view, loading the view first when needed.
    void openURL(const std::string& url);
    void openRequest(const http::URLRequest& request);

    // A view above the web view, as wide as the screen (none by default).
    ns::Ref<ui::View> headerView() const { return m_headerView; }
    void setHeaderView(const ns::Ref<ui::View>& headerView);

    // The toolbar's items.
    ns::Ref<ui::BarButtonItem> backButton() const { return m_backButton; }
    ns::Ref<ui::BarButtonItem> forwardButton() const { return m_forwardButton; }
    ns::Ref<ui::BarButtonItem> refreshButton() const { return m_refreshButton; }
    ns::Ref<ui::BarButtonItem> stopButton() const { return m_stopButton; }
    ns::Ref<ui::BarButtonItem> actionButton() const { return m_actionButton; }
    // The indicator shown on the right of the navigation bar while a page loads.
    ns::Ref<ui::ActivityIndicatorView> activityIndicator() const { return m_activityIndicator; }

    // What the toolbar items do.
    void backAction();
    void forwardAction();
    void refreshAction();
    void stopAction();
    void shareAction();

    void loadView() override;
    void viewDidUnload() override;

    bool shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
        ui::WebViewNavigationType navigationType) override;
    void webViewDidStartLoad(const ns::Ref<ui::WebView>& webView) override;
    void webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView) override;
    void didFailLoadWithError(const ns::Ref<ui::WebView>& webView, const ui::WebViewError& error) override;

private:
    // Back and forward enabled as the web view allows; refresh or stop as it loads; the indicator shown
    // while it loads.
    void updateToolbar();
    void layoutContent();

    ns::Ref<ui::WebView> m_webView;
    ns::Ref<ui::Toolbar> m_toolbar;
    ns::Ref<ui::View> m_headerView;
    ns::Ref<ui::BarButtonItem> m_backButton;
    ns::Ref<ui::BarButtonItem> m_forwardButton;
    ns::Ref<ui::BarButtonItem> m_refreshButton;
    ns::Ref<ui::BarButtonItem> m_stopButton;
    ns::Ref<ui::BarButtonItem> m_actionButton;
    ns::Ref<ui::ActivityIndicatorView> m_activityIndicator;
    ns::Ref<ui::BarButtonItem> m_activityItem;
    // The right bar item the screen had before the indicator took its place.
    ns::Ref<ui::BarButtonItem> m_savedRightItem;
};

} // namespace fw
