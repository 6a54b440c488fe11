/*
 * Specialises AdvertBannerView for placement ids. Init stores both ids and sets the refresh
 * interval. advertQuery builds the banner request from the ids and the targeting fields. The
 * arrive and fail hooks pass the outcome to the delegate while it is alive.
 */
#include "sdk/PlacementBannerView.h"

namespace sdk {

ns::Ref<PlacementBannerView> PlacementBannerView::initWithPublisherId(const std::string& publisherId,
    const std::string& placementId, bool automaticRefresh)
{
    // The ids are checked before initWithFrame, so a refused banner is never framed.
    if (publisherId.empty() || placementId.empty())
        return nullptr;
    initWithFrame(ui::Rect(0, 0, kBannerSize.width, kBannerSize.height));
    m_publisherId = publisherId;
    m_placementId = placementId;
    m_automaticRefresh = automaticRefresh;
    // An interval of 0 is passed when automatic refresh is off.
    setRefreshInterval(automaticRefresh ? kAutomaticRefreshSeconds : 0);
    return self<PlacementBannerView>();
}

void PlacementBannerView::loadAd()
{
    requestAdvert();
}

AdvertQuery PlacementBannerView::advertQuery()
{
    AdvertTargeting targeting;
    targeting.gender = userGender;
    targeting.keywords = keywords;
    // The query is built afresh at each call, from m_adSize and the current keywords and gender,
    // so changes to them show in the next query.
    return AdvertQuery { "banner", { { "publisher", m_publisherId }, { "placement", m_placementId } }, m_adSize,
        std::move(targeting) };
}

void PlacementBannerView::advertDidArrive()
{
    // The delegate is held weakly; a delegate that is gone hears nothing.
    if (auto told = delegate())
        told->bannerViewDidLoadAd(self<PlacementBannerView>());
}

void PlacementBannerView::advertDidFail(const AdvertError& error)
{
    if (auto told = delegate())
        told->bannerViewDidFailToLoadAd(self<PlacementBannerView>(), error);
}

} // namespace sdk
