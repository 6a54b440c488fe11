/*
 * Builds and runs the web-page screen: loadView makes the web view, the toolbar and, once only,
 * the bar items, and every web-view delegate call ends in updateToolbar, which swaps refresh for
 * stop and puts the activity item in the navigation bar's right slot while a page loads. The web
 * view and toolbar accessors load the view first, so openURL works before the screen is shown.
 */
#include "framework/WebController.h"

#include "framework/Navigator.h"
#include "framework/OpenURL.h"
#include "framework/URLMap.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Toolbar.h"
#include "uikit/WebView.h"

#include <algorithm>

namespace fw {

namespace {

// Schemes the web view loads itself, whatever the navigator would do with them.
bool isWebViewScheme(const std::string& scheme)
{
    // Any other scheme goes on to the navigator checks in shouldStartLoadWithRequest.
    return scheme == "bundle" || scheme == "about";
}

} // namespace

WebController::~WebController() = default;

ns::Ref<ui::ViewController> WebController::initWithNavigatorURL(const std::string& url, const ns::Dictionary& query)
{
    // Only a controller the base initialiser answers loads the URL; a null result is passed back
    // without a load.
    auto initialised = ViewController::initWithNavigatorURL(url, query);
    if (initialised)
        openURL(url);
    return initialised;
}

ns::Ref<ui::WebView> WebController::webView()
{
    // Called for its side effect: it runs loadView when the view is not loaded yet, which sets
    // m_webView.
    view();
    return m_webView;
}

ns::Ref<ui::Toolbar> WebController::toolbar()
{
    view();
    return m_toolbar;
}

std::string WebController::URL() const
{
    // Reads the member without loading the view, so it stays empty until loadView has run.
    return m_webView ? m_webView->requestURL() : std::string();
}

void WebController::openURL(const std::string& url)
{
    webView()->loadRequest(url);
}

void WebController::openRequest(const http::URLRequest& request)
{
    webView()->loadRequest(request);
}

void WebController::setHeaderView(const ns::Ref<ui::View>& headerView)
{
    if (headerView == m_headerView)
        return;
    if (m_headerView)
        m_headerView->removeFromSuperview();
    m_headerView = headerView;
    // Before the view is loaded the header is only kept; loadView adds it and lays out the
    // content.
    if (isViewLoaded()) {
        if (m_headerView)
            view()->addSubview(m_headerView);
        layoutContent();
    }
}

void WebController::loadView()
{
    ViewController::loadView();
    auto root = view();
    const auto bounds = root->bounds();

    m_webView = ns::alloc<ui::WebView>();
    m_webView->initWithFrame(bounds);
    m_webView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    m_webView->scalesPageToFit = true;
    m_webView->setDelegate(self<ui::WebViewDelegate>());
    root->addSubview(m_webView);

    const auto me = self<WebController>();
    auto system = [](ui::BarButtonSystemItem item, const ui::Action& action) {
        return ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(item, action);
    };
    // The items are made on the first loadView only; they survive viewDidUnload, so a later
    // loadView reuses them with their states.
    if (!m_backButton) {
        m_backButton = ns::alloc<ui::BarButtonItem>()->initWithTitle("<", ui::BarButtonItemStyle::Plain, { me, &WebController::backAction });
        m_forwardButton = ns::alloc<ui::BarButtonItem>()->initWithTitle(">", ui::BarButtonItemStyle::Plain, { me, &WebController::forwardAction });
        m_refreshButton = system(ui::BarButtonSystemItem::Refresh, { me, &WebController::refreshAction });
        m_stopButton = system(ui::BarButtonSystemItem::Stop, { me, &WebController::stopAction });
        m_actionButton = system(ui::BarButtonSystemItem::Action, { me, &WebController::shareAction });
        m_activityIndicator = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::White);
        m_activityItem = ns::alloc<ui::BarButtonItem>()->initWithCustomView(m_activityIndicator);
    }

    m_toolbar = ns::alloc<ui::Toolbar>();
    // Pinned to the bottom edge: with a view 480 high and a toolbar height of 44 the frame starts
    // at y 436, and the flexible top margin keeps it there when the view resizes.
    m_toolbar->initWithFrame({ 0, bounds.size.height - ui::Toolbar::kHeight, bounds.size.width, ui::Toolbar::kHeight });
    m_toolbar->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    root->addSubview(m_toolbar);

    if (m_headerView)
        root->addSubview(m_headerView);
    layoutContent();
    updateToolbar();
}

void WebController::viewDidUnload()
{
    ViewController::viewDidUnload();
    // Detached first so the dropped web view no longer calls back into this controller.
    if (m_webView)
        m_webView->setDelegate(nullptr);
    m_webView = nullptr;
    m_toolbar = nullptr;
    // With no web view, loading reads false, so an indicator still in the navigation bar is taken
    // out and the saved right item put back.
    updateToolbar();
}

void WebController::layoutContent()
{
    if (!m_webView)
        return;
    const auto bounds = view()->bounds();
    double top = 0;
    if (m_headerView) {
        auto frame = m_headerView->frame();
        // The header keeps its own height and is stretched to the view's width; the web view
        // starts below it.
        m_headerView->setFrame({ 0, 0, bounds.size.width, frame.size.height });
        m_headerView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        top = frame.size.height;
    }
    const double bottom = bounds.size.height - ui::Toolbar::kHeight;
    // Fills the space between header and toolbar: height 480, header 60 and toolbar 44 give 376; a
    // header taller than that space leaves the web view zero high, not negative.
    m_webView->setFrame({ 0, top, bounds.size.width, std::max(0.0, bottom - top) });
}

void WebController::updateToolbar()
{
    const bool loading = m_webView && m_webView->isLoading();
    if (m_toolbar) {
        // loadView sets m_toolbar only after m_webView and viewDidUnload clears both, so the web
        // view exists here.
        m_backButton->enabled = m_webView->canGoBack();
        m_forwardButton->enabled = m_webView->canGoForward();
        auto flexible = [] { return ns::alloc<ui::BarButtonItem>()->initWithBarButtonSystemItem(ui::BarButtonSystemItem::FlexibleSpace, {}); };
        m_toolbar->setItems({ m_backButton, flexible(), m_forwardButton, flexible(), loading ? m_stopButton : m_refreshButton,
            flexible(), m_actionButton });
    }
    if (!m_activityItem)
        return;
    auto item = navigationItem();
    // Comparing with the current right item keeps repeated calls while loading from saving the
    // indicator item as the item to restore.
    const bool showing = item->rightBarButtonItem() == m_activityItem;
    if (loading == showing)
        return;
    if (loading) {
        // May be null when the screen had no right item; restoring then clears the slot.
        m_savedRightItem = item->rightBarButtonItem();
        item->setRightBarButtonItem(m_activityItem);
        m_activityIndicator->startAnimating();
    } else {
        item->setRightBarButtonItem(m_savedRightItem);
        m_savedRightItem = nullptr;
        m_activityIndicator->stopAnimating();
    }
    if (auto navigation = navigationController())
        navigation->navigationBar()->itemsChanged();
}

void WebController::backAction()
{
    if (m_webView && m_webView->canGoBack())
        m_webView->goBack();
}

void WebController::forwardAction()
{
    if (m_webView && m_webView->canGoForward())
        m_webView->goForward();
}

void WebController::refreshAction()
{
    if (m_webView)
        m_webView->reload();
}

void WebController::stopAction()
{
    if (m_webView)
        m_webView->stopLoading();
    // Refreshed here directly rather than waiting for a delegate call, so the stop item turns back
    // into refresh at once.
    updateToolbar();
}

void WebController::shareAction()
{
    const auto address = URL();
    if (!address.empty())
        ui::Application::sharedApplication().openURL(address);
}

bool WebController::shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
    ui::WebViewNavigationType navigationType)
{
    (void)webView;
    (void)navigationType;
    const auto parsed = URLMap::parse(url);
    // An address URLMap cannot parse is left for the web view to try.
    if (!parsed || isWebViewScheme(parsed->scheme))
        return true;
    auto& navigator = Navigator::navigator();
    if (navigator.isExternalURL(url)) {
        ui::Application::sharedApplication().openURL(url);
        return false;
    }
    // Only a route specific to this URL goes to the navigator; anything else loads in this web
    // view.
    if (navigator.URLMap().hasSpecificRouteForURL(url)) {
        OpenURL(url);
        return false;
    }
    return true;
}

void WebController::webViewDidStartLoad(const ns::Ref<ui::WebView>& webView)
{
    (void)webView;
    updateToolbar();
}

void WebController::webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView)
{
    if (webView && !webView->pageTitle().empty())
        setTitle(webView->pageTitle());
    updateToolbar();
}

void WebController::didFailLoadWithError(const ns::Ref<ui::WebView>& webView, const ui::WebViewError& error)
{
    (void)webView;
    (void)error;
    updateToolbar();
}

} // namespace fw
