#pragma once
// Shared by the advert banner tests: the local services in process with a configuration file of the
// test's own (whose "adverts" part chooses the answers), the settings pointed at them, a 320 x 480 window
// with a root controller to present the advertiser's page from, and delegates that write what they are
// told into a journal.

#include "foundation/FileIO.h"
#include "localservices/AdvertService.h"
#include "localservices/LocalServices.h"
#include "sdk/PlacementBannerView.h"
#include "sdk/SpaceBannerView.h"
#include "stage/ServicesWindowFixture.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace advert_testing {

using Journal = std::vector<std::string>;

std::string errorName(const sdk::AdvertError& error);

class SpaceBannerJournal : public ns::Object, public sdk::SpaceBannerViewDelegate {
public:
    void didReceiveAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { journal.push_back("received"); }
    void didFailToReceiveAdvert(const ns::Ref<sdk::SpaceBannerView>&, const sdk::AdvertError& error) override
    {
        journal.push_back("failed: " + errorName(error));
    }
    void didClickAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { journal.push_back("clicked"); }
    void willEnterFullScreen(const ns::Ref<sdk::SpaceBannerView>&) override { journal.push_back("will enter full screen"); }
    void didLeaveFullScreen(const ns::Ref<sdk::SpaceBannerView>&) override { journal.push_back("did leave full screen"); }

    std::optional<sdk::AdvertGender> genderForAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { return gender; }
    std::optional<std::string> postalCodeForAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { return postalCode; }
    std::optional<std::string> dateOfBirthForAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { return dateOfBirth; }
    std::optional<std::string> keywordForAdvert(const ns::Ref<sdk::SpaceBannerView>&) override { return keyword; }

    Journal journal;
    std::optional<sdk::AdvertGender> gender;
    std::optional<std::string> postalCode;
    std::optional<std::string> dateOfBirth;
    std::optional<std::string> keyword;
};

class PlacementBannerJournal : public ns::Object, public sdk::PlacementBannerViewDelegate {
public:
    void bannerViewDidLoadAd(const ns::Ref<sdk::PlacementBannerView>&) override { journal.push_back("loaded"); }
    void bannerViewDidFailToLoadAd(const ns::Ref<sdk::PlacementBannerView>&, const sdk::AdvertError& error) override
    {
        journal.push_back("failed: " + errorName(error));
    }

    Journal journal;
};

class AdvertBannerFixture : public testing_support::ServicesWindowFixture {
protected:
    static constexpr const char* kSpaceId = "7318406";
    static constexpr const char* kPublisherId = "Zv4Q9mT2kH7pL3xB8c";
    static constexpr const char* kPlacementId = "17XlvM5wQe9Ra2Tn_HbK6sYd";

    // The configuration file's "adverts" part, as JSON.
    void setAdverts(const std::string& json);
    std::vector<localservices::AdvertService::Ask> asks() { return services().adverts().asks(); }
    // "http://127.0.0.1:PORT/pages/advert-<id>.html"
    std::string clickAddressOf(const std::string& id) const;

    // A space banner for kSpaceId at the phone's size, told to the journal, in the root controller's view.
    ns::Ref<sdk::SpaceBannerView> makeSpaceBanner(const ns::Ref<SpaceBannerJournal>& journal);
    // Runs the loop until the journal holds that many entries.
    bool waitForJournal(const Journal& journal, std::size_t size);

};

} // namespace advert_testing
