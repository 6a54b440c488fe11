/*
 * Runs the web-disk download screen. initWithAppUpdateInfo keeps the record, builds the link rule
 * from it, adds the back button, the web view and a spinning indicator, then loads the view.
 * viewDidLoad spreads the web view over the whole view and puts the indicator near its middle.
 * Each request the web view asks about goes through the rule with the record and the two flags.
 * When the rule starts a download, downloadAnimation shrinks and fades the view, and
 * animationDidStop pops the screen once that animation ends.
 */
#include "downloads/screens/DownloadWebViewController.h"

#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/WebView.h"

ns::Ref<DownloadWebViewController> DownloadWebViewController::initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& record)
{
    return initWithAppUpdateInfo(record, nullptr);
}

ns::Ref<DownloadWebViewController> DownloadWebViewController::initWithAppUpdateInfo(const ns::Ref<AppUpdateInfo>& record,
    const ns::Ref<ui::WebViewDelegate>& delegate)
{
    // A null record or a failed base init gives no screen, and m_rule is only filled past this
    // check, which shouldStartLoadWithRequest relies on when it dereferences it unchecked.
    if (!record || !init())
        return nullptr;
    m_record = record;
    // The rule is built in place from the same record it will later be given with each request.
    m_rule.emplace(*record);
    setTitle(kTitle);
    navigationItem()->hidesBackButton = true;

    auto backButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backButton->setFrame(ui::Rect(0, 0, 30, 30));
    backButton->setBackgroundImage(ui::Image::imageNamed(kBackButtonImage), ui::ControlStates::Normal);
    backButton->addTarget({ self<DownloadWebViewController>(), &DownloadWebViewController::onCancelWebLoad },
        ui::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(ns::alloc<ui::BarButtonItem>()->initWithCustomView(backButton));

    m_webView = ns::alloc<ui::WebView>();
    m_webView->init();
    m_webView->setBackgroundColor(ui::Color::whiteColor());
    m_webView->multipleTouchEnabled = true;
    m_webView->scalesPageToFit = true;
    m_webView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // With a caller's delegate, the web view does not call this screen's
    // shouldStartLoadWithRequest and webViewDidFinishLoad, so the flags, the rule and the
    // indicator are left to that delegate.
    m_webView->setDelegate(delegate ? delegate : self<ui::WebViewDelegate>());

    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    m_indicatorView->startAnimating();

    // Loading the view now runs viewDidLoad, so the web view is placed before a caller sends
    // loadRequest.
    view();
    return self<DownloadWebViewController>();
}

void DownloadWebViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    // The web view and the indicator outlive an unloaded view, so the page is still there when it loads again.
    const ui::Size size = view()->bounds().size;
    m_webView->setFrame(ui::Rect(0, 0, size.width, size.height));
    view()->addSubview(m_webView);
    // A 20-point indicator centred across and 60 points above the middle; a 320x460 view puts it
    // at (150, 170).
    m_indicatorView->setFrame(ui::Rect(size.width / 2 - 10, size.height / 2 - 60, 20, 20));
    view()->addSubview(m_indicatorView);
}

void DownloadWebViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    // The web view was added after the base's views, so without this it would cover the bar
    // shadow.
    if (barShadow())
        view()->bringSubviewToFront(barShadow());
}

void DownloadWebViewController::loadRequest(const std::string& url)
{
    m_webView->loadRequest(url);
}

void DownloadWebViewController::stopAnimating()
{
    m_indicatorView->stopAnimating();
}

void DownloadWebViewController::onCancelWebLoad(const ns::Ref<ns::Object>&)
{
    closePage();
}

void DownloadWebViewController::closePage()
{
    auto navigation = navigationController();
    // Pops only while this screen is on top, so a later second call, from the back button or a
    // late animation end, pops nothing else.
    if (navigation && navigation->topViewController() == self<ui::ViewController>())
        navigation->popViewControllerAnimated(true);
}

void DownloadWebViewController::downloadAnimation()
{
    auto page = view();
    // This ID is the one animationDidStop checks before closing.
    ui::Animation::beginAnimations(kClosingAnimation);
    ui::Animation::setAnimationTransition(kClosingTransition, page, true);
    ui::Animation::setAnimationDuration(kClosingSeconds);
    ui::Animation::setAnimationDelegate(self<DownloadWebViewController>(), &DownloadWebViewController::animationDidStop);
    // Alpha 0 and a 0.1 scale are the end values animated to over kClosingSeconds.
    page->setAlpha(0);
    page->setTransform(ui::AffineTransform::scale(0.1, 0.1));
    ui::Animation::commitAnimations();
}

void DownloadWebViewController::animationDidStop(const std::string& animationID, bool, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Ends of any other animation leave the screen open.
    if (animationID != kClosingAnimation)
        return;
    closePage();
}

bool DownloadWebViewController::shouldStartLoadWithRequest(const ns::Ref<ui::WebView>&, const std::string& url,
    ui::WebViewNavigationType)
{
    ns::checkMainThread();
    // Only when the rule reports it started a download does the screen animate away.
    if (m_rule->startDownloadIfPackage(m_record, url, isPageLoadFinished, isDownloadStarted))
        downloadAnimation();
    // Every request is allowed to load; the rule only reacts to it.
    return true;
}

void DownloadWebViewController::webViewDidFinishLoad(const ns::Ref<ui::WebView>&)
{
    ns::checkMainThread();
    isPageLoadFinished = true;
    stopAnimating();
}
