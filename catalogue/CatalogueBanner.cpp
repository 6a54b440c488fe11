/*
 * Creates, configures and attaches the catalogue's advert banner. Its publisher and placement ids
 * come from online parameters, with the SDK's built-in ids as the fallback.
 */
#include "catalogue/CatalogueBanner.h"

#include "sdk/AdvertSettings.h"
#include "sdk/Analytics.h"
#include "sdk/PlacementBannerView.h"
#include "uikit/ViewController.h"

#include <string>

namespace {

std::string catalogueBannerId(const std::string& key, const std::string& builtIn)
{
    const auto value = sdk::Analytics::getConfigParams(key);
    // An empty parameter counts as absent, so the built-in id is used.
    return value && !value->empty() ? *value : builtIn;
}

} // namespace

ns::Ref<sdk::PlacementBannerView> addCatalogueBanner(ui::View& view, double y, const ns::Ref<ui::ViewController>& controller,
    const ns::Ref<sdk::PlacementBannerViewDelegate>& delegate)
{
    auto banner = ns::alloc<sdk::PlacementBannerView>()->initWithPublisherId(
        catalogueBannerId("player_domob_appid", sdk::AdvertSettings::bannerPublisherId()),
        catalogueBannerId("player_domob_place", sdk::AdvertSettings::bannerPlacementId()), true);
    if (!banner)
        return nullptr;
    banner->setAdSize(sdk::PlacementBannerView::kBannerSize);
    banner->setFrame(ui::Rect(0, y, 320, 50));
    banner->setDelegate(delegate);
    banner->setRootViewController(controller);
    view.addSubview(banner);
    banner->keywords = { "Game" };
    banner->userGender = sdk::AdvertGender::Male;
    banner->loadAd();
    // Hidden right after loadAd is called, so the ad loads while the screen decides when to show
    // it.
    banner->setHidden(true);
    return banner;
}
