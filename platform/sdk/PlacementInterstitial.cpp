/*
 * Takes a placement interstitial through load, ready, present and dismiss. loadAd makes a fresh
 * PlacementInterstitialView and has it ask; the view calls back advertQuery, advertDidArrive and
 * advertDidFail. present wraps the view in a new screen over the root view controller. The view's
 * close button leads to screenDidDismiss, which drops the screen and the view. m_ready, m_view and
 * m_screen keep these steps in order.
 */
#include "sdk/PlacementInterstitial.h"

#include "foundation/Log.h"
#include "foundation/Format.h"
#include "sdk/PlacementInterstitialView.h"
#include "uikit/ViewController.h"

namespace sdk {

ns::Ref<PlacementInterstitial> PlacementInterstitial::initWithPublisherId(const std::string& publisherId,
    const std::string& placementId, const ns::Ref<ui::ViewController>& rootViewController)
{
    // The ids are checked before anything is stored, so a refused interstitial keeps no ids or
    // root.
    if (publisherId.empty() || placementId.empty())
        return nullptr;
    m_publisherId = publisherId;
    m_placementId = placementId;
    m_root = rootViewController;
    return self<PlacementInterstitial>();
}

void PlacementInterstitial::loadAd()
{
    // While a view is mid-ask or a screen is on show, loadAd is ignored, so the view on show is
    // never replaced.
    if (isLoading() || isPresented())
        return;
    // Cleared before the new ask, so an advert from an earlier load cannot be presented once a
    // reload starts.
    m_ready = false;
    m_view = ns::alloc<PlacementInterstitialView>()->initWithInterstitial(self<PlacementInterstitial>());
    m_view->load();
}

bool PlacementInterstitial::isLoading() const
{
    return m_view && m_view->isLoading();
}

bool PlacementInterstitial::present()
{
    auto root = rootViewController();
    // A non-null presentedViewController means the root already covers another screen and cannot
    // take this one.
    if (!m_ready || !root || root->presentedViewController()) {
        ns::log("interstitial: not presented (no advert ready, or no free root view controller)");
        return false;
    }
    // Cleared before presenting, so a second present while on show fails until a new loadAd brings
    // an advert.
    m_ready = false;
    m_screen = ns::alloc<ui::ViewController>()->init();
    m_screen->wantsFullScreenLayout = true;
    m_screen->setView(m_view);
    // The view's presenting controller is its own screen; closeButtonTapped later goes through it
    // to reach the root.
    m_view->setPresentingController(m_screen);
    // The delegate may let go of the interstitial while it hears of the screen.
    auto keep = self<PlacementInterstitial>();
    if (auto told = delegate())
        told->interstitialWillPresentScreen(keep);
    root->presentViewController(m_screen, true);
    return true;
}

AdvertQuery PlacementInterstitial::advertQuery() const
{
    AdvertQuery query { "interstitial", { { "publisher", m_publisherId }, { "placement", m_placementId } },
        FullScreenAdvertView::fullScreenSize(), {} };
    // Six decimals joined by a comma: latitude 31.2 and longitude 121.5 give
    // "31.200000,121.500000".
    if (location)
        query.targeting.location = ns::format("%.6f,%.6f", location->latitude, location->longitude);
    query.targeting.gender = userGender;
    query.targeting.keywords = keywords;
    return query;
}

void PlacementInterstitial::advertDidArrive()
{
    // Set before the delegate hears, so isReady is already true inside interstitialDidLoadAd.
    m_ready = true;
    if (auto told = delegate())
        told->interstitialDidLoadAd(self<PlacementInterstitial>());
}

void PlacementInterstitial::advertDidFail(const AdvertError& error)
{
    if (auto told = delegate())
        told->interstitialDidFailToLoadAd(self<PlacementInterstitial>(), error);
}

void PlacementInterstitial::screenDidDismiss()
{
    // With no screen on show, a dismissal report changes nothing and tells no one.
    if (!m_screen)
        return;
    m_screen = nullptr;
    // The view goes with the screen, so advertView becomes null and the next loadAd makes a new
    // view.
    m_view = nullptr;
    if (auto told = delegate())
        told->interstitialDidDismissScreen(self<PlacementInterstitial>());
}

} // namespace sdk
