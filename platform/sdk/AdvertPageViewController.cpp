/*
 * Builds the full-screen page for a tapped advert and closes it once. initWithAdvert keeps the
 * advert and the close handler and must come before the view loads. loadView stacks three parts
 * down the application frame: a dark bar with the close button at its right end, the advert's
 * picture scaled to the full width, and a web view that fills the rest and loads the click
 * address. close ignores repeated taps. It dismisses through the presenting controller, or posts
 * to the main loop when there is none, and the handler runs only after that.
 */
#include "sdk/AdvertPageViewController.h"

#include "foundation/RunLoop.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Screen.h"
#include "uikit/WebView.h"

#include <algorithm>

namespace sdk {

namespace {

constexpr double kCloseBarHeight = 44;
constexpr double kCloseButtonWidth = 60;

} // namespace

ns::Ref<AdvertPageViewController> AdvertPageViewController::initWithAdvert(const Advert& advert, std::function<void()> didClose)
{
    init();
    m_advert = advert;
    m_didClose = std::move(didClose);
    wantsFullScreenLayout = true;
    return self<AdvertPageViewController>();
}

void AdvertPageViewController::loadView()
{
    const ui::Rect area = ui::Screen::mainScreen().applicationFrame();
    auto page = ns::alloc<ui::View>()->initWithFrame(area);
    page->setBackgroundColor(ui::Color::whiteColor());

    auto bar = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, area.width(), kCloseBarHeight));
    bar->setBackgroundColor(ui::Color(0.2, 0.2, 0.2));
    auto closeButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    closeButton->setFrame(ui::Rect(area.width() - kCloseButtonWidth, 0, kCloseButtonWidth, kCloseBarHeight));
    closeButton->setTitle("关闭", ui::ControlStates::Normal);
    closeButton->addTarget(ui::Action(self<AdvertPageViewController>(), &AdvertPageViewController::close),
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(closeButton);
    page->addSubview(bar);

    // The picture across the width, at its own proportions.
    double pictureHeight = 0;
    // A zero width would divide by zero in the height below, so such a picture is left out and the
    // web view starts right under the bar.
    if (m_advert.picture && m_advert.picture->size().width > 0) {
        const ui::Size size = m_advert.picture->size();
        // The height follows the picture's proportions, capped at half the area. For example, a
        // 640x480 picture in a 320x460 area gives 320*480/640 = 240, which is capped to 230.
        pictureHeight = std::min(area.height() / 2, area.width() * size.height / size.width);
        auto picture = ns::alloc<ui::ImageView>()->initWithImage(m_advert.picture);
        picture->setFrame(ui::Rect(0, kCloseBarHeight, area.width(), pictureHeight));
        page->addSubview(picture);
    }

    // The web view begins under the bar and the picture, if there is one, and takes the remaining
    // height. Without a picture it starts at 44.
    const double webTop = kCloseBarHeight + pictureHeight;
    m_webView = std::static_pointer_cast<ui::WebView>(
        ns::alloc<ui::WebView>()->initWithFrame(ui::Rect(0, webTop, area.width(), area.height() - webTop)));
    page->addSubview(m_webView);
    m_webView->loadRequest(m_advert.clickAddress);
    setView(page);
}

void AdvertPageViewController::close()
{
    // A second tap during the dismissal would otherwise dismiss twice and run the handler again.
    if (m_closing)
        return;
    m_closing = true;
    // The page keeps itself until it is off the screen: the presenter lets go of it as the dismissal starts.
    auto closed = [page = self<AdvertPageViewController>()] {
        // The handler is moved out and the member cleared before the call, so the handler runs at
        // most once, even if it re-enters this controller.
        auto handler = std::move(page->m_didClose);
        page->m_didClose = nullptr;
        if (handler)
            handler();
    };
    // With no presenter the handler still runs later through the main loop, never inside close
    // itself.
    if (auto presenter = presentingViewController())
        presenter->dismissViewControllerAnimated(true, closed);
    else
        ns::RunLoop::main()->post(closed);
}

} // namespace sdk
