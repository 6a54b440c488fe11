/*
 * Implements the advert banner fixture's helpers. errorName gives the text that the journal
 * delegates write after "failed: ". setAdverts rewrites the services' configuration file to choose
 * their answers. clickAddressOf builds the page address on the services' base. makeSpaceBanner
 * puts a space banner into the root controller's view. waitForJournal runs the loop until a
 * delegate has written enough entries.
 */
#include "AdvertBannerFixture.h"

#include "uikit/View.h"

namespace advert_testing {

std::string errorName(const sdk::AdvertError& error)
{
    switch (error.code) {
    case sdk::AdvertError::Code::NoFill:
        return "no fill";
    case sdk::AdvertError::Code::ServiceFailed:
        return "service failed";
    case sdk::AdvertError::Code::NetworkFailed:
        return "network failed";
    case sdk::AdvertError::Code::InvalidRequest:
        return "invalid request";
    }
    // Reached only for a code value outside the four named ones, so a journal still gets a
    // readable entry.
    return "?";
}

void AdvertBannerFixture::setAdverts(const std::string& json)
{
    // The text is spliced in unchanged, so json must itself be one JSON value; it becomes the
    // value of "adverts".
    ASSERT_TRUE(ns::writeFileAtomically(configPath(), R"({"adverts": )" + json + "}"));
}

std::string AdvertBannerFixture::clickAddressOf(const std::string& id) const
{
    return services().baseAddress() + "/pages/advert-" + id + ".html";
}

ns::Ref<sdk::SpaceBannerView> AdvertBannerFixture::makeSpaceBanner(const ns::Ref<SpaceBannerJournal>& journal)
{
    auto banner = sdk::SpaceBannerView::bannerWithSpaceId(kSpaceId, sdk::SpaceBannerView::kPhoneSize, journal);
    // A failed creation adds nothing and is returned as it is, for the test to check.
    if (banner)
        root->view()->addSubview(banner);
    return banner;
}

bool AdvertBannerFixture::waitForJournal(const Journal& journal, std::size_t size)
{
    // The size is a lower bound, so entries written after the wait began do not make it fail.
    return spinUntil([&] { return journal.size() >= size; }, std::to_string(size) + " journal entries");
}

} // namespace advert_testing
