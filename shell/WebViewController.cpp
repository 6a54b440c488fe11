#include "shell/WebViewController.h"

#include "shell/TabBarController.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/HTMLEntities.h"
#include "foundation/Log.h"
#include "uikit/NavigationController.h"
#include "uikit/SwipeGestureRecognizer.h"
#include "uikit/View.h"
#include "uikit/WebView.h"

namespace {

// The page shown in place of one that did not open: its title, and a line that names the address.
std::string failurePage(const ui::WebViewError& error)
{
    const bool noScreen = error.code == ui::WebViewError::kUnsupportedURL;
    const std::string title = noScreen ? "找不到页面" : "网页打不开";
    const std::string line = noScreen ? "星澜视界里没有能打开这个地址的页面：" : "网页没有打开，请检查网络后点“刷新”再试：";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" + line
        + ns::stringByEscapingHTMLEntities(error.failingURL) + "</p></body></html>\n";
}

} // namespace

ns::Ref<ui::ViewController> WebViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!fw::WebController::initWithNibName(nibName, bundle))
        return nullptr;
    // The tab buttons slide away while the page is shown: its view, and the toolbar at its bottom, take
    // their place.
    hidesBottomBarWhenPushed = true;
    UIBarButtonItemCustomImage::installBackButton(*this, ui::Action(self<WebViewController>(), &WebViewController::reply));
    return self<WebViewController>();
}

void WebViewController::loadView()
{
    fw::WebController::loadView();
    auto swipe = ns::alloc<ui::SwipeGestureRecognizer>();
    swipe->initWithTarget(ui::Action(self<WebViewController>(), &WebViewController::handleSwipeFrom));
    swipe->direction = ui::SwipeDirections::Right;
    view()->addGestureRecognizer(swipe);
}

void WebViewController::viewDidAppear(bool animated)
{
    fw::WebController::viewDidAppear(animated);
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(false);
}

void WebViewController::viewWillDisappear(bool animated)
{
    fw::WebController::viewWillDisappear(animated);
    if (auto tabBar = TabBarController::lookUp())
        tabBar->showTabBar(true);
}

void WebViewController::didFailLoadWithError(const ns::Ref<ui::WebView>& webView, const ui::WebViewError& error)
{
    fw::WebController::didFailLoadWithError(webView, error);
    // A load given up for another (a new address, stop) has nothing to tell.
    if (!webView || error.code == ui::WebViewError::kCancelled)
        return;
    ns::log("Web page: \"" + error.failingURL + "\" did not open: " + error.message);
    webView->loadHTMLString(failurePage(error), error.failingURL);
}

void WebViewController::handleSwipeFrom(const ns::Ref<ns::Object>& recognizer)
{
    auto swipe = std::dynamic_pointer_cast<ui::SwipeGestureRecognizer>(recognizer);
    if (swipe && swipe->state() == ui::GestureRecognizer::State::Ended && swipe->direction == ui::SwipeDirections::Right)
        reply();
}

void WebViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
