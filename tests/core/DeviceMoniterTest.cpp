/*
 * The tests exercise the two monitor singletons on the network scheduler fixture. The model
 * identifier is read from device::Settings and named through a table that falls back to the
 * identifier itself. The network state stays false until a checker is registered. DeviceMoniterEx
 * keeps only upright and sideways orientations and owns the orientation notifications. The allowed
 * network kinds are stored in the user defaults once a checker exists. Readings that arrive
 * asynchronously are awaited with spinUntil.
 */
#include "NetSchedulerFixture.h"

#include "core/DeviceMoniter.h"
#include "core/DeviceMoniterEx.h"
#include "core/NetworkChecker.h"
#include "core/NetworkCheckerEx.h"
#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "uikit/Device.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using device::NetworkKind;
using ui::DeviceOrientation;

class DeviceMoniterTest : public net_testing::NetSchedulerFixture {};

// The fixture's settings start with iPhone3,1, as the first two expectations show.
TEST_F(DeviceMoniterTest, TheModelComesFromTheSettingsAndIsNamedByTheTable)
{
    EXPECT_EQ(DeviceMoniter::getInstance().platform(), "iPhone3,1");
    EXPECT_EQ(DeviceMoniter::getInstance().platformString(), "iPhone 4");

    const struct {
        const char* identifier;
        const char* name;
    } cases[] = {
        { "iPhone1,1", "iPhone 1G" },
        { "iPhone1,2", "iPhone 3G" },
        { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" },
        { "iPhone3,3", "iPhone 4" },
        { "iPod1,1", "iPod Touch 1G" },
        { "iPod2,1", "iPod Touch 2G" },
        { "iPod3,1", "iPod Touch 3G" },
        { "iPod4,1", "iPod Touch 4G" },
        { "iPad1,1", "iPad" },
        { "iPad2,1", "iPad 2 (WiFi)" },
        { "iPad2,2", "iPad 2 (GSM)" },
        { "iPad2,3", "iPad 2 (CDMA)" },
        { "i386", "Simulator" },
        // Outside the table, and near misses, the identifier answers itself.
        { "iPhone5,1", "iPhone5,1" },
        { "iphone3,1", "iphone3,1" },
        { "iPhone3,1 ", "iPhone3,1 " },
        { "", "" },
    };
    // platform() is read again on each call, so changing the setting between cases takes effect at
    // once. Only exact matches are named, so a changed case, a trailing space or an empty
    // identifier is returned unchanged.
    for (const auto& c : cases) {
        device::Settings::shared().setValue("DeviceModelIdentifier", c.identifier);
        EXPECT_EQ(DeviceMoniter::getInstance().platform(), c.identifier);
        // The identifier is printed in quotes so that a trailing space or an empty string is
        // visible in a failure.
        EXPECT_EQ(DeviceMoniter::getInstance().platformString(), c.name) << '"' << c.identifier << '"';
    }
}

// With no checker registered, getNetworkState answers false.
TEST_F(DeviceMoniterTest, TheNetworkAnswerNeedsAChecker)
{
    DeviceMoniter& moniter = DeviceMoniter::getInstance();
    EXPECT_EQ(&moniter, &DeviceMoniter::getInstance());
    EXPECT_FALSE(moniter.getNetworkState());

    // Registering creates a checker with supportNetwork 3, and the monitor reports a network at
    // once.
    moniter.registerNetworkChecker();
    ASSERT_NE(moniter.networkChecker(), nullptr);
    EXPECT_EQ(moniter.networkChecker()->supportNetwork(), 3u);
    EXPECT_TRUE(moniter.getNetworkState());

    device::Network::setKind(NetworkKind::None);
    // The change of network kind reaches the monitor asynchronously, so the loop is spun until it
    // reports none.
    ASSERT_TRUE(spinUntil([&] { return !moniter.getNetworkState(); }, "the monitor to see no network"));

    // A weak reference that expires after unregistering shows the monitor held the checker's last
    // strong reference. The state falls back to false.
    ns::Weak<NetworkChecker> checker = moniter.networkChecker();
    moniter.unregisterNetworkChecker();
    EXPECT_TRUE(checker.expired());
    EXPECT_FALSE(moniter.getNetworkState());
}

class DeviceMoniterExTest : public net_testing::NetSchedulerFixture {};

// The first getInstance starts orientation notifications. FaceUp, FaceDown and Unknown leave the
// kept value unchanged, as the steps show: 0 before any upright reading, then whatever was last
// kept.
TEST_F(DeviceMoniterExTest, OnlyUprightAndSidewaysOrientationsAreKept)
{
    DeviceMoniterEx& moniter = DeviceMoniterEx::getInstance();
    ui::Device& device = ui::Device::currentDevice();
    EXPECT_TRUE(device.isGeneratingDeviceOrientationNotifications());
    EXPECT_EQ(moniter.getUIInterfaceOrientation(), 0);

    const struct {
        DeviceOrientation turnedTo;
        std::int64_t kept;
    } steps[] = {
        { DeviceOrientation::FaceUp, 0 },
        { DeviceOrientation::Portrait, 1 },
        { DeviceOrientation::LandscapeLeft, 3 },
        { DeviceOrientation::FaceDown, 3 },
        { DeviceOrientation::PortraitUpsideDown, 2 },
        { DeviceOrientation::Unknown, 2 },
        { DeviceOrientation::LandscapeRight, 4 },
        { DeviceOrientation::FaceUp, 4 },
    };
    for (const auto& step : steps) {
        device.setOrientation(step.turnedTo);
        EXPECT_EQ(moniter.getUIInterfaceOrientation(), step.kept) << static_cast<int>(step.turnedTo);
    }

    // Destroying the shared monitor stops the orientation notifications it started.
    ns::SharedInstance<DeviceMoniterEx>::reset();
    EXPECT_FALSE(device.isGeneratingDeviceOrientationNotifications()) << "the monitor ends what it began";
}

// Registering a checker stores the default of 1 and hands it to the checker. An update made before
// registering is dropped, not stored.
TEST_F(DeviceMoniterExTest, TheAllowedKindsDefaultToWiFiOnlyAndAreStoredInTheUserDefaults)
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    DeviceMoniterEx& moniter = DeviceMoniterEx::getInstance();

    moniter.updateSupportNetwork(3);
    EXPECT_TRUE(defaults.objectForKey("SupportNetwork").isNull()) << "nothing is stored without a checker";

    moniter.registerNetworkChecker();
    EXPECT_EQ(defaults.integerForKey("SupportNetwork"), 1);
    ASSERT_NE(moniter.networkChecker(), nullptr);
    EXPECT_EQ(moniter.networkChecker()->supportNetwork(), 1u);
    EXPECT_FALSE(moniter.getNetworkState()) << "no network until the first reading";

    // Cellular is not allowed until the user allows it; allowing it reads the flags again at once.
    device::Network::setKind(NetworkKind::Cellular);
    // Waits for the checker's own reading of the cellular network. The monitor still answers
    // false, because the allowed kinds are 1.
    ASSERT_TRUE(spinUntil([&] { return moniter.networkChecker()->getNetworkStateEx() == 2; }, "the twin's reading"));
    EXPECT_FALSE(moniter.getNetworkState());
    // Raising the allowed kinds to 3 re-reads at once: the state turns true without spinning, and
    // 3 is written to the defaults.
    moniter.updateSupportNetwork(3);
    EXPECT_TRUE(moniter.getNetworkState());
    EXPECT_EQ(defaults.integerForKey("SupportNetwork"), 3);

    // The stored choice survives into a new process: a new monitor and a new load of the user defaults.
    ns::resetSharedInstancesForTesting();
    DeviceMoniterEx::getInstance().registerNetworkChecker();
    EXPECT_EQ(DeviceMoniterEx::getInstance().networkChecker()->supportNetwork(), 3u);
}

} // namespace
