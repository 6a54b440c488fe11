#pragma once
// The banner of the advert client that serves adverts by publisher id and placement id: made with both
// ids, it asks for an advert when told (loadAd) and, with automatic refresh on, again every
// kAutomaticRefreshSeconds after that. What it sends about the user (keywords, gender) is set on it.
// The advertiser's page opens from the root view controller.
//
// The delegate and the root view controller are not retained. Main thread only.

#include "sdk/AdvertBannerView.h"
#include "sdk/PlacementBannerViewDelegate.h"

#include <string>
#include <vector>

namespace sdk {

class PlacementBannerView : public AdvertBannerView {
public:
    static constexpr ui::Size kBannerSize { 320, 50 };
    static constexpr double kAutomaticRefreshSeconds = 30;

    // A banner of kBannerSize at the origin; null when either id is empty.
    ns::Ref<PlacementBannerView> initWithPublisherId(const std::string& publisherId, const std::string& placementId,
        bool automaticRefresh);

    const std::string& publisherId() const { return m_publisherId; }
    const std::string& placementId() const { return m_placementId; }
    bool automaticRefresh() const { return m_automaticRefresh; }

    // The size asked for (kBannerSize unless set).
    ui::Size adSize() const { return m_adSize; }
    void setAdSize(ui::Size size) { m_adSize = size; }

    ns::Ref<PlacementBannerViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PlacementBannerViewDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<ui::ViewController> rootViewController() const { return presentingController(); }
    void setRootViewController(const ns::Ref<ui::ViewController>& controller) { setPresentingController(controller); }

    std::vector<std::string> keywords;
    std::optional<AdvertGender> userGender;

    // Asks the service now (nothing while an ask is under way).
    void loadAd();

protected:
    AdvertQuery advertQuery() override;
    void advertDidArrive() override;
    void advertDidFail(const AdvertError& error) override;

private:
    std::string m_publisherId;
    std::string m_placementId;
    bool m_automaticRefresh = false;
    ui::Size m_adSize = kBannerSize;
    ns::Weak<PlacementBannerViewDelegate> m_delegate;
};

} // namespace sdk
