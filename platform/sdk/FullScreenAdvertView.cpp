/*
 * Lays out the full-screen advert view. setUpFullScreen initialises it at the origin with the main
 * screen's bounds on black. It then puts a translucent close button at the top right that stays
 * pinned to that corner and calls the subclass's closeButtonTapped. describe keeps the banner's
 * own reading and lets the console walk the children, so the close button is reported beside the
 * advert.
 */
#include "sdk/FullScreenAdvertView.h"

#include "uikit/Button.h"
#include "uikit/Screen.h"
#include "uikit/ViewDescription.h"

namespace sdk {

namespace {

constexpr double kFullScreenCloseWidth = 60;
constexpr double kFullScreenCloseHeight = 30;
// Clear of the status bar and the screen's edge.
constexpr double kFullScreenCloseTop = 30;
constexpr double kFullScreenCloseRight = 10;

} // namespace

ui::Size FullScreenAdvertView::fullScreenSize()
{
    return ui::Screen::mainScreen().bounds().size;
}

void FullScreenAdvertView::setUpFullScreen(const std::string& closeTitle)
{
    const ui::Size size = fullScreenSize();
    initWithFrame(ui::Rect(0, 0, size.width, size.height));
    setBackgroundColor(ui::Color::blackColor());
    m_closeButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // On a 320-point-wide screen the button spans x 250 to 310 at y 30: 10 points in from the
    // right edge.
    m_closeButton->setFrame(ui::Rect(size.width - kFullScreenCloseWidth - kFullScreenCloseRight, kFullScreenCloseTop,
        kFullScreenCloseWidth, kFullScreenCloseHeight));
    // The flexible left and bottom margins keep the button at the top right corner when the view
    // is resized.
    m_closeButton->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleBottomMargin;
    m_closeButton->setBackgroundColor(ui::Color(0, 0, 0, 0.6));
    m_closeButton->setTitle(closeTitle, ui::ControlStates::Normal);
    m_closeButton->addTarget(ui::Action(self<FullScreenAdvertView>(), &FullScreenAdvertView::closeButtonTapped),
        ui::ControlEvent::TouchUpInside);
    addSubview(m_closeButton);
}

ui::ViewDescription FullScreenAdvertView::describe() const
{
    // The advert reads as the banner does; the close button over it reads on its own.
    ui::ViewDescription description = AdvertBannerView::describe();
    // Without walking the children, the close button would not be read or tappable by its title in
    // the console.
    description.children = ui::ChildrenReading::Walk;
    return description;
}

} // namespace sdk
