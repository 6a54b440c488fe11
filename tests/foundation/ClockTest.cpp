/*
 * Checks the process-wide clock. Nested Clock::Scope objects install a clock and put the previous
 * one back on exit. A ManualClock moves only when advanced, and it wakes Clock::sleepFor sleepers
 * and drives the main run loop's timers. The fixture's advance, clock and spinUntil act on the
 * manual clock it installs, which reads ManualClock::kDefaultStart when each test begins. Worker
 * threads are detached, so the flags they set live in shared_ptrs copied into their lambdas and
 * outlast the test body.
 */
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/ManualClock.h"
#include "foundation/Thread.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

using ClockTest = testing_support::MainLoopFixture;

TEST(ClockInstall, ScopesNestAndPutThePreviousClockBack)
{
    const auto outer = std::make_shared<ns::ManualClock>(1000);
    const auto inner = std::make_shared<ns::ManualClock>(5000);
    // Taken before any scope, so the last check proves that both scopes together restore whatever
    // clock was current before them.
    const auto real = ns::Clock::current();
    {
        ns::Clock::Scope outerScope(outer);
        EXPECT_EQ(ns::Clock::now(), 1000);
        {
            ns::Clock::Scope innerScope(inner);
            EXPECT_EQ(ns::Clock::now(), 5000);
            EXPECT_EQ(ns::Clock::date().secondsSince1970, 5000);
        }
        // Closing the inner scope reinstates the very same outer object, compared by pointer.
        EXPECT_EQ(ns::Clock::current(), outer);
    }
    EXPECT_EQ(ns::Clock::current(), real);
}

TEST_F(ClockTest, AdvanceMovesTimeForwardOnlyAndRefusesBadSpans)
{
    const double start = ns::Clock::now();
    EXPECT_EQ(start, ns::ManualClock::kDefaultStart);
    advance(2.5);
    EXPECT_EQ(ns::Clock::now(), start + 2.5);

    // Each refused span logs exactly one line while the capture is alive, which gives three lines
    // for the three bad values.
    ns::LogCapture log;
    for (double bad : { -1.0, std::nan(""), std::numeric_limits<double>::infinity() })
        advance(bad);
    EXPECT_EQ(ns::Clock::now(), start + 2.5);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(ClockTest, SleepOnTheManualClockReturnsOnlyOnceTimeReachesTheDeadline)
{
    auto woke = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(ns::detachNewThread([woke] {
        ns::Clock::sleepFor(5);
        *woke = true;
    }));
    // Waiting until the worker is counted as sleeping makes sure its 5-second deadline was taken
    // from the unadvanced time.
    ASSERT_TRUE(spinUntil([&] { return clock().sleepingThreadCount() == 1; }, "the worker sleeping"));

    // 4.9 leaves the worker 0.1 short of its deadline, so it must still be asleep.
    advance(4.9);
    EXPECT_FALSE(woke->load());
    EXPECT_EQ(clock().sleepingThreadCount(), 1u);

    advance(0.1);
    EXPECT_TRUE(spinUntil([&] { return woke->load(); }, "the sleeper waking"));
}

TEST_F(ClockTest, UninstallingTheManualClockReleasesItsSleepers)
{
    auto other = std::make_shared<ns::ManualClock>();
    auto woke = std::make_shared<std::atomic<bool>>(false);
    {
        ns::Clock::Scope scope(other);
        ASSERT_TRUE(ns::detachNewThread([woke] {
            ns::Clock::sleepFor(3600);
            *woke = true;
        }));
        ASSERT_TRUE(spinUntil([&] { return other->sleepingThreadCount() == 1; }, "the worker sleeping"));
    }
    // No time was advanced, so only closing the scope can have ended this hour-long sleep.
    EXPECT_TRUE(spinUntil([&] { return woke->load(); }, "the sleeper released"));
}

TEST_F(ClockTest, AdvanceMadeOnAWorkerWakesTheMainLoop)
{
    bool fired = false;
    ns::RunLoop::main()->postAfter(30, [&fired] { fired = true; });
    auto manual = std::dynamic_pointer_cast<ns::ManualClock>(ns::Clock::current());
    auto advanced = std::make_shared<std::atomic<bool>>(false);
    // The advance happens off the main thread, so the main loop has to be woken to notice that its
    // 30-second timer is due.
    ASSERT_TRUE(ns::detachNewThread([manual, advanced] {
        manual->advance(30);
        *advanced = true;
    }));
    EXPECT_TRUE(spinUntil([&] { return fired && advanced->load(); }, "the main-loop timer"));
}

} // namespace
