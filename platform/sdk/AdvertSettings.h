#pragma once
// The settings (device::Settings) the advert clients read: where the advert service is, and the ids built
// into the app, which the online configuration may override. Any thread.

#include <string>

namespace sdk {

class AdvertSettings {
public:
    // The advert service's base address (a path on "ServicesBase" when it begins with "/").
    static constexpr const char* kServiceAddressKey = "AdvertServiceAddress";
    // The built-in space id of the space banner (7 digits).
    static constexpr const char* kBannerSpaceIdKey = "BannerSpaceId";
    // The built-in publisher id (18 letters and digits) and placement id (24 characters: letters, digits
    // and an underscore) of the placement banner.
    static constexpr const char* kBannerPublisherIdKey = "BannerPublisherId";
    static constexpr const char* kBannerPlacementIdKey = "BannerPlacementId";
    // The built-in placement id of the placement client's interstitial (24 characters like the banner's);
    // its publisher id is the banner's.
    static constexpr const char* kInterstitialPlacementIdKey = "InterstitialPlacementId";
    // The built-in space id of the space client's full-screen advert (7 digits).
    static constexpr const char* kFullScreenSpaceIdKey = "FullScreenSpaceId";

    static std::string serviceAddress();
    static std::string bannerSpaceId();
    static std::string bannerPublisherId();
    static std::string bannerPlacementId();
    static std::string interstitialPlacementId();
    static std::string fullScreenSpaceId();
};

} // namespace sdk
