/*
 * Reads each advert setting anew from the shared device::Settings on every call, with no caching.
 * The service address goes through Settings::serviceAddress, while each id is read as plain text
 * by its key, and an unset id comes back as that call returns it.
 */
#include "sdk/AdvertSettings.h"

#include "device/Settings.h"

namespace sdk {

std::string AdvertSettings::serviceAddress()
{
    return device::Settings::shared().serviceAddress(kServiceAddressKey);
}

std::string AdvertSettings::bannerSpaceId()
{
    return device::Settings::shared().text(kBannerSpaceIdKey);
}

std::string AdvertSettings::bannerPublisherId()
{
    return device::Settings::shared().text(kBannerPublisherIdKey);
}

std::string AdvertSettings::bannerPlacementId()
{
    return device::Settings::shared().text(kBannerPlacementIdKey);
}

std::string AdvertSettings::interstitialPlacementId()
{
    return device::Settings::shared().text(kInterstitialPlacementIdKey);
}

std::string AdvertSettings::fullScreenSpaceId()
{
    return device::Settings::shared().text(kFullScreenSpaceIdKey);
}

} // namespace sdk
