/*
 * Tests the network scheduler under the manual clock: each tick polls the registered modules in
 * order and updates only those that accept, passing the clock time. The fixture's advance, tick
 * and drainScheduler move time and let the scheduler thread catch up before the checks read the
 * recording modules. Registration is posted to the scheduler thread, and resetting the shared
 * instances ends the thread and its list. The tick period comes from a setting or falls back to
 * kTickInterval.
 */
#include "NetSchedulerFixture.h"

#include "core/NetManager.h"
#include "core/NetModule.h"
#include "device/Settings.h"
#include "foundation/Clock.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using net_testing::CallLog;
using net_testing::RecordingModule;
using Answer = RecordingModule::Answer;

class NetManagerTest : public net_testing::NetSchedulerFixture {};

TEST_F(NetManagerTest, TheBaseModuleDeclinesEveryTickAndStartsEmpty)
{
    auto module = ns::alloc<NetModule>();
    // The base module declines whatever time it is given.
    EXPECT_FALSE(module->checkNetModule(3.0));
    EXPECT_EQ(module->lastTime, 0.0);
    EXPECT_FALSE(module->networkFlag);
    EXPECT_EQ(module->moniterThread(), nullptr);
}

TEST_F(NetManagerTest, ModulesArePolledEveryThreeSecondsOnTheSchedulerThread)
{
    NetManager& manager = startManager();
    // The scheduler's clock starts at the manual clock's present time.
    EXPECT_EQ(manager.timeWatcher(), ns::Clock::now());
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);

    // 2.9 s is short of a period; the drain shows no tick was due, so nothing was checked.
    advance(2.9);
    drainScheduler();
    EXPECT_TRUE(module->checks().empty());

    advance(0.1);
    // The tick runs on the scheduler thread, so the test waits for the record rather than reading
    // it at once.
    ASSERT_TRUE(spinUntil([&] { return module->checks().size() == 1; }, "the first tick"));
    tick();
    tick();
    // Each check gets the clock time of its tick: 3, 6 and 9 s.
    EXPECT_EQ(module->checks(), (std::vector<double> { 3.0, 6.0, 9.0 }));
    EXPECT_EQ(module->updates(), 3u);
    EXPECT_TRUE(module->calledOnItsThreadOnly());
}

TEST_F(NetManagerTest, AModuleRegisteredLaterStartsAtThatTimeAndIsPolledFromTheNextTick)
{
    startManager();
    for (int i = 0; i < 4; ++i)
        tick();
    // Four ticks give 12 s, and this half second puts the clock between ticks.
    advance(0.5);

    auto module = ns::alloc<RecordingModule>("late", Answer::Yes);
    registerAndWait(module);
    // Registration stamps lastTime with the time it happened, 12 + 0.5 = 12.5, read on the
    // scheduler thread where the field lives.
    EXPECT_EQ(onScheduler<double>([&] { return module->lastTime; }), 12.5);
    EXPECT_EQ(module->moniterThread(), NetManager::getInstance().schedulerThread());
    EXPECT_FALSE(module->networkFlag) << "no network change handled yet";
    EXPECT_TRUE(module->checks().empty());

    advance(2.5);
    // The next tick still falls on the scheduler's own grid: 12.5 + 2.5 = 15, not 3 s after
    // registration.
    ASSERT_TRUE(spinUntil([&] { return module->checks().size() == 1; }, "the tick at 15 s"));
    EXPECT_EQ(module->checks().front(), 15.0);
}

TEST_F(NetManagerTest, ModulesArePolledInRegistrationOrderAndOnlyThoseThatAcceptAreUpdated)
{
    startManager();
    auto log = std::make_shared<CallLog>();
    auto first = ns::alloc<RecordingModule>("A", Answer::Yes, log);
    auto declining = ns::alloc<RecordingModule>("B", Answer::No, log);
    auto last = ns::alloc<RecordingModule>("C", Answer::Yes, log);
    for (const auto& module : { first, declining, last })
        NetManager::getInstance().registerNetModule(module);
    drainScheduler();

    tick();
    tick();
    // Within a tick each module is checked and, when it accepts, updated before the next module is
    // asked. B is asked but never updated.
    const std::vector<std::string> oneTick { "A.check", "A.update", "B.check", "C.check", "C.update" };
    std::vector<std::string> twoTicks = oneTick;
    twoTicks.insert(twoTicks.end(), oneTick.begin(), oneTick.end());
    EXPECT_EQ(log->entries(), twoTicks);
    EXPECT_EQ(declining->updates(), 0u);
}

TEST_F(NetManagerTest, TheDownloadEnginesGuardRunsItOncePerTickEvenWhenTicksCatchUp)
{
    startManager();
    auto guarded = ns::alloc<RecordingModule>("guarded", Answer::Guarded);
    auto eager = ns::alloc<RecordingModule>("eager", Answer::Yes);
    registerAndWait(guarded);
    registerAndWait(eager);

    tick();
    tick();
    EXPECT_EQ(guarded->updates(), 2u);
    EXPECT_EQ(onScheduler<double>([&] { return guarded->lastTime; }), 6.0);

    // Three periods at once: the scheduler fires three ticks late, all reading the same time.
    advance(9);
    // The clock jumps from 6 to 15 s, so three ticks fire together, each given 15. The eager
    // module reaches 2 + 3 = 5 updates.
    ASSERT_TRUE(spinUntil([&] { return eager->updates() == 5; }, "three catch-up ticks"));
    drainScheduler();
    // The guarded module accepts the first late tick, since 15 − 6 > 0.05, and moves lastTime to
    // 15. The next two see a difference of 0 and decline, giving 2 + 1 = 3 updates.
    EXPECT_EQ(guarded->checks(), (std::vector<double> { 3, 6, 15, 15, 15 }));
    EXPECT_EQ(guarded->updates(), 3u);
    EXPECT_EQ(onScheduler<double>([&] { return guarded->lastTime; }), 15.0);
}

TEST_F(NetManagerTest, RegistrationPostsWithoutWaitingForABusyScheduler)
{
    startManager();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    {
        // The latch holds the scheduler thread, so registrations can only be queued while it
        // lives.
        net_testing::SchedulerLatch busy(NetManager::getInstance().schedulerThread());
        NetManager::getInstance().registerNetModule(module);
        EXPECT_EQ(module->moniterThread(), nullptr) << "not registered while the scheduler is busy";
        // A null module is queued as well; after release the tick below must still reach the real
        // module exactly once.
        NetManager::getInstance().registerNetModule(nullptr);
    }
    drainScheduler();
    EXPECT_EQ(module->moniterThread(), NetManager::getInstance().schedulerThread());
    tick();
    EXPECT_EQ(module->checks().size(), 1u);
}

TEST_F(NetManagerTest, ResettingStopsTheSchedulerAndCutsItsModulesOff)
{
    startManager();
    auto module = ns::alloc<RecordingModule>("A", Answer::Yes);
    registerAndWait(module);
    ns::Weak<ns::Thread> thread = NetManager::getInstance().schedulerThread();

    // Resetting tears down the scheduler: its thread object is released and the module loses its
    // thread.
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(thread.expired()) << "the thread object is gone, so its thread was joined";
    EXPECT_EQ(module->moniterThread(), nullptr);

    // A fresh scheduler starts its own clock and list.
    advance(1);
    // The clock moved 1 s first, so a fresh scheduler reading the present time differs from the
    // old one.
    NetManager& fresh = startManager();
    EXPECT_EQ(fresh.timeWatcher(), ns::Clock::now());
    tick();
    // The new scheduler's list starts empty, so the old module is never checked again.
    EXPECT_TRUE(module->checks().empty());
}

TEST_F(NetManagerTest, TheTickPeriodIsTheSettingWhenItIsAPositiveNumber)
{
    // Positive numbers, an integer included, become the period in seconds. Absent, zero, negative
    // and text values fall back to kTickInterval.
    const std::vector<std::pair<ns::Value, double>> cases = {
        { ns::Value(0.5), 0.5 }, { ns::Value(std::int64_t(7)), 7.0 }, { ns::Value(), NetManager::kTickInterval },
        { ns::Value(0.0), NetManager::kTickInterval }, { ns::Value(-2.0), NetManager::kTickInterval },
        { ns::Value(std::string("fast")), NetManager::kTickInterval },
    };
    for (const auto& [setting, period] : cases) {
        device::Settings::shared().setValue("SchedulerTickSeconds", setting);
        EXPECT_EQ(NetManager::tickInterval(), period) << setting.stringValue();
    }
}

} // namespace
