#pragma once
// What the placement banner tells its delegate. Both operations are optional. Main thread.

#include "sdk/Advert.h"

namespace sdk {

class PlacementBannerView;

class PlacementBannerViewDelegate {
public:
    virtual ~PlacementBannerViewDelegate() = default;

    virtual void bannerViewDidLoadAd(const ns::Ref<PlacementBannerView>& banner) { (void)banner; }
    // No advert came; the banner keeps the advert it showed before, if any.
    virtual void bannerViewDidFailToLoadAd(const ns::Ref<PlacementBannerView>& banner, const AdvertError& error)
    {
        (void)banner;
        (void)error;
    }
};

} // namespace sdk
