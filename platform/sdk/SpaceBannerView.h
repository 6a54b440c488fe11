#pragma once
// The banner of the advert client that serves adverts by space id: made for a space and a size with a
// delegate, it asks for its first advert on the next turn of the main loop (so the maker can set it up
// first) and then every refresh interval. The targeting answers are asked from the delegate at every
// ask. The advertiser's page opens from the presenting controller (AdvertBannerView). The animation mask
// and the accelerometer flag are kept for the client; nothing here moves or listens to the device.
//
// The delegate is not retained. Main thread only.

#include "sdk/AdvertBannerView.h"
#include "sdk/SpaceBannerViewDelegate.h"

#include <cstdint>
#include <string>

namespace sdk {

class SpaceBannerView : public AdvertBannerView {
public:
    static constexpr ui::Size kPhoneSize { 320, 50 };
    static constexpr ui::Size kTabletSize { 640, 100 };
    // Every transition animation allowed.
    static constexpr std::int64_t kAllAnimations = -1;

    // The banner size for the phone's idiom: kTabletSize on a tablet, kPhoneSize otherwise.
    static ui::Size sizeForCurrentDevice();

    // A banner of the size at the origin; null for an empty space id or an empty size.
    static ns::Ref<SpaceBannerView> bannerWithSpaceId(const std::string& spaceId, ui::Size size,
        const ns::Ref<SpaceBannerViewDelegate>& delegate);

    const std::string& spaceId() const { return m_spaceId; }
    ui::Size adSize() const { return m_adSize; }

    ns::Ref<SpaceBannerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<SpaceBannerViewDelegate>& delegate) { m_delegate = delegate; }

    std::int64_t animationMask() const { return m_animationMask; }
    void setAnimationMask(std::int64_t mask) { m_animationMask = mask; }
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    void setAccelerometerEnabled(bool enabled) { m_accelerometerEnabled = enabled; }

    // The answers the last ask sent.
    const AdvertTargeting& lastTargeting() const { return m_lastTargeting; }

protected:
    AdvertQuery advertQuery() override;
    void advertDidArrive() override;
    void advertDidFail(const AdvertError& error) override;
    void advertWasClicked() override;
    void willEnterFullScreen() override;
    void didLeaveFullScreen() override;

private:
    std::string m_spaceId;
    ui::Size m_adSize;
    ns::Weak<SpaceBannerViewDelegate> m_delegate;
    std::int64_t m_animationMask = kAllAnimations;
    bool m_accelerometerEnabled = true;
    AdvertTargeting m_lastTargeting;
};

} // namespace sdk
