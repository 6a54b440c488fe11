#pragma once
// What the two advert clients' banners share: a view that asks the advert service for an advert, shows
// its picture, asks again every refresh interval on ns::Clock, and on a tap opens the advertiser's page
// full screen (AdvertPageViewController) from the presenting controller, until its close button is
// tapped. The client's banner classes say what is asked (ids, size, targeting) and whom they tell.
//
// Guarantees: one ask at a time (a refresh that falls while an ask is under way, or while the page is
// full screen, is skipped); a failed ask keeps the advert shown before; what the banner tells arrives
// through the main loop, never inside the call that started the ask; destroying the banner cancels its
// ask and its timer. The presenting controller is not retained.
//
// The banner reads as "advert: <click address>" (or "advert: (none)"), a tap opening the page, and
// paints its picture (a grey strip until one arrived). Main thread only.

#include "sdk/Advert.h"
#include "sdk/AdvertRequest.h"
#include "foundation/ScopedTimer.h"
#include "uikit/View.h"

#include <optional>

namespace ui {
class ViewController;
}

namespace sdk {

class AdvertPageViewController;

class AdvertBannerView : public ui::View {
public:
    AdvertBannerView();
    ~AdvertBannerView() override;

    // The advert shown, once one arrived.
    const std::optional<Advert>& advert() const { return m_advert; }
    bool isLoading() const { return m_request != nullptr; }

    // Seconds between asks once the first ask was made; 0 (the default) asks only when told.
    double refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(double seconds);

    // The controller the advertiser's page is presented from (not retained).
    ns::Ref<ui::ViewController> presentingController() const { return m_presentingController.lock(); }
    void setPresentingController(const ns::Ref<ui::ViewController>& controller) { m_presentingController = controller; }

    // What a tap on the banner does: opens the page of the advert shown, full screen. Nothing without an
    // advert or a presenting controller, or while the page is open.
    void openAdvert();
    bool isShowingFullScreen() const { return m_page != nullptr; }
    // The open page, or null.
    const ns::Ref<AdvertPageViewController>& fullScreenPage() const { return m_page; }

    // A finger lifted on the banner opens the advert.
    void touchesEnded(const ui::Touches& touches) override;
    void drawRect(const ui::Rect& rect) override;
    ui::ViewDescription describe() const override;

protected:
    // Asks the service now, unless an ask is under way; starts the refresh timer after the first ask.
    void requestAdvert();
    // What the client asks for.
    virtual AdvertQuery advertQuery() = 0;
    // What the client tells, after the banner changed.
    virtual void advertDidArrive() {}
    virtual void advertDidFail(const AdvertError& error) { (void)error; }
    virtual void advertWasClicked() {}
    virtual void willEnterFullScreen() {}
    virtual void didLeaveFullScreen() {}

private:
    void restartRefreshTimer();
    void refreshTimerFired();
    void requestFinished(AdvertRequest::Result result);
    void pageDidClose();

    std::optional<Advert> m_advert;
    ns::Ref<AdvertRequest> m_request;
    bool m_asked = false;
    double m_refreshInterval = 0;
    ns::ScopedTimer m_refreshTimer;
    ns::Weak<ui::ViewController> m_presentingController;
    ns::Ref<AdvertPageViewController> m_page;
};

} // namespace sdk
