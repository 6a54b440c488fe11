/*
 * Links the full-screen advert view to its PlacementInterstitial through a weak reference. The
 * ask's query and its outcome pass to the interstitial while it lives. The close button dismisses
 * the screen the view was shown in and reports that back.
 */
#include "sdk/PlacementInterstitialView.h"

#include "sdk/PlacementInterstitial.h"
#include "uikit/ViewController.h"

namespace sdk {

ns::Ref<PlacementInterstitialView> PlacementInterstitialView::initWithInterstitial(
    const ns::Ref<PlacementInterstitial>& interstitial)
{
    // The close button takes its title from the interstitial class.
    setUpFullScreen(PlacementInterstitial::kCloseTitle);
    m_interstitial = interstitial;
    return self<PlacementInterstitialView>();
}

AdvertQuery PlacementInterstitialView::advertQuery()
{
    // Without its interstitial the ask lacks its ids and is refused unsent.
    auto interstitial = m_interstitial.lock();
    return interstitial ? interstitial->advertQuery() : AdvertQuery {};
}

void PlacementInterstitialView::advertDidArrive()
{
    // An interstitial that is gone is not told.
    if (auto interstitial = m_interstitial.lock())
        interstitial->advertDidArrive();
}

void PlacementInterstitialView::advertDidFail(const AdvertError& error)
{
    if (auto interstitial = m_interstitial.lock())
        interstitial->advertDidFail(error);
}

void PlacementInterstitialView::closeButtonTapped()
{
    // While the advertiser's page is open full screen over the advert, the close button does
    // nothing.
    if (isShowingFullScreen())
        return;
    auto screen = presentingController();
    // The root is whatever presented the view's screen; with no screen or no root there is nothing
    // to dismiss.
    auto root = screen ? screen->presentingViewController() : nullptr;
    if (!root)
        return;
    // Captured weakly, so the dismissal completion neither keeps the interstitial alive nor calls
    // one that has gone.
    ns::Weak<PlacementInterstitial> owner = m_interstitial;
    root->dismissViewControllerAnimated(true, [owner] {
        if (auto interstitial = owner.lock())
            interstitial->screenDidDismiss();
    });
}

} // namespace sdk
