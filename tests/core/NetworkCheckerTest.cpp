/*
 * Tests the network checker and its twin, which read reachability flags, turn them into a state
 * (0, 1 or 2) and filter that state by a mask of allowed kinds. Flag reads come through the main
 * loop: each callback posts the checker's update notification, and a successful read announces the
 * checker on the common notify name. The fixture counts update notifications and collects the
 * announced objects, and the simulated network and the probe host setting drive the reads. The
 * tests cover the preset before the first callback, failed reads, a missing probe host, mask
 * changes and a checker released before its callback.
 */
#include "NetSchedulerFixture.h"

#include "core/NetworkChecker.h"
#include "core/NetworkCheckerEx.h"
#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "models/Notices.h"
#include "system/Reachability.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using device::NetworkKind;

class NetworkCheckerTest : public net_testing::NetSchedulerFixture {
protected:
    // Observers are registered before any checker exists, so even the first callback of each test
    // is counted.
    NetworkCheckerTest()
    {
        auto& center = ns::NotificationCenter::defaultCenter();
        // Counts only the plain checker's update notification; the twin posts under another name.
        m_updates = center.addObserverForName(kNotificationNetworkStateUpdate, {}, [this](const ns::Notification&) { ++m_updateCount; });
        m_notifies = center.addObserverForName(notice::kNetworkStateNotify, {},
            [this](const ns::Notification& notification) { m_notifyObjects.push_back(notification.object().asObject()); });
    }

    // Checkers read the probe host when they are created, so the tests set it before init.
    static void setProbeHost(const char* host) { device::Settings::shared().setValue("ReachabilityHost", host); }

    int m_updateCount = 0;
    std::vector<ns::Ref<ns::Object>> m_notifyObjects;

private:
    ns::NotificationCenter::Observation m_updates;
    ns::NotificationCenter::Observation m_notifies;
};

TEST_F(NetworkCheckerTest, FlagsGiveTheStateOnlyWhenReachableWithoutAConnectionToSetUp)
{
    // Each row pairs a flag word with the state networkStateForFlags must answer; the last row
    // adds bits that leave the result unchanged.
    const struct {
        std::uint32_t flags;
        std::int32_t state;
    } cases[] = {
        { 0x2, 1 },
        { 0x40002, 2 },
        { 0x6, 0 },
        { 0x0, 0 },
        { 0x40006, 0 },
        { 0x40000, 0 },
        { 0x4, 0 },
        { 0x2 | 0x1 | 0x8, 1 }, // other bits do not matter
    };
    // The flag word is printed in hex with a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(NetworkChecker::networkStateForFlags(c.flags), c.state) << std::hex << c.flags;
}

TEST_F(NetworkCheckerTest, TheAllowedKindsFilterTheState)
{
    // Mask 1 admits only WiFi and mask 2 only cellular. The state still names the kind, while
    // connected is true only when the mask admits it.
    const struct {
        NetworkKind kind;
        std::uint32_t mask;
        std::int32_t state;
        bool connected;
    } cases[] = {
        { NetworkKind::WiFi, 3, 1, true },
        { NetworkKind::Cellular, 3, 2, true },
        { NetworkKind::None, 3, 0, false },
        { NetworkKind::WiFi, 1, 1, true },
        { NetworkKind::Cellular, 1, 2, false },
        { NetworkKind::None, 1, 0, false },
        { NetworkKind::WiFi, 2, 1, false },
        { NetworkKind::Cellular, 2, 2, true },
    };
    for (const auto& c : cases) {
        device::Network::setKind(c.kind);
        auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(c.mask);
        auto twin = ns::alloc<NetworkCheckerEx>()->initWithSupportNetwork(c.mask);
        // A direct call with no callback argument reads the flags at once, without waiting for the
        // main loop.
        checker->networkStateUpdate(nullptr);
        twin->networkStateUpdate(nullptr);
        const auto label = std::string(device::Network::textForKind(c.kind)) + " with mask " + std::to_string(c.mask);
        EXPECT_EQ(checker->getNetworkState(), c.state) << label;
        EXPECT_EQ(checker->isNetworkConnect(), c.connected) << label;
        EXPECT_EQ(twin->getNetworkStateEx(), c.state) << label;
        EXPECT_EQ(twin->isNetworkConnect(), c.connected) << label;
    }
}

TEST_F(NetworkCheckerTest, BeforeTheFirstCallbackTheCheckerAssumesWiFiAndTheTwinNoNetwork)
{
    device::Network::setKind(NetworkKind::None);
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    auto twin = ns::alloc<NetworkCheckerEx>()->initWithSupportNetwork(3);
    // Before any callback the checker holds a preset flag word that reads as state 1, while the
    // twin holds 0.
    EXPECT_EQ(checker->networkFlag(), 0x2u);
    EXPECT_EQ(checker->getNetworkState(), 1);
    EXPECT_TRUE(checker->isNetworkConnect()) << "the flags are not read at creation";
    EXPECT_EQ(twin->networkFlag(), 0u);
    EXPECT_FALSE(twin->isNetworkConnect());
    // Creating a checker announces nothing.
    EXPECT_EQ(m_notifyObjects.size(), 0u);
    EXPECT_NE(checker->reachabilityRef(), nullptr);
}

TEST_F(NetworkCheckerTest, TheFirstCallbackAndEachChangeAreReadAndAnnouncedWithTheChecker)
{
    device::Network::setKind(NetworkKind::None);
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    // Nothing has arrived yet because the reachability callback is delivered through the main
    // loop.
    EXPECT_EQ(m_updateCount, 0) << "the callback comes through the main loop";
    ASSERT_TRUE(spinUntil([&] { return m_notifyObjects.size() == 1; }, "the first announcement"));
    EXPECT_EQ(m_updateCount, 1);
    // The first reading replaces the preset, so with no network the checker reports disconnected.
    EXPECT_EQ(checker->networkFlag(), 0u) << "the first reading replaces the preset";
    EXPECT_FALSE(checker->isNetworkConnect());

    device::Network::setKind(NetworkKind::Cellular);
    EXPECT_EQ(m_updateCount, 1) << "the callback comes through the main loop";
    ASSERT_TRUE(spinUntil([&] { return m_notifyObjects.size() == 2; }, "the announcement of the change"));
    EXPECT_EQ(m_updateCount, 2);
    // Both announcements carry the checker itself as their object.
    EXPECT_EQ(m_notifyObjects, (std::vector<ns::Ref<ns::Object>> { checker, checker }));
    EXPECT_EQ(checker->networkFlag(), 0x40002u);
    EXPECT_EQ(checker->getNetworkState(), 2);
}

TEST_F(NetworkCheckerTest, AFailedFlagReadChangesNothingAndAnnouncesNothing)
{
    // With this host the flag reads fail. Callbacks still post update notifications, but nothing
    // is announced and the preset stays in place.
    setProbeHost("probe.invalid");
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    ASSERT_NE(checker->reachabilityRef(), nullptr);
    device::Network::setKind(NetworkKind::None);
    ASSERT_TRUE(spinUntil([&] { return m_updateCount == 2; }, "the first reachability callback and the change"));
    EXPECT_TRUE(m_notifyObjects.empty());
    EXPECT_EQ(checker->networkFlag(), 0x2u);
    EXPECT_TRUE(checker->isNetworkConnect());

    // The mask change is kept, yet its immediate read fails too, so there is still no
    // announcement.
    checker->updateSupportNetwork(1);
    EXPECT_EQ(checker->supportNetwork(), 1u) << "the mask is kept even though the read fails";
    EXPECT_TRUE(m_notifyObjects.empty());
}

TEST_F(NetworkCheckerTest, WithoutAProbeHostTheCheckerKeepsItsPresetForGood)
{
    // With an empty host no reachability reference is made, so no callback ever comes.
    setProbeHost("");
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    EXPECT_EQ(checker->reachabilityRef(), nullptr);
    device::Network::setKind(NetworkKind::None);
    // The main loop is flushed first, so the counts below are not waiting on posted work.
    ns::RunLoop::main()->runPending();
    // Even a direct read does nothing here: no notification, and the preset's state 1 remains.
    checker->networkStateUpdate(nullptr);
    EXPECT_EQ(m_updateCount, 0);
    EXPECT_TRUE(m_notifyObjects.empty());
    EXPECT_EQ(checker->getNetworkState(), 1);
}

TEST_F(NetworkCheckerTest, ChangingTheAllowedKindsReadsTheFlagsAgainAtOnce)
{
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    device::Network::setKind(NetworkKind::Cellular);
    // Changing the mask reads the flags at once and announces synchronously. On cellular with mask
    // 1 the state is 2 but not connected.
    checker->updateSupportNetwork(1);
    EXPECT_EQ(m_notifyObjects.size(), 1u) << "announced at once, before the callback";
    EXPECT_EQ(checker->getNetworkState(), 2);
    EXPECT_FALSE(checker->isNetworkConnect());
    // Mask 3 admits cellular again, so the same reading now counts as connected.
    checker->updateSupportNetwork(3);
    EXPECT_TRUE(checker->isNetworkConnect());
}

TEST_F(NetworkCheckerTest, TheTwinListensToItsOwnUpdateAndStillAnnouncesOnTheCommonName)
{
    // The twin's own update name is counted separately from the plain checker's.
    int twinUpdates = 0;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(
        kNotificationNetworkStateUpdateEx, {}, [&](const ns::Notification&) { ++twinUpdates; });
    auto twin = ns::alloc<NetworkCheckerEx>()->initWithSupportNetwork(1);
    device::Network::setKind(NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return m_notifyObjects.size() == 2; }, "the twin's first announcement and the change"));
    EXPECT_EQ(twinUpdates, 2);
    // The plain update name is never posted by the twin.
    EXPECT_EQ(m_updateCount, 0);
    EXPECT_EQ(m_notifyObjects, (std::vector<ns::Ref<ns::Object>> { twin, twin }));
    EXPECT_EQ(twin->getNetworkStateEx(), 2);
    EXPECT_FALSE(twin->isNetworkConnect());
}

TEST_F(NetworkCheckerTest, ACheckerReleasedBeforeItsCallbackIsNotTouched)
{
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    auto witness = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    device::Network::setKind(NetworkKind::Cellular);
    // The checker is released before its callbacks reach the main loop. Those callbacks must skip
    // it, leaving only the witness's two announcements.
    checker.reset();
    ASSERT_TRUE(spinUntil([&] { return m_notifyObjects.size() == 2; }, "the witness's first announcement and the change"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(m_notifyObjects, (std::vector<ns::Ref<ns::Object>> { witness, witness }));
}

} // namespace
