// A change of the simulated phone's network travels: reachability callback on the main loop →
// "NetworkState_Update" → the checker re-reads → "NetworkState_Notify" (object: the checker) → the
// scheduler reads DeviceMoniter's answer on the main thread → every module's networkFlag, on the
// scheduler thread.

#include "NetSchedulerFixture.h"

#include "core/DeviceMoniter.h"
#include "core/DeviceMoniterEx.h"
#include "core/NetManager.h"
#include "core/NetworkChecker.h"
#include "core/NetworkCheckerEx.h"
#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Thread.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using device::NetworkKind;
using net_testing::RecordingModule;
using Answer = RecordingModule::Answer;

// Each test gets a fixture that records every "NetworkState_Update" as "update" and every
// "NetworkState_Notify" as "notify" with its object, in arrival order. It also records whether
// every one of them arrived on the main thread.
class NetworkNotificationChainTest : public net_testing::NetSchedulerFixture {
protected:
    NetworkNotificationChainTest()
    {
        auto& center = ns::NotificationCenter::defaultCenter();
        // The observers are added in the constructor, before any test starts up the monitor, so
        // even the first announcement after start-up is recorded.
        m_updates = center.addObserverForName(kNotificationNetworkStateUpdate, {}, [this](const ns::Notification&) {
            m_events.push_back("update");
            // The flag is and-ed, not assigned: a single delivery off the main thread keeps it
            // false for the rest of the test.
            m_onMainThread = m_onMainThread && ns::Thread::isMainThread();
        });
        m_notifies = center.addObserverForName(notice::kNetworkStateNotify, {}, [this](const ns::Notification& notification) {
            m_events.push_back("notify");
            // One object is pushed per notify, so the size of this list is the count of notifies
            // that notifyCount reads.
            m_notifyObjects.push_back(notification.object().asObject());
            m_onMainThread = m_onMainThread && ns::Thread::isMainThread();
        });
    }

    // The app's start-up: the monitor with its checker, then the scheduler.
    void startUp()
    {
        DeviceMoniter::getInstance().registerNetworkChecker();
        startManager();
    }

    // The start-up, then the first reachability callback handled by every module registered by then, and
    // the records cleared: what follows is what a change brings.
    void startUpAndSettle(const std::vector<ns::Ref<NetModule>>& modules = {})
    {
        startUp();
        for (const auto& module : modules)
            registerAndWait(module);
        // The modules are registered before the first callback is awaited, so they receive it too.
        // Exactly one notify is expected because the records start empty.
        ASSERT_TRUE(spinUntil([&] { return notifyCount() == 1; }, "the first announcement"));
        // The modules' flags are written on the scheduler thread, so the scheduler is drained
        // before the records are cleared and a test reads them.
        drainScheduler();
        m_events.clear();
        m_notifyObjects.clear();
    }

    std::size_t notifyCount() const { return m_notifyObjects.size(); }

    std::vector<std::string> m_events;
    std::vector<ns::Ref<ns::Object>> m_notifyObjects;
    bool m_onMainThread = true;

private:
    // Both are members, so both subscriptions last as long as the fixture does.
    ns::NotificationCenter::Observation m_updates;
    ns::NotificationCenter::Observation m_notifies;
};

TEST_F(NetworkNotificationChainTest, EverySwitchOfTheNetworkReachesEveryModule)
{
    // Starting with no network, every module settles on false, so the first step, to cellular, is
    // a real change.
    device::Network::setKind(NetworkKind::None);
    auto first = ns::alloc<RecordingModule>("A", Answer::Yes);
    auto second = ns::alloc<RecordingModule>("B", Answer::No);
    startUpAndSettle({ first, second });

    const struct {
        NetworkKind kind;
        bool flag;
    } steps[] = {
        { NetworkKind::Cellular, true },
        { NetworkKind::None, false },
        { NetworkKind::WiFi, true },
        { NetworkKind::None, false },
        { NetworkKind::Cellular, true },
    };
    // Counts the announcements expected so far: step n should raise the count from n-1 to n.
    std::size_t expectedNotifies = 0;
    for (const auto& step : steps) {
        const std::string label(device::Network::textForKind(step.kind));
        device::Network::setKind(step.kind);
        ++expectedNotifies;
        // setKind delivers nothing synchronously; the callback arrives only when spinUntil runs
        // the main loop.
        EXPECT_EQ(notifyCount(), expectedNotifies - 1) << label << ": nothing happens inside the switch itself";
        ASSERT_TRUE(spinUntil([&] { return notifyCount() == expectedNotifies; }, "the announcement of " + label));
        EXPECT_EQ(m_notifyObjects.back(), DeviceMoniter::getInstance().networkChecker()) << label;
        // By the time the notify is observed, the manager's flag already holds the step's value,
        // without draining the scheduler.
        EXPECT_EQ(NetManager::getInstance().networkFlag(), step.flag) << label;
        // Modules learn the flag on the scheduler thread, so the scheduler is drained before their
        // flags are read.
        drainScheduler();
        EXPECT_EQ(first->networkFlag, step.flag) << label;
        EXPECT_EQ(second->networkFlag, step.flag) << label;
    }
    // Five steps give ten events, strictly alternating update then notify, with no extra or
    // doubled announcement.
    std::vector<std::string> expectedEvents;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        expectedEvents.push_back("update");
        expectedEvents.push_back("notify");
    }
    EXPECT_EQ(m_events, expectedEvents);
    EXPECT_TRUE(m_onMainThread);

    // The tick hands the module the flag it was given.
    tick();
    // The last step, cellular, left the flag true, so the single tick records exactly one flag:
    // true.
    EXPECT_EQ(first->updateFlags(), (std::vector<bool> { true }));
    EXPECT_TRUE(first->calledOnItsThreadOnly());
}

TEST_F(NetworkNotificationChainTest, TheFlagIsCopiedIntoTheModulesOnTheSchedulerThreadNotTheMainThread)
{
    device::Network::setKind(NetworkKind::None);
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    startUpAndSettle({ module });
    ASSERT_FALSE(module->networkFlag);
    {
        // While busy lives, the scheduler thread is held. The announcement is still handled on the
        // main thread, but no module's flag can change yet. Leaving the block releases the
        // scheduler.
        net_testing::SchedulerLatch busy(NetManager::getInstance().schedulerThread());
        device::Network::setKind(NetworkKind::Cellular);
        ASSERT_TRUE(spinUntil([&] { return notifyCount() == 1; }, "the announcement"));
        EXPECT_TRUE(NetManager::getInstance().networkFlag()) << "the manager's flag is set on the main thread";
        EXPECT_FALSE(module->networkFlag) << "the module's flag waits for the scheduler thread";
    }
    // The flag is read with load() because it is written on the scheduler thread; polling takes
    // the place of drainScheduler here.
    ASSERT_TRUE(spinUntil([&] { return module->networkFlag.load(); }, "the module's flag"));
}

// No spinUntil runs here, so the first reachability callback is not yet handled. The monitor
// already reports its preset yes, while the manager and the module keep their initial false.
TEST_F(NetworkNotificationChainTest, BeforeAnyChangeTheMonitorSaysYesWhileModulesStillSayNo)
{
    device::Network::setKind(NetworkKind::None);
    startUp();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);
    EXPECT_TRUE(DeviceMoniter::getInstance().getNetworkState());
    EXPECT_FALSE(NetManager::getInstance().networkFlag());
    EXPECT_FALSE(module->networkFlag);
}

// The network the phone started with, and the flag everyone should then hold.
struct StartingNetwork {
    NetworkKind kind;
    bool flag;
};

class FirstCallbackTest : public NetworkNotificationChainTest, public testing::WithParamInterface<StartingNetwork> {
};

TEST_P(FirstCallbackTest, TellsEveryoneTheNetworkThePhoneStartedWith)
{
    // The starting kind is set before startUp and never changed, so the single notify can only
    // come from the first callback.
    device::Network::setKind(GetParam().kind);
    startUp();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);

    // No change of the network follows: the state at start-up arrives by itself.
    ASSERT_TRUE(spinUntil([&] { return notifyCount() == 1; }, "the first announcement"));
    EXPECT_EQ(m_notifyObjects.front(), DeviceMoniter::getInstance().networkChecker());
    EXPECT_EQ(DeviceMoniter::getInstance().getNetworkState(), GetParam().flag);
    EXPECT_EQ(NetManager::getInstance().networkFlag(), GetParam().flag);
    drainScheduler();
    EXPECT_EQ(module->networkFlag, GetParam().flag);
}

// Each case is named by textForKind of its network kind.
INSTANTIATE_TEST_SUITE_P(StartingNetworks, FirstCallbackTest,
    testing::Values(StartingNetwork { NetworkKind::None, false }, StartingNetwork { NetworkKind::WiFi, true },
        StartingNetwork { NetworkKind::Cellular, true }),
    [](const testing::TestParamInfo<StartingNetwork>& info) { return std::string(device::Network::textForKind(info.param.kind)); });

TEST_F(NetworkNotificationChainTest, AModuleRegisteredAfterAChangeStartsWithTheCurrentFlag)
{
    device::Network::setKind(NetworkKind::None);
    startUpAndSettle();
    device::Network::setKind(NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return notifyCount() == 1; }, "the announcement"));
    auto module = ns::alloc<RecordingModule>("late", Answer::Yes);
    // The late module registers after the change was announced, and its flag is already true, so
    // it gets the current flag at registration rather than from a later announcement.
    registerAndWait(module);
    EXPECT_TRUE(module->networkFlag);
}

TEST_F(NetworkNotificationChainTest, ATwinsAnnouncementMakesTheSchedulerReadTheMonitorsAnswer)
{
    // The monitor's checker probes a host it cannot resolve, so it never announces and keeps its preset
    // (Wi-Fi assumed: YES); the twin probes a host it can read and allows Wi-Fi only.
    device::Settings::shared().setValue("ReachabilityHost", "probe.invalid");
    // startUp reads the unresolvable host. The setting changes only afterwards, so the readable
    // host reaches only the twin's checker, registered next.
    startUp();
    device::Settings::shared().setValue("ReachabilityHost", "127.0.0.1");
    DeviceMoniterEx::getInstance().registerNetworkChecker();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);

    device::Network::setKind(NetworkKind::Cellular);
    // Two notifies are expected: the twin announces its own first state, then the change. The
    // monitor's checker announces neither.
    ASSERT_TRUE(spinUntil([&] { return notifyCount() == 2; }, "the twin's first announcement and the change"));
    const ns::Ref<ns::Object> twin = DeviceMoniterEx::getInstance().networkChecker();
    EXPECT_EQ(m_notifyObjects, (std::vector<ns::Ref<ns::Object>> { twin, twin }));
    EXPECT_FALSE(DeviceMoniterEx::getInstance().getNetworkState()) << "cellular is not allowed to the twin";
    EXPECT_TRUE(DeviceMoniter::getInstance().getNetworkState());
    drainScheduler();
    // The module follows DeviceMoniter's yes, although every announcement came from the twin,
    // whose own answer is no.
    EXPECT_TRUE(module->networkFlag) << "the scheduler follows the monitor, not the announcing twin";
}

TEST_F(NetworkNotificationChainTest, WithoutAMonitorCheckerTheSchedulerHandsOutNo)
{
    startManager();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);
    // This checker is never registered with the monitor, so DeviceMoniter has no checker for the
    // scheduler to read.
    auto checker = ns::alloc<NetworkChecker>()->initWithSupportNetwork(3);
    // Called directly, the checker announces at once: the count is already 1 without spinning the
    // main loop.
    checker->networkStateUpdate(nullptr);
    EXPECT_EQ(notifyCount(), 1u);
    // The announcement does arrive, but with no monitor checker the manager's answer is false, and
    // it is drained into the module as false.
    EXPECT_FALSE(NetManager::getInstance().networkFlag());
    drainScheduler();
    EXPECT_FALSE(module->networkFlag);
}

} // namespace
