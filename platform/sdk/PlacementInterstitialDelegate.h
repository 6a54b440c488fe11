#pragma once
// What the placement client's interstitial tells its delegate. All operations are optional. Main thread.

#include "sdk/Advert.h"

namespace sdk {

class PlacementInterstitial;

class PlacementInterstitialDelegate {
public:
    virtual ~PlacementInterstitialDelegate() = default;

    // An advert arrived; the interstitial is ready to present.
    virtual void interstitialDidLoadAd(const ns::Ref<PlacementInterstitial>& interstitial) { (void)interstitial; }
    virtual void interstitialDidFailToLoadAd(const ns::Ref<PlacementInterstitial>& interstitial, const AdvertError& error)
    {
        (void)interstitial;
        (void)error;
    }
    // The advert's screen is about to cover the root view controller.
    virtual void interstitialWillPresentScreen(const ns::Ref<PlacementInterstitial>& interstitial) { (void)interstitial; }
    // The advert's screen was closed and is off the screen.
    virtual void interstitialDidDismissScreen(const ns::Ref<PlacementInterstitial>& interstitial) { (void)interstitial; }
};

} // namespace sdk
