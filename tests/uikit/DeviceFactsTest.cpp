// The simulated phone's facts: settings with their defaults, and the vendor identifier kept in the sandbox.

#include "device/Settings.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/UUID.h"
#include "support/TempContainer.h"
#include "uikit/Device.h"

#include <gtest/gtest.h>

#include <filesystem>

using ui::Device;

// Shared instances are reset before and after each test, and each test has its own TempContainer,
// so settings and the vendor file never carry from one test into the next.
class DeviceFactsTest : public ::testing::Test {
protected:
    DeviceFactsTest() { ns::resetSharedInstancesForTesting(); }
    ~DeviceFactsTest() override { ns::resetSharedInstancesForTesting(); }

    testing_support::TempContainer m_container;
};

TEST_F(DeviceFactsTest, FactsComeFromTheSettings)
{
    auto& settings = device::Settings::shared();
    // An empty value for SystemVersion makes systemVersion fall back to "7.0".
    settings.setValue("SystemVersion", ns::Value());
    settings.setValue("DeviceModelIdentifier", ns::Value("iPad2,1"));
    settings.setValue("DeviceIdiom", ns::Value(std::int64_t(1)));
    Device& device = Device::currentDevice();
    EXPECT_EQ(device.systemVersion(), "7.0");
    // hw.machine answers the model identifier set above, while hw.model, with nothing set for it
    // here, answers nullopt rather than a string.
    EXPECT_EQ(Device::systemProperty("hw.machine"), "iPad2,1");
    EXPECT_EQ(Device::systemProperty("hw.model"), std::nullopt);
    // With no DeviceName set, name answers the same "iPad" as model; idiom 1 gives Pad here and 0
    // gives Phone below.
    EXPECT_EQ(device.model(), "iPad");
    EXPECT_EQ(device.name(), "iPad");
    EXPECT_EQ(device.userInterfaceIdiom(), ui::UserInterfaceIdiom::Pad);

    // The same Device reference reflects the new settings, so its facts are read from the settings
    // on each call.
    settings.setValue("SystemVersion", ns::Value("6.1.3"));
    settings.setValue("DeviceName", ns::Value("Test phone"));
    settings.setValue("DeviceIdiom", ns::Value(std::int64_t(0)));
    EXPECT_EQ(device.systemVersion(), "6.1.3");
    EXPECT_EQ(device.name(), "Test phone");
    EXPECT_EQ(device.userInterfaceIdiom(), ui::UserInterfaceIdiom::Phone);
}

TEST_F(DeviceFactsTest, TheVendorIdentifierIsMadeOnceAndKeptInTheSandbox)
{
    Device& device = Device::currentDevice();
    const std::string identifier = device.identifierForVendor();
    EXPECT_TRUE(ns::UUID::fromString(identifier).has_value()) << identifier;
    EXPECT_EQ(device.identifierForVendor(), identifier);

    // A damaged file is replaced by a new identifier.
    const std::string path = ns::Sandbox::preferencesPath() + "/VendorIdentifier.txt";
    ASSERT_TRUE(std::filesystem::exists(path));
    // Cut to five bytes, the file holds no readable UUID; the next call must make a fresh one and
    // keep it, so the call after returns it again.
    std::filesystem::resize_file(path, 5);
    const std::string fresh = device.identifierForVendor();
    EXPECT_NE(fresh, identifier);
    EXPECT_EQ(device.identifierForVendor(), fresh);

    // A second container, while it lives, stands for another installation, where the identifier
    // written in the first is not found.
    testing_support::TempContainer other;
    EXPECT_NE(device.identifierForVendor(), fresh) << "another container is another installation";
}
