/*
 * Checks the host reachability object against the simulated network. It covers flags read with
 * getFlags, the callback delivered on the run loop the object is scheduled on, and the rules for
 * scheduling, unscheduling and dropping queued calls. Received collects each callback's flags and
 * thread under a mutex, because a callback may run on a worker thread while the test thread polls
 * count(). Tests change the network kind, then wait with spinUntil until the expected number of
 * callbacks has arrived.
 */
#include "system/Reachability.h"

#include "device/Network.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

using sys::Reachability;

using ReachabilityTest = testing_support::MainLoopFixture;

// What a callback received, from whichever thread it ran on.
struct Received {
    // Mutable so the const count() can lock it.
    mutable std::mutex lock;
    std::vector<std::uint32_t> flags;
    std::vector<ns::Ref<ns::Thread>> threads;

    Reachability::Callback callback()
    {
        // The lambda captures this, so the Received must outlive every call still able to run.
        return [this](std::uint32_t value) {
            std::lock_guard guard(lock);
            flags.push_back(value);
            threads.push_back(ns::Thread::currentThread());
        };
    }
    std::size_t count() const
    {
        std::lock_guard guard(lock);
        return flags.size();
    }
};

TEST_F(ReachabilityTest, FlagsFollowTheNetworkForEveryResolvableHost)
{
    // An empty host name gives no object at all.
    EXPECT_EQ(Reachability::reachabilityWithHostName(""), nullptr);

    // Expected flags per kind, the same for every host below. This includes invalid.example, whose
    // last label is not invalid, so it can still be read.
    const struct {
        device::NetworkKind kind;
        std::uint32_t flags;
    } kinds[] = {
        { device::NetworkKind::WiFi, 0x2 },
        { device::NetworkKind::Cellular, 0x40002 },
        { device::NetworkKind::None, 0x0 },
    };
    for (const char* host : { "127.0.0.1", "www.example.com", "invalid.example" }) {
        auto reachability = Reachability::reachabilityWithHostName(host);
        ASSERT_NE(reachability, nullptr) << host;
        EXPECT_EQ(reachability->hostName(), host);
        for (const auto& k : kinds) {
            device::Network::setKind(k.kind);
            // Preset to a value no case expects, so a read that left flags untouched would fail
            // the comparison.
            std::uint32_t flags = 0xdead;
            EXPECT_TRUE(reachability->getFlags(flags)) << host;
            EXPECT_EQ(flags, k.flags) << host << " on " << device::Network::textForKind(k.kind);
        }
    }
}

TEST_F(ReachabilityTest, HostsUnderTheReservedInvalidDomainCannotBeRead)
{
    // The reserved invalid name is matched without regard to case, with or without a trailing dot,
    // and as the bare name itself.
    for (const char* host : { "probe.invalid", "PROBE.Invalid", "probe.invalid.", "invalid" }) {
        auto reachability = Reachability::reachabilityWithHostName(host);
        ASSERT_NE(reachability, nullptr) << host;
        std::uint32_t flags = 0xdead;
        EXPECT_FALSE(reachability->getFlags(flags)) << host;
        EXPECT_EQ(flags, 0xdeadu) << "a failed read leaves the flags alone: " << host;
    }
}

TEST_F(ReachabilityTest, SchedulingDeliversTheCurrentStateOnceOnTheScheduledLoop)
{
    const struct {
        device::NetworkKind kind;
        const char* host;
        std::uint32_t flags;
    } cases[] = {
        { device::NetworkKind::None, "127.0.0.1", 0x0 },
        { device::NetworkKind::WiFi, "127.0.0.1", 0x2 },
        { device::NetworkKind::Cellular, "127.0.0.1", 0x40002 },
        { device::NetworkKind::WiFi, "probe.invalid", 0x0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " on " + std::string(device::Network::textForKind(c.kind)));
        device::Network::setKind(c.kind);
        // Runs out anything the network change queued before this object is made.
        ns::RunLoop::main()->runPending();
        auto reachability = Reachability::reachabilityWithHostName(c.host);
        Received received;
        reachability->setCallback(received.callback());
        ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
        EXPECT_EQ(received.count(), 0u) << "the first callback waits for the loop";

        ASSERT_TRUE(spinUntil([&] { return received.count() == 1; }, "the first callback"));
        // One more pass after the first call arrives checks that no second callback follows.
        ns::RunLoop::main()->runPending();
        EXPECT_EQ(received.flags, std::vector<std::uint32_t> { c.flags }) << "once, with the current state";
        EXPECT_EQ(received.threads.front(), ns::Thread::mainThread());
    }
}

TEST_F(ReachabilityTest, ChangesReachTheCallbackOnTheScheduledLoopInOrderNeverInsideTheChange)
{
    auto reachability = Reachability::reachabilityWithHostName("127.0.0.1");
    Received received;
    ASSERT_TRUE(reachability->setCallback(received.callback()));
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));

    device::Network::setKind(device::NetworkKind::Cellular);
    device::Network::setKind(device::NetworkKind::None);
    EXPECT_EQ(received.count(), 0u) << "the callback waits for the loop";

    // The first callback reads the network when it runs; each change brings its own.
    ASSERT_TRUE(spinUntil([&] { return received.count() == 3; }, "the first callback and two changes"));
    // Trace: the first callback runs after both changes and reads 0x0 for None; the Cellular
    // change then brings 0x40002 and the None change 0x0.
    EXPECT_EQ(received.flags, (std::vector<std::uint32_t> { 0x0, 0x40002, 0x0 }));
    for (const auto& thread : received.threads)
        EXPECT_EQ(thread, ns::Thread::mainThread());
}

TEST_F(ReachabilityTest, ChangesOnTheMainThreadAreDeliveredOnAScheduledWorkerLoop)
{
    auto worker = ns::alloc<ns::Thread>()->init();
    ASSERT_TRUE(worker->start());
    auto reachability = Reachability::reachabilityWithHostName("127.0.0.1");
    Received received;
    reachability->setCallback(received.callback());
    // Scheduled on the worker's loop, so callbacks run on the worker thread while the change is
    // made on the main thread.
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*worker->runLoop()));

    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return received.count() == 2; }, "the first callback and the change on the worker"));
    // The lock is held while the vectors are read because they are written from the worker thread.
    std::lock_guard guard(received.lock);
    // Whether the first callback ran before the change or after it, the change's state comes last.
    EXPECT_EQ(received.flags.back(), 0x40002u);
    for (const auto& thread : received.threads)
        EXPECT_EQ(thread, worker);
    worker->cancel();
}

TEST_F(ReachabilityTest, AnUnresolvableHostStillCallsBackWithNoFlags)
{
    auto reachability = Reachability::reachabilityWithHostName("probe.invalid");
    Received received;
    reachability->setCallback(received.callback());
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return received.count() == 2; }, "the first callback and the change"));
    // Even a host that cannot be read calls back on scheduling and on the change, each time with
    // flags 0.
    EXPECT_EQ(received.flags, (std::vector<std::uint32_t> { 0x0, 0x0 }));
}

TEST_F(ReachabilityTest, OneLoopAtATimeAndUnschedulingOnlyFromThatLoop)
{
    auto worker = ns::alloc<ns::Thread>()->init();
    auto reachability = Reachability::reachabilityWithHostName("127.0.0.1");
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    // A second schedule on the same loop is refused, just as one on another loop is.
    EXPECT_FALSE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    EXPECT_FALSE(reachability->scheduleWithRunLoop(*worker->runLoop()));
    // Unscheduling from a loop the object is not on fails. After the right unschedule, it can be
    // scheduled on another loop.
    EXPECT_FALSE(reachability->unscheduleFromRunLoop(*worker->runLoop()));
    EXPECT_TRUE(reachability->unscheduleFromRunLoop(*ns::RunLoop::main()));
    EXPECT_FALSE(reachability->unscheduleFromRunLoop(*ns::RunLoop::main()));
    EXPECT_TRUE(reachability->scheduleWithRunLoop(*worker->runLoop()));
}

TEST_F(ReachabilityTest, CallsAlreadyPostedAreDroppedWhenTheObjectGoesOrIsUnscheduled)
{
    Received released;
    Received unscheduled;
    Received kept;
    auto first = Reachability::reachabilityWithHostName("127.0.0.1");
    auto second = Reachability::reachabilityWithHostName("127.0.0.1");
    auto third = Reachability::reachabilityWithHostName("127.0.0.1");
    first->setCallback(released.callback());
    second->setCallback(unscheduled.callback());
    third->setCallback(kept.callback());
    for (const auto& reachability : { first, second, third })
        ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));

    device::Network::setKind(device::NetworkKind::None);
    // The None change has queued calls for all three objects; releasing first and unscheduling
    // second must drop theirs before the loop runs.
    first.reset();
    ASSERT_TRUE(second->unscheduleFromRunLoop(*ns::RunLoop::main()));

    ASSERT_TRUE(spinUntil([&] { return kept.count() == 2; }, "the kept object's first callback and change"));
    // An extra pass after kept has two calls gives any stray call for the other two a chance to
    // run before the counts are checked.
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(released.count(), 0u);
    EXPECT_EQ(unscheduled.count(), 0u);

    // Rescheduled, it hears the current state and the next change, but not the change it missed.
    ASSERT_TRUE(second->scheduleWithRunLoop(*ns::RunLoop::main()));
    device::Network::setKind(device::NetworkKind::WiFi);
    ASSERT_TRUE(spinUntil([&] { return unscheduled.count() == 2; }, "the rescheduled callbacks"));
    // Both calls read 0x2. Rescheduling delivers the current state, already WiFi when the loop
    // runs, and the WiFi change brings 0x2 again. The missed None change never arrives.
    EXPECT_EQ(unscheduled.flags, (std::vector<std::uint32_t> { 0x2, 0x2 }));
}

TEST_F(ReachabilityTest, AnEmptyCallbackSilencesTheObject)
{
    auto reachability = Reachability::reachabilityWithHostName("127.0.0.1");
    Received received;
    Received witness;
    auto other = Reachability::reachabilityWithHostName("127.0.0.1");
    reachability->setCallback(received.callback());
    other->setCallback(witness.callback());
    reachability->scheduleWithRunLoop(*ns::RunLoop::main());
    other->scheduleWithRunLoop(*ns::RunLoop::main());
    // Clearing the callback after scheduling succeeds, and no call reaches the old one. other,
    // scheduled the same way, shows that the first callback and the change were delivered.
    EXPECT_TRUE(reachability->setCallback(nullptr));
    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return witness.count() == 2; }, "the witness's first callback and change"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(received.count(), 0u);
}

} // namespace
