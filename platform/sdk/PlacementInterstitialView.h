#pragma once
// The view of a placement interstitial's advert: the full-screen advert that asks the service for its
// interstitial and tells the interstitial what came. The interstitial makes it at each loadAd and, on
// present, shows it as the view of a screen of its own and makes that screen the presenting controller.
// The close button "关闭" dismisses that screen (once the advertiser's page opened from it is closed),
// whether or not the interstitial is still there; a living interstitial then hears of it.
//
// The interstitial is not retained. Main thread only.

#include "sdk/FullScreenAdvertView.h"

namespace sdk {

class PlacementInterstitial;

class PlacementInterstitialView : public FullScreenAdvertView {
public:
    ns::Ref<PlacementInterstitialView> initWithInterstitial(const ns::Ref<PlacementInterstitial>& interstitial);

    // Asks the service now (nothing while an ask is under way).
    void load() { requestAdvert(); }

protected:
    AdvertQuery advertQuery() override;
    void advertDidArrive() override;
    void advertDidFail(const AdvertError& error) override;
    void closeButtonTapped() override;

private:
    ns::Weak<PlacementInterstitial> m_interstitial;
};

} // namespace sdk
