/*
 * Checks the simulated network kind and what follows from it. The tests cover the reachability
 * helper's answers, the change notification, the disconnection count and reading kinds from text.
 * FreshSharedInstances gives each test its own shared state. After a reset the kind is WiFi again,
 * while the disconnection count carries over.
 */
#include "device/Network.h"
#include "system/DeviceReachability.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "support/FreshSharedInstances.h"

#include <gtest/gtest.h>

namespace {

class NetworkTest : public ::testing::Test {
protected:
    testing_support::FreshSharedInstances m_fresh;
};

TEST_F(NetworkTest, TheReachabilityHelperFollowsTheNetwork)
{
    struct Case {
        device::NetworkKind kind;
        bool available;
        bool wifi;
    } cases[] = {
        { device::NetworkKind::WiFi, true, true },
        { device::NetworkKind::Cellular, true, false },
        { device::NetworkKind::None, false, false },
    };
    // Each kind is set in turn: only WiFi reports WiFi active, and only None reports no network.
    for (const Case& c : cases) {
        device::Network::setKind(c.kind);
        EXPECT_EQ(sys::DeviceReachability::isNetworkAvailable(), c.available) << device::Network::textForKind(c.kind);
        EXPECT_EQ(sys::DeviceReachability::isWiFiActive(), c.wifi) << device::Network::textForKind(c.kind);
    }
}

TEST_F(NetworkTest, OnlyARealChangeIsAnnounced)
{
    int changes = 0;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(
        device::Network::kNetworkDidChangeNotification, {}, [&](const ns::Notification&) { ++changes; });
    // The kind starts as WiFi, so setting WiFi is no change and posts nothing. The repeated
    // Cellular posts nothing either, which leaves two changes.
    device::Network::setKind(device::NetworkKind::WiFi);
    EXPECT_EQ(changes, 0);
    device::Network::setKind(device::NetworkKind::Cellular);
    device::Network::setKind(device::NetworkKind::Cellular);
    device::Network::setKind(device::NetworkKind::None);
    EXPECT_EQ(changes, 2);
}

TEST_F(NetworkTest, EveryLossIsCountedAndAResetKeepsTheCount)
{
    const auto before = device::Network::disconnections();
    // Trace: None from WiFi counts one and the second None counts nothing. Cellular counts nothing
    // and the last None counts a second, so the count rises by 2.
    device::Network::setKind(device::NetworkKind::None);
    device::Network::setKind(device::NetworkKind::None);
    device::Network::setKind(device::NetworkKind::Cellular);
    device::Network::setKind(device::NetworkKind::None);
    EXPECT_EQ(device::Network::disconnections(), before + 2);
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(device::Network::kind(), device::NetworkKind::WiFi);
    EXPECT_EQ(device::Network::disconnections(), before + 2) << "a count that went back would look like a new loss";
}

TEST_F(NetworkTest, KindsAreReadFromTheirNames)
{
    // Names match without regard to case, and unknown or empty text gives nullopt.
    EXPECT_EQ(device::Network::kindFromText("WiFi"), device::NetworkKind::WiFi);
    EXPECT_EQ(device::Network::kindFromText("cellular"), device::NetworkKind::Cellular);
    EXPECT_EQ(device::Network::kindFromText("NONE"), device::NetworkKind::None);
    EXPECT_EQ(device::Network::kindFromText("3g"), std::nullopt);
    EXPECT_EQ(device::Network::kindFromText(""), std::nullopt);
}

} // namespace
