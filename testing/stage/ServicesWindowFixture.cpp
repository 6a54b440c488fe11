/*
 * Starts the local services before the settings and the window are set up, because the settings
 * entry needs their base address.
 */
#include "stage/ServicesWindowFixture.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"

namespace testing_support {

void ServicesWindowFixture::SetUp()
{
    m_configPath = container().scratch() + "/onlineconfig.json";
    m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options { m_configPath });
    // ASSERT_TRUE returns from SetUp on failure, so no settings entry or window is made for
    // services that did not start.
    ASSERT_TRUE(m_services->start());
    device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
    window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    root = ns::alloc<ui::ViewController>()->init();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
}

void ServicesWindowFixture::TearDown()
{
    window = nullptr;
    root = nullptr;
    ns::resetSharedInstancesForTesting();
    m_services->stop();
}

} // namespace testing_support
