/*
 * Builds and runs the tablet web-disk panel. initWithFrame stacks a top strip and back button over
 * a web view that fills the rest, adds a centred loading spinner, and makes the panel the web
 * view's delegate. Each request the page starts goes through the record's link rule together with
 * the panel's two flags. When the rule reports a started download, the panel pops its controller
 * just as the back button does. A finished load sets isWebViewFinishLoad and stops the spinner.
 */
#include "downloads/ui/DownloadWebView.h"

#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Bundle.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/WebView.h"

namespace {

// The back button's picture from its file in the bundle; a picture the image manifest knows without a file
// is taken by its name.
ns::Ref<ui::Image> webDiskPanelBackImage()
{
    // A path found in the bundle wins; otherwise the picture is looked up by the name plus ".png".
    if (auto path = ns::Bundle::mainBundle().pathForResource(DownloadWebView::kBackButtonResource, "png"))
        return ui::Image::imageWithContentsOfFile(*path);
    return ui::Image::imageNamed(std::string(DownloadWebView::kBackButtonResource) + ".png");
}

} // namespace

ns::Ref<DownloadWebView> DownloadWebView::initWithFrame(const ui::Rect& frame, const ns::Ref<AppUpdateInfo>& record)
{
    // A null record gives null, and nothing is built.
    if (!record || !ui::View::initWithFrame(frame))
        return nullptr;
    m_record = record;
    // Built once from the record; shouldStartLoadWithRequest relies on it being set here.
    m_rule.emplace(*record);
    const double width = frame.size.width;
    const double height = frame.size.height;
    userInteractionEnabled = true;
    setBackgroundColor(ui::Color::clearColor());
    opaque = false;

    addSubview(makeDownloadDecoration(ui::Rect(0, 0, width, kTopStripHeight), ui::Image::imageNamed(kTopStripImage)));

    m_backButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_backButton->setFrame(ui::Rect(15, 5, 33, 33));
    m_backButton->setBackgroundImage(webDiskPanelBackImage(), ui::ControlStates::Normal);
    m_backButton->addTarget({ self<DownloadWebView>(), &DownloadWebView::onCancelWebLoad }, ui::ControlEvent::TouchUpInside);
    addSubview(m_backButton);

    m_myWebView = ns::alloc<ui::WebView>();
    // For a 1024 x 768 frame the web view gets (0, 45, 1024, 723), everything below the strip.
    m_myWebView->initWithFrame(ui::Rect(0, kTopStripHeight, width, height - kTopStripHeight));
    m_myWebView->setBackgroundColor(ui::Color::whiteColor());
    m_myWebView->multipleTouchEnabled = true;
    m_myWebView->scalesPageToFit = true;
    m_myWebView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    m_myWebView->setDelegate(self<ui::WebViewDelegate>());
    addSubview(m_myWebView);

    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    // For a 1024 x 768 frame the spinner's origin is (502, 354): 10 left of and 30 above the
    // frame's centre.
    m_indicatorView->setFrame(ui::Rect(width / 2 - 10, height / 2 - 30, 20, 20));
    m_indicatorView->startAnimating();
    addSubview(m_indicatorView);
    return self<DownloadWebView>();
}

void DownloadWebView::loadRequest(const std::string& url)
{
    m_myWebView->loadRequest(url);
}

void DownloadWebView::stopAnimating()
{
    m_indicatorView->stopAnimating();
}

void DownloadWebView::onCancelWebLoad(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Nothing happens when the controller is gone or is no longer on top of its navigation stack.
    auto parent = parentController.lock();
    auto navigation = parent ? parent->navigationController() : nullptr;
    if (navigation && navigation->topViewController() == parent)
        navigation->popViewControllerAnimated(true);
}

bool DownloadWebView::shouldStartLoadWithRequest(const ns::Ref<ui::WebView>&, const std::string& url, ui::WebViewNavigationType)
{
    ns::checkMainThread();
    if (m_rule->startDownloadIfPackage(m_record, url, isWebViewFinishLoad, isDownloadStarted))
        onCancelWebLoad(nullptr);
    return true;
}

void DownloadWebView::webViewDidFinishLoad(const ns::Ref<ui::WebView>&)
{
    ns::checkMainThread();
    isWebViewFinishLoad = true;
    stopAnimating();
}
