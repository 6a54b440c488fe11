/*
 * Exercises the main run loop: the order of posted tasks, delayed tasks backed by timers, tasks
 * that hold their target weakly, and the different ways run, runOnce, runUntil and waitForWorkOnce
 * end. It also covers posting from other threads, refusing callers that do not own the loop,
 * resetting the main loop, and logging a task that throws. Every test takes ns::RunLoop::main()
 * afresh. Clock moves come from the fixture's advance(), and bounded waits come from its
 * spinUntil(), which also takes a description. ResetForTestingDropsTasksAndInvalidatesTimers shows
 * exactly what a reset loop lets go of.
 */
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using RunLoopTest = testing_support::MainLoopFixture;

// A minimal ref-counted object whose hits count shows whether a task reached it; weakTask and
// alloc need an ns::Object.
class Counter : public ns::Object {
public:
    int hits = 0;
};

// runPending runs only the tasks queued when it starts and returns how many ran. "a" and "b" run
// in the first round (2), and "a2", posted by "a", waits for the second (1).
TEST_F(RunLoopTest, PostedTasksRunInOrderAndTasksTheyPostWaitForTheNextRound)
{
    auto loop = ns::RunLoop::main();
    std::vector<std::string> order;
    loop->post([&] {
        order.push_back("a");
        loop->post([&] { order.push_back("a2"); });
    });
    loop->post([&] { order.push_back("b"); });

    EXPECT_EQ(loop->runPending(), 2u);
    EXPECT_EQ(order, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(loop->runPending(), 1u);
    EXPECT_EQ(order, (std::vector<std::string> { "a", "b", "a2" }));
    // An empty queue answers 0.
    EXPECT_EQ(loop->runPending(), 0u);
}

TEST_F(RunLoopTest, PostAfterRunsWhenTheClockReachesItsDate)
{
    auto loop = ns::RunLoop::main();
    int runs = 0;
    auto timer = loop->postAfter(2, [&] { ++runs; });
    ASSERT_TRUE(timer);
    // The fire date is exactly the manual clock's now plus the delay.
    EXPECT_EQ(timer->fireDate().secondsSince1970, ns::Clock::now() + 2);

    loop->runPending();
    // At 1.999 s the timer is 0.001 s short; the next 0.001 s reaches its date and runs it exactly
    // once.
    advance(1.999);
    EXPECT_EQ(runs, 0);
    advance(0.001);
    EXPECT_EQ(runs, 1);
    // A one-shot timer becomes invalid after it fires, so the later 10 s advance does not run it
    // again.
    EXPECT_FALSE(timer->isValid());
    advance(10);
    EXPECT_EQ(runs, 1);

    auto cancelled = loop->postAfter(1, [&] { ++runs; });
    cancelled->invalidate();
    advance(5);
    EXPECT_EQ(runs, 1);
    // The cancelled timer never ran, and timerCount 0 shows that both the fired timer and the
    // invalidated one were removed.
    EXPECT_EQ(loop->timerCount(), 0u);
}

// weakTask holds its target weakly: once the last strong Ref is reset, the queued task and the
// delayed task find it gone and do nothing. Only the task for kept adds a hit.
TEST_F(RunLoopTest, ATaskHoldingItsObjectWeaklyDoesNotTouchItOnceDestroyed)
{
    auto loop = ns::RunLoop::main();
    auto kept = ns::alloc<Counter>();
    auto dropped = ns::alloc<Counter>();
    ns::Weak<Counter> watch = dropped;
    loop->post(ns::weakTask(kept, [](Counter& counter) { ++counter.hits; }));
    loop->post(ns::weakTask(dropped, [](Counter& counter) { ++counter.hits; }));
    loop->postAfter(1, ns::weakTask(dropped, [](Counter& counter) { ++counter.hits; }));
    dropped.reset();
    EXPECT_TRUE(watch.expired()); // the queued tasks did not keep it alive

    loop->runPending();
    advance(1);
    EXPECT_EQ(kept->hits, 1);
}

// A stop called from inside a task ends run() after that task returns, so both posted tasks ran.
TEST_F(RunLoopTest, RunReturnsWhenStoppedOrWhenNothingIsLeft)
{
    auto loop = ns::RunLoop::main();
    std::vector<int> ran;
    loop->post([&] { ran.push_back(1); });
    loop->post([&] {
        ran.push_back(2);
        loop->stop();
    });
    loop->run();
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));

    // Nothing attached: run() and runOnce() return at once, as the platform's loop does.
    loop->run();
    EXPECT_FALSE(loop->runOnce());

    // A stop that arrives before the run is not lost, even with a timer that would keep the loop going.
    auto keepAlive = ns::Timer::scheduledTimer(10, ns::Timer::Repeats::Yes, [](ns::Timer&) {});
    // The stop is kept until the next run, which returns at once even though the repeating 10 s
    // timer would keep the loop alive.
    loop->stop();
    loop->run();
    // runOnce with a limit of now still answers true while a timer is attached. After the timer is
    // invalidated, nothing is attached and runOnce answers false.
    EXPECT_TRUE(loop->runOnce(ns::Date { ns::Clock::now() })); // a loop with a timer answers true
    keepAlive->invalidate();
    EXPECT_FALSE(loop->runOnce());
}

// A detached thread jumps the manual clock 5 s ahead, which wakes runUntil. The repeating 1 s
// timer then fires once for each of the five periods crossed, not just once.
TEST_F(RunLoopTest, RunUntilFollowsTimeMovedByAnotherThreadAndEndsAtItsDate)
{
    auto loop = ns::RunLoop::main();
    const double start = ns::Clock::now();
    std::vector<double> ticks;
    auto tick = ns::Timer::scheduledTimer(1, ns::Timer::Repeats::Yes, [&](ns::Timer&) { ticks.push_back(ns::Clock::now() - start); });
    auto manual = std::dynamic_pointer_cast<ns::ManualClock>(ns::Clock::current());
    // Shared ownership lets the detached thread keep the flag and the clock alive even if it
    // finishes after this test has returned.
    auto advanced = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(ns::detachNewThread([manual, advanced] {
        manual->advance(5);
        *advanced = true;
    }));

    // Blocks until the worker's advance; a loop that missed that wake-up would hang here.
    loop->runUntil(ns::Date { start + 5 });
    EXPECT_EQ(ticks.size(), 5u); // once for every period the jump crossed
    tick->invalidate();
    // Waiting for the worker's flag keeps the test from ending while the worker may still touch
    // the clock.
    EXPECT_TRUE(spinUntil([&] { return advanced->load(); }, "the advancing worker"));
}

// With no task and no timer at all, waitForWorkOnce sleeps until work comes from another thread (where
// runOnce answers false at once), and a stop ends the wait too.
TEST_F(RunLoopTest, WaitForWorkOnceWaitsWithNothingScheduledUntilATaskOrAStop)
{
    auto loop = ns::RunLoop::main();
    ASSERT_EQ(loop->pendingTaskCount(), 0u);
    ASSERT_EQ(loop->timerCount(), 0u);
    bool ran = false;
    std::thread poster([loop, &ran] { loop->post([&ran] { ran = true; }); });
    // Whether the post lands before or during the wait, waitForWorkOnce runs it and answers true.
    EXPECT_TRUE(loop->waitForWorkOnce());
    EXPECT_TRUE(ran);
    poster.join();

    std::thread stopper([loop] { loop->stop(); });
    // A stop from another thread also ends the wait, and the call still answers true.
    EXPECT_TRUE(loop->waitForWorkOnce());
    stopper.join();
}

TEST_F(RunLoopTest, SpinUntilAnswersFalseWhenItsWatchdogExpires)
{
    // A predicate that never holds answers false once the 0.05 s watchdog expires. A predicate
    // that already holds answers true even with a zero limit.
    EXPECT_FALSE(ns::RunLoop::main()->spinUntil([] { return false; }, 0.05));
    EXPECT_TRUE(ns::RunLoop::main()->spinUntil([] { return true; }, 0));
}

TEST_F(RunLoopTest, SpinUntilRunsWorkUntilThePredicateHolds)
{
    auto loop = ns::RunLoop::main();
    int stage = 0;
    loop->post([&] {
        stage = 1;
        loop->post([&] { stage = 2; });
    });
    // spinUntil keeps running tasks, including ones posted by earlier tasks, until stage reaches
    // 2.
    EXPECT_TRUE(spinUntil([&] { return stage == 2; }, "the chained tasks"));

    // A predicate made true by another thread that posts nothing to this loop.
    auto flag = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(ns::detachNewThread([flag] { *flag = true; }));
    // Nothing is posted here, so spinUntil has to notice the flag without a task to wake it.
    EXPECT_TRUE(spinUntil([&] { return flag->load(); }, "the worker's flag"));
}

TEST_F(RunLoopTest, RunningMembersRefuseAThreadThatDoesNotOwnTheLoop)
{
    auto main = ns::RunLoop::main();
    main->post([] {});
    ns::LogCapture log;
    // Starting at 99 makes the expected 0 prove that runPending really returned 0 on the other
    // thread.
    std::size_t ran = 99;
    std::thread other([&] {
        ran = main->runPending();
        EXPECT_FALSE(main->runOnce());
        EXPECT_FALSE(main->isCurrent());
    });
    other.join();
    // On a thread that does not own the loop, runPending runs nothing and logs the refusal, and
    // the task stays queued. isCurrent is false there and true on the main thread.
    EXPECT_EQ(ran, 0u);
    EXPECT_TRUE(log.contains("does not own the loop"));
    EXPECT_EQ(main->pendingTaskCount(), 1u);
    EXPECT_TRUE(main->isCurrent());
}

TEST_F(RunLoopTest, ResetForTestingDropsTasksAndInvalidatesTimers)
{
    auto loop = ns::RunLoop::main();
    auto counter = ns::alloc<Counter>();
    loop->post([counter] { ++counter->hits; });
    auto timer = ns::Timer::scheduledTimer(1, ns::Timer::Repeats::Yes, [counter](ns::Timer&) { ++counter->hits; });
    loop->stop();

    // The reset drops the queued task, invalidates the timer and forgets the stop made just before
    // it.
    ns::RunLoop::resetMainForTesting();
    EXPECT_FALSE(timer->isValid());
    // use_count 1 means both the task's closure and the timer's closure released their copies of
    // counter.
    EXPECT_EQ(counter.use_count(), 1); // the dropped task and the timer released what they held
    // Had the 1 s repeating timer survived, 5 s would have fired it five times.
    advance(5);
    EXPECT_EQ(loop->runPending(), 0u);
    EXPECT_EQ(counter->hits, 0);
    // The stop was forgotten too: the next run handles work instead of returning at once.
    bool ran = false;
    loop->post([&] { ran = true; });
    EXPECT_TRUE(loop->runOnce());
    EXPECT_TRUE(ran);
}

// Four threads post 500 tasks each, 2000 in all. Tasks from different posters may interleave, but
// each poster's tasks must run as 0..499. Only tasks on the main thread write seen and total, so
// neither needs a lock.
TEST_F(RunLoopTest, PostsFromManyThreadsArriveAllAndInEachPostersOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    auto loop = ns::RunLoop::main();
    std::vector<std::vector<int>> seen(kThreads);
    int total = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i)
                loop->post([&, t, i] {
                    seen[t].push_back(i);
                    ++total;
                });
        });
    }
    // spinUntil runs the tasks on this thread while the posters are still posting; the threads are
    // joined afterwards.
    EXPECT_TRUE(spinUntil([&] { return total == kThreads * kPosts; }, "every post"));
    for (auto& poster : posters)
        poster.join();
    for (const auto& sequence : seen) {
        ASSERT_EQ(sequence.size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(sequence[i], i);
    }
}

TEST_F(RunLoopTest, AThrowingTaskIsLoggedAndTheLoopGoesOn)
{
    auto loop = ns::RunLoop::main();
    ns::LogCapture log;
    bool after = false;
    loop->post([] { throw std::runtime_error("boom"); });
    loop->post([&] { after = true; });
    // The first task's exception is caught and logged with its message, and the same runPending
    // call still runs the next task.
    loop->runPending();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.contains("boom"));
}

} // namespace
