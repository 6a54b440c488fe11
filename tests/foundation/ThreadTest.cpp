/*
 * Exercises ns::Thread and the perform helpers against a main loop that MainLoopFixture drives
 * with a stepped clock: advance() moves time and fires what is due, and spinUntil() pumps until a
 * condition holds, given a description of what it waits for. Workers are built with
 * alloc<Thread>()->init() or initWithBlock(), started, and then reached through performOn with
 * Wait::Yes or Wait::No. The tests follow a thread's life from start to end: a keep-alive timer
 * holding a body's loop open, cancel and destruction ending a serving thread, posts to finished
 * threads failing without blocking, and waiters released when a thread ends with their task still
 * queued.
 */
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using ThreadTest = testing_support::MainLoopFixture;

// A worker that serves its loop until cancelled, started.
ns::Ref<ns::Thread> startedWorker(const char* name = "worker")
{
    // init() gives the default body, which the tests show serving its loop until cancelled; EXPECT
    // is used rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    auto thread = ns::alloc<ns::Thread>()->init();
    thread->setName(name);
    EXPECT_TRUE(thread->start());
    return thread;
}

TEST_F(ThreadTest, AKeepAliveTimerKeepsAWorkerLoopRunningUntilItIsInvalidated)
{
    // The worker's body as the system writes it: a repeating timer that does nothing but keep the
    // loop alive, and the loop run again and again while a run answers true.
    struct Shared {
        // The worker writes keepAlive and the main thread reads and invalidates it, so both sides
        // take this mutex.
        std::mutex mutex;
        ns::Ref<ns::Timer> keepAlive; // guarded by mutex
        // Incremented by the timer on the worker and read by the main thread's spinUntil, hence
        // atomic.
        std::atomic<int> ticks { 0 };
        std::atomic<bool> loopEnded { false };
    };
    auto shared = std::make_shared<Shared>();
    // The body captures the shared_ptr, so the state stays alive for as long as either the test or
    // the worker holds it.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([shared] {
        auto loop = ns::RunLoop::current();
        // Scheduled from inside the body, so it lands on the worker's own loop and runs on the
        // fixture's clock, with a 10-second period.
        auto timer = ns::Timer::scheduledTimer(10, ns::Timer::Repeats::Yes, [shared](ns::Timer&) { ++shared->ticks; });
        {
            std::lock_guard lock(shared->mutex);
            shared->keepAlive = timer;
        }
        // runOnce keeps answering true while the timer is on the loop; once the timer is
        // invalidated the loop has nothing left and the body falls through.
        while (loop->runOnce()) {
        }
        shared->loopEnded = true;
    });
    ASSERT_TRUE(thread->start());
    // Waits for the timer to exist, so the later invalidate() has something to act on.
    ASSERT_TRUE(spinUntil([&] {
        std::lock_guard lock(shared->mutex);
        return shared->keepAlive != nullptr;
    }, "the keep-alive timer"));

    std::thread::id ranOn;
    // The perform still reaches the worker while its body sits in its own runOnce loop.
    EXPECT_TRUE(ns::performOn(thread, [&] { ranOn = std::this_thread::get_id(); }, ns::Wait::Yes));
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // Crosses the first period; the tick runs on the worker, so the test spins until it has been
    // seen.
    advance(10);
    EXPECT_TRUE(spinUntil([&] { return shared->ticks == 1; }, "the first tick"));
    // 10 + 25 puts the clock at 35 s, past the periods at 20 and 30, so the tick count is 1 + 2 =
    // 3.
    advance(25);
    EXPECT_TRUE(spinUntil([&] { return shared->ticks == 3; }, "a tick for each period crossed"));
    EXPECT_FALSE(thread->isFinished());

    // The lock stays held to the end of the test; the spinUntil below never takes it, so nothing
    // waits on it.
    std::lock_guard lock(shared->mutex);
    // Removing the only timer from another thread makes the worker's runOnce return false, and its
    // body then ends.
    shared->keepAlive->invalidate(); // from the main thread
    EXPECT_TRUE(spinUntil([&] { return thread->isFinished(); }, "the worker ending"));
    EXPECT_TRUE(shared->loopEnded);
}

TEST_F(ThreadTest, AWaitingPerformOnTheTargetsOwnThreadRunsInline)
{
    auto thread = startedWorker();
    std::vector<int> order;
    // A waiting perform aimed at the thread it is already on runs inline instead of queuing, which
    // would block forever; the recorded order 1, 2, 3 proves it.
    EXPECT_TRUE(ns::performOn(thread, [&] {
        order.push_back(1);
        EXPECT_TRUE(ns::performOn(thread, [&] { order.push_back(2); }, ns::Wait::Yes));
        order.push_back(3);
    }, ns::Wait::Yes));
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));

    bool ranInline = false;
    // The same rule holds for the main thread calling into itself.
    EXPECT_TRUE(ns::performOnMainThread([&] { ranInline = true; }, ns::Wait::Yes));
    EXPECT_TRUE(ranInline);
}

TEST_F(ThreadTest, AWaitingPerformFromAnotherThreadGetsTheResult)
{
    auto thread = startedWorker();
    int result = 0;
    // The lambda writes -1 if it ran on the main thread, so an inline run would be caught.
    EXPECT_TRUE(ns::performOn(thread, [&] { result = ns::Thread::isMainThread() ? -1 : 6 * 7; }, ns::Wait::Yes));
    EXPECT_EQ(result, 42);

    // The other way round: a worker waits for the main thread, which is spinning.
    auto onMain = std::make_shared<std::atomic<int>>(0);
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // Wait::No leaves the main thread free to spin, and the worker's waited perform completes only
    // because spinUntil pumps the main loop.
    ns::performOn(thread, [onMain, answered] {
        const bool ran = ns::performOnMainThread([onMain] { *onMain = ns::Thread::isMainThread() ? 1 : -1; }, ns::Wait::Yes);
        *answered = ran && *onMain == 1;
    }, ns::Wait::No);
    EXPECT_TRUE(spinUntil([&] { return answered->load(); }, "the worker's waited perform on the main thread"));
}

TEST_F(ThreadTest, PostingToAFinishedThreadDoesNothingAndDoesNotBlock)
{
    // The body returns at once, so the thread finishes right after it starts.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([] {});
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(spinUntil([&] { return thread->isFinished(); }, "the thread ending"));

    bool ran = false;
    // Neither form blocks or runs the task once the thread is finished; both report false.
    EXPECT_FALSE(ns::performOn(thread, [&] { ran = true; }, ns::Wait::Yes));
    EXPECT_FALSE(ns::performOn(thread, [&] { ran = true; }, ns::Wait::No));
    // A finished thread's loop gives no timer back for a delayed post.
    EXPECT_EQ(thread->runLoop()->postAfter(1, [&] { ran = true; }), nullptr);
    EXPECT_FALSE(ran);
    // A null thread reference is refused in the same way.
    EXPECT_FALSE(ns::performOn(ns::Ref<ns::Thread>(), [&] { ran = true; }, ns::Wait::Yes));
}

TEST_F(ThreadTest, AWaiterIsReleasedWhenTheThreadEndsWithoutRunningItsTask)
{
    auto go = std::make_shared<std::atomic<bool>>(false);
    // A body that never runs its loop: what is posted to it is dropped when it ends.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([go] { go->wait(false); });
    ASSERT_TRUE(thread->start());

    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto answer = std::make_shared<std::atomic<int>>(-1);
    // The waiting perform blocks until the task runs or the thread ends, so it is issued from its
    // own std::thread.
    std::thread waiter([thread, ran, answer] {
        *answer = ns::performOn(thread, [ran] { *ran = true; }, ns::Wait::Yes) ? 1 : 0;
    });
    // Releasing the body only after the task is queued makes the drop-on-end path the one being
    // tested.
    ASSERT_TRUE(spinUntil([&] { return thread->runLoop()->pendingTaskCount() == 1; }, "the queued task"));
    *go = true;
    go->notify_all();
    EXPECT_TRUE(spinUntil([&] { return answer->load() != -1; }, "the waiter released"));
    waiter.join();
    // 0 means performOn returned false: the task was dropped and never ran.
    EXPECT_EQ(answer->load(), 0);
    EXPECT_FALSE(ran->load());
}

TEST_F(ThreadTest, CancelEndsAServingThreadAndDestructionJoinsIt)
{
    auto thread = startedWorker();
    EXPECT_TRUE(ns::performOn(thread, [] {}, ns::Wait::Yes));
    // cancel ends the default body's serving loop.
    thread->cancel();
    EXPECT_TRUE(thread->isCancelled());
    EXPECT_TRUE(spinUntil([&] { return thread->isFinished(); }, "the cancelled thread ending"));

    auto running = startedWorker();
    EXPECT_TRUE(ns::performOn(running, [] {}, ns::Wait::Yes));
    auto loop = running->runLoop();
    // Dropping the last reference cancels and joins, so the loop refuses posts right after.
    running.reset(); // cancels and joins
    EXPECT_FALSE(loop->post([] {}));
}

TEST_F(ThreadTest, EveryThreadKnowsItselfAndItsLoop)
{
    EXPECT_TRUE(ns::Thread::isMainThread());
    EXPECT_EQ(ns::Thread::currentThread(), ns::Thread::mainThread());
    EXPECT_EQ(ns::Thread::mainThread()->runLoop(), ns::RunLoop::main());
    EXPECT_TRUE(ns::RunLoop::current()->isMain());

    auto thread = startedWorker("scheduler");
    EXPECT_EQ(thread->name(), "scheduler");
    EXPECT_TRUE(thread->isExecuting());
    ns::Ref<ns::Thread> seen;
    ns::Ref<ns::RunLoop> seenLoop;
    bool main = true;
    ns::performOn(thread, [&] {
        seen = ns::Thread::currentThread();
        seenLoop = ns::RunLoop::current();
        main = ns::Thread::isMainThread();
    }, ns::Wait::Yes);
    EXPECT_EQ(seen, thread);
    EXPECT_EQ(seenLoop, thread->runLoop());
    EXPECT_FALSE(main);
    EXPECT_FALSE(seenLoop->isMain());

    // A thread no Thread started gets a Thread object and a loop of its own.
    ns::Ref<ns::Thread> plainThread;
    ns::Ref<ns::RunLoop> plainLoop;
    std::thread plain([&] {
        plainThread = ns::Thread::currentThread();
        plainLoop = ns::RunLoop::current();
        // Repeated calls on the same plain thread give back the same Thread object.
        EXPECT_EQ(plainThread, ns::Thread::currentThread());
    });
    plain.join();
    ASSERT_TRUE(plainThread);
    EXPECT_EQ(plainThread->runLoop(), plainLoop);
    EXPECT_NE(plainLoop, ns::RunLoop::main());
    // The loop refuses posts once its thread has ended.
    EXPECT_FALSE(plainLoop->post([] {})); // that thread has ended, and its loop with it

    ns::LogCapture log;
    // Starting a thread that is already running is refused and logged.
    EXPECT_FALSE(thread->start());
    EXPECT_TRUE(log.contains("start refused"));
}

TEST_F(ThreadTest, PerformAfterDelayRunsOnTheCallingThreadsLoop)
{
    auto thread = startedWorker();
    auto firedOnWorker = std::make_shared<std::atomic<bool>>(false);
    ns::performOn(thread, [firedOnWorker] {
        // Called on the worker, so the delayed task goes on the worker's loop, driven by the
        // fixture's clock.
        ns::performAfterDelay(2, [firedOnWorker] { *firedOnWorker = !ns::Thread::isMainThread(); });
    }, ns::Wait::Yes);
    // 1.5 s is still short of the 2 s delay.
    advance(1.5);
    EXPECT_FALSE(firedOnWorker->load());
    advance(0.5);
    EXPECT_TRUE(spinUntil([&] { return firedOnWorker->load(); }, "the delayed perform on the worker"));

    bool firedOnMain = false;
    // On the main thread advance() runs the task itself, so no spin is needed.
    ns::performAfterDelay(1, [&] { firedOnMain = ns::Thread::isMainThread(); });
    advance(1);
    EXPECT_TRUE(firedOnMain);
}

TEST_F(ThreadTest, ADetachedJobRunsAndCanReportBackToTheMainThread)
{
    bool reported = false;
    // The job posts with Wait::No, so it never waits on the main thread, which is blocked in this
    // call.
    EXPECT_TRUE(ns::detachNewThread([&reported] {
        ns::performOnMainThread([&reported] { reported = ns::Thread::isMainThread(); }, ns::Wait::No);
    }));
    EXPECT_TRUE(spinUntil([&] { return reported; }, "the job's report"));
    // A null body is refused.
    EXPECT_FALSE(ns::detachNewThread(nullptr));
}

TEST_F(ThreadTest, PostsRacingTheThreadsEndNeitherHangNorRunAfterIt)
{
    auto thread = startedWorker();
    constexpr int kPosters = 3;
    constexpr int kPosts = 200;
    auto ranAfterEnd = std::make_shared<std::atomic<int>>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([thread, ranAfterEnd, finished, ended, p] {
            for (int i = 0; i < kPosts; ++i) {
                // Each poster alternates waiting and non-waiting posts, offset by its index, so
                // both kinds race the thread's end.
                const auto wait = (i + p) % 2 ? ns::Wait::Yes : ns::Wait::No;
                ns::performOn(thread, [ranAfterEnd, ended] {
                    if (ended->load())
                        ++*ranAfterEnd;
                }, wait);
            }
            ++*finished;
        });
    }
    // One round trip makes sure the worker is serving before it is cancelled.
    ns::performOn(thread, [] {}, ns::Wait::Yes);
    thread->cancel();
    EXPECT_TRUE(spinUntil([&] { return thread->isFinished(); }, "the worker ending"));
    *ended = true;
    // Every poster returning shows that no waiting post hung on the ended thread.
    EXPECT_TRUE(spinUntil([&] { return finished->load() == kPosters; }, "every poster returning"));
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(ranAfterEnd->load(), 0);
}

TEST_F(ThreadTest, ABodyThatThrowsIsLoggedAndTheThreadEnds)
{
    ns::LogCapture log;
    // The exception must not escape the thread; the test expects its message in the log and the
    // thread finished.
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([] { throw std::runtime_error("bad body"); });
    thread->setName("thrower");
    ASSERT_TRUE(thread->start());
    EXPECT_TRUE(spinUntil([&] { return thread->isFinished(); }, "the thread ending"));
    EXPECT_TRUE(log.contains("bad body"));
}

} // namespace
