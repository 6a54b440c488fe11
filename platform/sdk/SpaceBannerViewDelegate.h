#pragma once
// What the space banner tells its delegate, and the targeting answers it asks the delegate for at every
// ask of the service. All operations are optional; an answer of nothing is not sent. Main thread.

#include "sdk/Advert.h"
#include "sdk/AdvertTargeting.h"

#include <optional>
#include <string>

namespace sdk {

class SpaceBannerView;

class SpaceBannerViewDelegate {
public:
    virtual ~SpaceBannerViewDelegate() = default;

    virtual void didReceiveAdvert(const ns::Ref<SpaceBannerView>& banner) { (void)banner; }
    // No advert came; the banner keeps the advert it showed before, if any.
    virtual void didFailToReceiveAdvert(const ns::Ref<SpaceBannerView>& banner, const AdvertError& error)
    {
        (void)banner;
        (void)error;
    }
    // The advert was tapped; the advertiser's page opens full screen next.
    virtual void didClickAdvert(const ns::Ref<SpaceBannerView>& banner) { (void)banner; }
    virtual void willEnterFullScreen(const ns::Ref<SpaceBannerView>& banner) { (void)banner; }
    // The page was closed and is off the screen.
    virtual void didLeaveFullScreen(const ns::Ref<SpaceBannerView>& banner) { (void)banner; }

    // Targeting answers.
    virtual std::optional<AdvertGender> genderForAdvert(const ns::Ref<SpaceBannerView>& banner)
    {
        (void)banner;
        return std::nullopt;
    }
    virtual std::optional<std::string> postalCodeForAdvert(const ns::Ref<SpaceBannerView>& banner)
    {
        (void)banner;
        return std::nullopt;
    }
    // "yyyyMMdd".
    virtual std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<SpaceBannerView>& banner)
    {
        (void)banner;
        return std::nullopt;
    }
    virtual std::optional<std::string> keywordForAdvert(const ns::Ref<SpaceBannerView>& banner)
    {
        (void)banner;
        return std::nullopt;
    }
};

} // namespace sdk
