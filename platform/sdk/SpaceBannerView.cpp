/*
 * Makes a banner for a space id and a size, asks for its first advert from a posted task, and
 * fills each ask's targeting from the delegate's answers. The base class's advert events go on to
 * the delegate. The delegate is held weakly, so events are dropped once it is gone.
 */
#include "sdk/SpaceBannerView.h"

#include "foundation/RunLoop.h"
#include "uikit/Device.h"

namespace sdk {

ui::Size SpaceBannerView::sizeForCurrentDevice()
{
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? kTabletSize : kPhoneSize;
}

ns::Ref<SpaceBannerView> SpaceBannerView::bannerWithSpaceId(const std::string& spaceId, ui::Size size,
    const ns::Ref<SpaceBannerViewDelegate>& delegate)
{
    // A size under one point on either side, such as 320 by 0.5, gives no banner.
    if (spaceId.empty() || size.width < 1 || size.height < 1)
        return nullptr;
    auto banner = std::static_pointer_cast<SpaceBannerView>(
        ns::alloc<SpaceBannerView>()->initWithFrame(ui::Rect(0, 0, size.width, size.height)));
    banner->m_spaceId = spaceId;
    banner->m_adSize = size;
    banner->m_delegate = delegate;
    // The posted task holds the banner weakly, so a banner released before the loop turns asks for
    // nothing.
    ns::Weak<SpaceBannerView> weak = banner;
    ns::RunLoop::main()->post([weak] {
        if (auto strong = weak.lock())
            strong->requestAdvert();
    });
    return banner;
}

AdvertQuery SpaceBannerView::advertQuery()
{
    AdvertTargeting targeting;
    // Targeting is rebuilt at every ask and is empty without a delegate. Only the keyword is
    // checked for empty text; the other answers pass as given.
    if (auto answering = delegate()) {
        auto me = self<SpaceBannerView>();
        targeting.gender = answering->genderForAdvert(me);
        targeting.postalCode = answering->postalCodeForAdvert(me);
        targeting.dateOfBirth = answering->dateOfBirthForAdvert(me);
        if (auto keyword = answering->keywordForAdvert(me); keyword && !keyword->empty())
            targeting.keywords.push_back(*keyword);
    }
    // Kept so that lastTargeting reports what this ask sends, even when it is empty.
    m_lastTargeting = targeting;
    return AdvertQuery { "banner", { { "space", m_spaceId } }, m_adSize, std::move(targeting) };
}

void SpaceBannerView::advertDidArrive()
{
    if (auto told = delegate())
        told->didReceiveAdvert(self<SpaceBannerView>());
}

void SpaceBannerView::advertDidFail(const AdvertError& error)
{
    if (auto told = delegate())
        told->didFailToReceiveAdvert(self<SpaceBannerView>(), error);
}

void SpaceBannerView::advertWasClicked()
{
    if (auto told = delegate())
        told->didClickAdvert(self<SpaceBannerView>());
}

void SpaceBannerView::willEnterFullScreen()
{
    if (auto told = delegate())
        told->willEnterFullScreen(self<SpaceBannerView>());
}

void SpaceBannerView::didLeaveFullScreen()
{
    if (auto told = delegate())
        told->didLeaveFullScreen(self<SpaceBannerView>());
}

} // namespace sdk
