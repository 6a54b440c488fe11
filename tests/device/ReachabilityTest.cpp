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

class ReachabilityTest : public testing_support::MainLoopFixture {
protected:
    ReachabilityTest() { device::Network::resetForTesting(); }
    ~ReachabilityTest() override { device::Network::resetForTesting(); }
};

// What a callback received, from whichever thread it ran on.
struct Received {
    mutable std::mutex lock;
    std::vector<std::uint32_t> flags;
    std::vector<ns::Ref<ns::Thread>> threads;

    Reachability::Callback callback()
    {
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
    EXPECT_EQ(Reachability::reachabilityWithHostName(""), nullptr);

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
            std::uint32_t flags = 0xdead;
            EXPECT_TRUE(reachability->getFlags(flags)) << host;
            EXPECT_EQ(flags, k.flags) << host << " on " << device::Network::textForKind(k.kind);
        }
    }
}

TEST_F(ReachabilityTest, HostsUnderTheReservedInvalidDomainCannotBeRead)
{
    for (const char* host : { "probe.invalid", "PROBE.Invalid", "probe.invalid.", "invalid" }) {
        auto reachability = Reachability::reachabilityWithHostName(host);
        ASSERT_NE(reachability, nullptr) << host;
        std::uint32_t flags = 0xdead;
        EXPECT_FALSE(reachability->getFlags(flags)) << host;
        EXPECT_EQ(flags, 0xdeadu) << "a failed read leaves the flags alone: " << host;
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
    device::Network::setKind(device::NetworkKind::WiFi);
    EXPECT_EQ(received.count(), 0u) << "the callback waits for the loop";

    ASSERT_TRUE(spinUntil([&] { return received.count() == 3; }, "three callbacks"));
    EXPECT_EQ(received.flags, (std::vector<std::uint32_t> { 0x40002, 0x0, 0x2 }));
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
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*worker->runLoop()));

    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return received.count() == 1; }, "the callback on the worker"));
    std::lock_guard guard(received.lock);
    EXPECT_EQ(received.flags.front(), 0x40002u);
    EXPECT_EQ(received.threads.front(), worker);
    worker->cancel();
}

TEST_F(ReachabilityTest, AnUnresolvableHostStillCallsBackWithNoFlags)
{
    auto reachability = Reachability::reachabilityWithHostName("probe.invalid");
    Received received;
    reachability->setCallback(received.callback());
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return received.count() == 1; }, "the callback"));
    EXPECT_EQ(received.flags.front(), 0u);
}

TEST_F(ReachabilityTest, OneLoopAtATimeAndUnschedulingOnlyFromThatLoop)
{
    auto worker = ns::alloc<ns::Thread>()->init();
    auto reachability = Reachability::reachabilityWithHostName("127.0.0.1");
    ASSERT_TRUE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    EXPECT_FALSE(reachability->scheduleWithRunLoop(*ns::RunLoop::main()));
    EXPECT_FALSE(reachability->scheduleWithRunLoop(*worker->runLoop()));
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
    first.reset();
    ASSERT_TRUE(second->unscheduleFromRunLoop(*ns::RunLoop::main()));

    ASSERT_TRUE(spinUntil([&] { return kept.count() == 1; }, "the kept object's callback"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(released.count(), 0u);
    EXPECT_EQ(unscheduled.count(), 0u);

    // Rescheduled, it hears the next change but not the one it missed.
    ASSERT_TRUE(second->scheduleWithRunLoop(*ns::RunLoop::main()));
    device::Network::setKind(device::NetworkKind::WiFi);
    ASSERT_TRUE(spinUntil([&] { return unscheduled.count() == 1; }, "the rescheduled callback"));
    EXPECT_EQ(unscheduled.flags.front(), 0x2u);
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
    EXPECT_TRUE(reachability->setCallback(nullptr));
    device::Network::setKind(device::NetworkKind::Cellular);
    ASSERT_TRUE(spinUntil([&] { return witness.count() == 1; }, "the witness callback"));
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(received.count(), 0u);
}

} // namespace
