#include "AdvertBannerFixture.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"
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
    return "?";
}

void AdvertBannerFixture::SetUp()
{
    m_configPath = container().scratch() + "/onlineconfig.json";
    m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options { m_configPath });
    ASSERT_TRUE(m_services->start());
    device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
    window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    root = ns::alloc<ui::ViewController>()->init();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

void AdvertBannerFixture::TearDown()
{
    window = nullptr;
    root = nullptr;
    // The clients' requests end before their server does.
    ns::resetSharedInstancesForTesting();
    m_services->stop();
}

void AdvertBannerFixture::setAdverts(const std::string& json)
{
    ASSERT_TRUE(ns::writeFileAtomically(m_configPath, R"({"adverts": )" + json + "}"));
}

std::string AdvertBannerFixture::clickAddressOf(const std::string& id) const
{
    return m_services->baseAddress() + "/pages/advert-" + id + ".html";
}

ns::Ref<sdk::SpaceBannerView> AdvertBannerFixture::makeSpaceBanner(const ns::Ref<SpaceBannerJournal>& journal)
{
    auto banner = sdk::SpaceBannerView::bannerWithSpaceId(kSpaceId, sdk::SpaceBannerView::kPhoneSize, journal);
    if (banner)
        root->view()->addSubview(banner);
    return banner;
}

bool AdvertBannerFixture::waitForJournal(const Journal& journal, std::size_t size)
{
    return spinUntil([&] { return journal.size() >= size; }, std::to_string(size) + " journal entries");
}

} // namespace advert_testing
