/*
 * Checks Timer on the main run loop under the fixture's stepped clock: firing order and times
 * within one advance(), timers scheduled during an advance, invalidation from callbacks and from
 * other threads, retention of a target, fire(), interval clamping, and ScopedTimer ownership. The
 * TimerTest fixture records each firing as a name and the seconds elapsed since the fixture was
 * built, so the expectations compare exact times.
 */
#include "foundation/RunLoop.h"
#include "foundation/ScopedTimer.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Records which timer fired at which second after the test's start.
class TimerTest : public testing_support::MainLoopFixture {
protected:
    using Firing = std::pair<std::string, double>;

    ns::Timer::Callback record(std::string name)
    {
        // The callback captures this, so a recording timer must not fire once the fixture is gone;
        // each test invalidates its repeating timers or lets one-shot timers finish.
        return [this, name = std::move(name)](ns::Timer&) { firings.emplace_back(name, ns::Clock::now() - start); };
    }

    // Read when the fixture is built, before any advance(), so recorded times start from 0.
    const double start = ns::Clock::now();
    std::vector<Firing> firings;
};

class Target : public ns::Object {
public:
    void tick(ns::Timer&) { ++ticks; }
    int ticks = 0;
};

TEST_F(TimerTest, OneAdvanceFiresEverythingDueInDueOrderAtItsOwnTime)
{
    using R = ns::Timer::Repeats;
    struct Case {
        const char* name;
        double interval;
        R repeats;
    };
    // Scheduled in this order; "c" and "b2" share a due time with earlier timers.
    const Case cases[] = {
        { "a", 5, R::No }, { "b", 2, R::Yes }, { "c", 5, R::No }, { "d", 0.5, R::No }, { "e", 11, R::No },
        { "b2", 2, R::No },
    };
    std::vector<ns::Ref<ns::Timer>> timers;
    for (const auto& c : cases)
        timers.push_back(ns::Timer::scheduledTimer(c.interval, c.repeats, record(c.name)));

    // Within 6 s: d at 0.5; b and b2 at 2, in scheduling order; b at 4; a and c at 5, in
    // scheduling order; b at 6. e, due at 11, stays pending.
    advance(6);
    const std::vector<Firing> expected = {
        { "d", 0.5 }, { "b", 2 }, { "b2", 2 }, { "b", 4 }, { "a", 5 }, { "c", 5 }, { "b", 6 },
    };
    EXPECT_EQ(firings, expected);
    // advance() leaves the clock exactly at the end of the span, not at the last firing.
    EXPECT_EQ(ns::Clock::now() - start, 6);
    // b last fired at 6, so its next fire date is 8.
    EXPECT_EQ(timers[1]->fireDate().secondsSince1970 - start, 8);
    EXPECT_FALSE(timers[0]->isValid());
    EXPECT_TRUE(timers[4]->isValid());
    // b repeats, so it is invalidated before the fixture goes away.
    timers[1]->invalidate();
}

TEST_F(TimerTest, TimersScheduledWithinTheSpanFireBeforeAdvanceReturns)
{
    // At 1 s a callback schedules a timer due at 3 s, whose callback schedules one due at 3.5 s.
    auto first = ns::Timer::scheduledTimer(1, ns::Timer::Repeats::No, [this](ns::Timer&) {
        firings.emplace_back("first", ns::Clock::now() - start);
        // Scheduled at 1 s, so it is due at 3; the third timer is then due at 3 + 0.5.
        ns::Timer::scheduledTimer(2, ns::Timer::Repeats::No, [this](ns::Timer&) {
            firings.emplace_back("second", ns::Clock::now() - start);
            ns::Timer::scheduledTimer(0.5, ns::Timer::Repeats::No, record("third"));
        });
    });
    auto late = ns::Timer::scheduledTimer(3.25, ns::Timer::Repeats::No, record("late"));
    advance(4);
    // late, already scheduled for 3.25, fires between second and third, so timers created during
    // the advance are ordered together with existing ones.
    const std::vector<Firing> expected = { { "first", 1 }, { "second", 3 }, { "late", 3.25 }, { "third", 3.5 } };
    EXPECT_EQ(firings, expected);
}

TEST_F(TimerTest, InvalidateFromACallbackStopsItselfOrAnother)
{
    ns::Ref<ns::Timer> victim;
    int selfFirings = 0;
    // Fires at 1 and 2 and invalidates itself on the second firing.
    auto selfStopping = ns::Timer::scheduledTimer(1, ns::Timer::Repeats::Yes, [&](ns::Timer& timer) {
        if (++selfFirings == 2)
            timer.invalidate();
    });
    // Due at the same moment as the killer, but scheduled after it: it must not fire.
    auto killer = ns::Timer::scheduledTimer(3, ns::Timer::Repeats::No, [&](ns::Timer&) { victim->invalidate(); });
    victim = ns::Timer::scheduledTimer(3, ns::Timer::Repeats::Yes, record("victim"));

    advance(10);
    EXPECT_EQ(selfFirings, 2);
    EXPECT_FALSE(selfStopping->isValid());
    EXPECT_TRUE(firings.empty());
    EXPECT_FALSE(victim->isValid());
    // No timer is left on the loop: the killer was a one-shot and the other two were invalidated.
    EXPECT_EQ(ns::RunLoop::main()->timerCount(), 0u);
}

TEST_F(TimerTest, ATargetIsKeptAliveUntilTheTimerIsInvalidated)
{
    auto target = ns::alloc<Target>();
    ns::Weak<Target> watch = target;
    // The target-and-method form holds a strong reference to the target.
    auto repeating = ns::Timer::scheduledTimer(3.0, target, &Target::tick, ns::Timer::Repeats::Yes);
    auto once = ns::Timer::scheduledTimer(1.0, target, &Target::tick, ns::Timer::Repeats::No);
    ASSERT_TRUE(repeating && once);
    EXPECT_EQ(repeating->target(), target);
    // After this reset only the two timers keep the target alive.
    target.reset();
    ASSERT_FALSE(watch.expired());

    advance(6);
    // Ticks at 3 and 6 from the repeating timer and at 1 from the one-shot: 3 in all.
    EXPECT_EQ(watch.lock()->ticks, 3);
    EXPECT_EQ(once->target(), nullptr); // a one-shot timer lets go once it fired
    repeating->invalidate();
    // The repeating timer held the last reference, so invalidating it frees the target.
    EXPECT_TRUE(watch.expired());

    // A null target gives no timer.
    EXPECT_EQ(ns::Timer::scheduledTimer(1.0, ns::Ref<Target>(), &Target::tick, ns::Timer::Repeats::Yes), nullptr);
}

TEST_F(TimerTest, FireCallsAtOnceAndKeepsARepeatingSchedule)
{
    auto repeating = ns::Timer::scheduledTimer(2, ns::Timer::Repeats::Yes, record("r"));
    auto once = ns::Timer::scheduledTimer(2, ns::Timer::Repeats::No, record("o"));
    // fire() calls the callback now; the repeating timer keeps its fire date of 2, while the
    // one-shot is invalidated.
    repeating->fire();
    once->fire();
    EXPECT_EQ(firings, (std::vector<Firing> { { "r", 0 }, { "o", 0 } }));
    EXPECT_TRUE(repeating->isValid());
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(repeating->fireDate().secondsSince1970 - start, 2);

    advance(2);
    // At 2 s only r fires, because fire() already ended o.
    EXPECT_EQ(firings.size(), 3u); // only the repeating one, on its schedule
    repeating->invalidate();
    // fire() on an invalidated timer does nothing.
    repeating->fire();
    EXPECT_EQ(firings.size(), 3u);
}

TEST_F(TimerTest, IntervalsAreClampedAsOnThePlatform)
{
    // A negative interval is clamped to 0, and a repeating timer with interval 0 gets 0.0001.
    auto negative = ns::Timer::scheduledTimer(-4, ns::Timer::Repeats::No, record("negative"));
    auto zeroRepeat = ns::Timer::scheduledTimer(0, ns::Timer::Repeats::Yes, [](ns::Timer&) {});
    EXPECT_EQ(negative->timeInterval(), 0);
    EXPECT_EQ(zeroRepeat->timeInterval(), 0.0001);
    // runPending fires the now-due one-shot without moving the clock; zeroRepeat records nothing.
    ns::RunLoop::main()->runPending();
    EXPECT_EQ(firings, (std::vector<Firing> { { "negative", 0 } }));
    zeroRepeat->invalidate();
}

TEST_F(TimerTest, InvalidateFromAnotherThreadStopsTheTimerAndReleasesItsCallback)
{
    // use_count of held shows whether the timer's callback still holds its capture.
    auto held = std::make_shared<int>(0);
    auto timer = ns::Timer::scheduledTimer(1, ns::Timer::Repeats::Yes, [held](ns::Timer&) { ++*held; });
    advance(1);
    ASSERT_EQ(*held, 1);

    std::thread other([timer] { timer->invalidate(); });
    other.join();
    // Only the local reference is left, so invalidate() on the other thread released the callback
    // before returning.
    EXPECT_EQ(held.use_count(), 1);
    advance(5);
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(ns::RunLoop::main()->timerCount(), 0u);
}

TEST_F(TimerTest, InvalidateRacingTheFiringLoopLeavesNoTimerBehind)
{
    // A worker invalidates while the main loop keeps firing and rescheduling: whichever wins, the timer
    // ends up off the loop and never fires after invalidate() returned.
    for (int round = 0; round < 50; ++round) {
        // A 1 ms period makes each advance(0.001) fire and reschedule the timer, racing the
        // worker's invalidate().
        auto timer = ns::Timer::scheduledTimer(0.001, ns::Timer::Repeats::Yes, [](ns::Timer&) {});
        auto invalidated = std::make_shared<std::atomic<bool>>(false);
        std::thread other([timer, invalidated] {
            timer->invalidate();
            *invalidated = true;
        });
        // The main thread keeps firing until the worker has returned from invalidate().
        while (!invalidated->load())
            advance(0.001);
        other.join();
        EXPECT_EQ(ns::RunLoop::main()->timerCount(), 0u);
    }
}

// An owner whose repeating timer calls back into it weakly and goes when the owner goes.
class Ticker : public ns::Object {
public:
    void start()
    {
        // The callback captures a weak reference so it holds no strong reference back to the
        // ticker that owns it; reset() on the ScopedTimer replaces, and invalidates, any earlier
        // timer.
        m_timer.reset(ns::Timer::scheduledTimer(1, ns::Timer::Repeats::Yes, [weak = ns::Weak<Ticker>(self<Ticker>())](ns::Timer&) {
            if (auto self = weak.lock())
                ++self->ticks;
        }));
    }
    int ticks = 0;
    ns::Ref<ns::Timer> timer() const { return m_timer.timer(); }

private:
    // Invalidates its timer when it is destroyed with the ticker, as the test below checks.
    ns::ScopedTimer m_timer;
};

TEST_F(TimerTest, DestroyingTheOwnerOfAScopedTimerInvalidatesIt)
{
    auto ticker = ns::alloc<Ticker>();
    ticker->start();
    advance(2);
    EXPECT_EQ(ticker->ticks, 2);
    auto first = ticker->timer();
    ticker->start(); // replacing the timer invalidates the one before
    EXPECT_FALSE(first->isValid());

    auto timer = ticker->timer();
    ticker.reset();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(ns::RunLoop::main()->timerCount(), 0u);
}

} // namespace
