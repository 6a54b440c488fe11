/*
 * Runs the banner's cycle. requestAdvert starts one AdvertRequest whose answer lands in
 * requestFinished, which stores the advert or reports the error and frees the slot for the next
 * ask. The refresh timer calls requestAdvert again unless the page is open. A tap presents an
 * AdvertPageViewController whose close callback clears m_page.
 */
#include "sdk/AdvertBannerView.h"

#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "sdk/AdvertPageViewController.h"
#include "uikit/Color.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ViewController.h"
#include "uikit/ViewDescription.h"

namespace sdk {

namespace {

// What the banner paints while it has no picture.
const ui::Color kEmptyBannerColor(0.85, 0.85, 0.85);

} // namespace

AdvertBannerView::AdvertBannerView() = default;

AdvertBannerView::~AdvertBannerView()
{
    // The weak capture in requestAdvert already keeps a late answer from reaching a destroyed
    // banner; cancelling also ends the ask itself.
    if (m_request)
        m_request->cancel();
}

void AdvertBannerView::setRefreshInterval(double seconds)
{
    // A negative interval counts as 0, which turns refreshing off; the timer is rebuilt so the new
    // period counts from now.
    m_refreshInterval = seconds > 0 ? seconds : 0;
    restartRefreshTimer();
}

void AdvertBannerView::requestAdvert()
{
    if (m_request)
        return;
    const bool first = !m_asked;
    m_asked = true;
    // The callback holds the banner weakly, so a pending ask neither keeps it alive nor reaches it
    // once it is gone.
    ns::Weak<AdvertBannerView> weak = self<AdvertBannerView>();
    m_request = AdvertRequest::start(advertQuery(), [weak](AdvertRequest::Result result) {
        if (auto strong = weak.lock())
            strong->requestFinished(std::move(result));
    });
    // Among asks, only the first starts the timer; later ones leave its period running.
    if (first)
        restartRefreshTimer();
}

void AdvertBannerView::restartRefreshTimer()
{
    if (m_refreshInterval <= 0 || !m_asked) {
        m_refreshTimer.reset();
        return;
    }
    ns::Weak<AdvertBannerView> weak = self<AdvertBannerView>();
    m_refreshTimer.reset(ns::Timer::scheduledTimer(m_refreshInterval, ns::Timer::Repeats::Yes, [weak](ns::Timer&) {
        if (auto strong = weak.lock())
            strong->refreshTimerFired();
    }));
}

void AdvertBannerView::refreshTimerFired()
{
    // The page open full screen is the advert the user chose; it is not replaced under them.
    if (!m_page)
        requestAdvert();
}

void AdvertBannerView::requestFinished(AdvertRequest::Result result)
{
    // Cleared before the client is told, so a client callback may ask again at once.
    m_request = nullptr;
    if (auto* advert = std::get_if<Advert>(&result)) {
        m_advert = std::move(*advert);
        setNeedsDisplay();
        advertDidArrive();
        return;
    }
    const AdvertError& error = std::get<AdvertError>(result);
    // NoFill is an ordinary outcome and is not logged; the advert shown before stays.
    if (error.code != AdvertError::Code::NoFill)
        ns::log("advert banner: " + error.message);
    advertDidFail(error);
}

void AdvertBannerView::openAdvert()
{
    if (!m_advert || m_page)
        return;
    auto controller = presentingController();
    if (!controller) {
        ns::log("advert banner: no controller to open the advert from");
        return;
    }
    // The client hears of the click and the full-screen entry before the page is presented.
    advertWasClicked();
    willEnterFullScreen();
    ns::Weak<AdvertBannerView> weak = self<AdvertBannerView>();
    m_page = ns::alloc<AdvertPageViewController>()->initWithAdvert(*m_advert, [weak] {
        if (auto strong = weak.lock())
            strong->pageDidClose();
    });
    controller->presentViewController(m_page, true);
}

void AdvertBannerView::pageDidClose()
{
    // With m_page cleared, refreshes ask again and a tap can reopen the page.
    m_page = nullptr;
    didLeaveFullScreen();
}

void AdvertBannerView::touchesEnded(const ui::Touches&)
{
    openAdvert();
}

void AdvertBannerView::drawRect(const ui::Rect&)
{
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    if (!context)
        return;
    if (m_advert)
        context->drawImage(m_advert->picture, bounds());
    else
        context->fillRect(kEmptyBannerColor, bounds());
}

ui::ViewDescription AdvertBannerView::describe() const
{
    // Painted from the current state, not from the last display, which may be older.
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::Picture;
    description.readOwnElementsOnly();
    // Drawings from the last display are dropped so the description follows m_advert now; only a
    // banner with an advert offers a tap.
    description.drawings.clear();
    if (m_advert) {
        description.drawings.push_back(ui::PictureDrawing { bounds(), m_advert->picture });
        description.elements.push_back(ui::ViewElement {
            .frame = bounds(), .text = "advert: " + m_advert->clickAddress, .tap = ui::fingerTap(*this) });
    } else {
        description.drawings.push_back(ui::ShapeDrawing { bounds(), kEmptyBannerColor });
        description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = "advert: (none)" });
    }
    return description;
}

} // namespace sdk
