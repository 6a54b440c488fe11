#pragma once
// One run loop per thread: a FIFO of posted tasks and a set of timers, run by the thread that owns it.
//
// Which loop is the main loop: the loop of the process's initial thread (the thread that runs main(),
// which is also the thread GoogleTest runs tests on). It exists from the first call to main() on any
// thread, so workers may post to it before the application loop starts. resetMainForTesting() drops
// its pending tasks and invalidates its timers; the test fixtures call it before and after each test.
//
// A worker thread's loop belongs to that thread for its life; when the thread ends, its loop ends:
// pending tasks are dropped (waiting performers are released) and later posts do nothing.
//
// Threads: post(), postAfter(), stop(), isMain() and isCurrent() may be called on any thread. The
// running members (run, runUntil, runOnce, runPending, spinUntil) only on the loop's own thread; called
// elsewhere they log a line and return at once. A task may post, run the loop again (nesting) or stop
// it; a timer may invalidate itself or any other.

#include "foundation/Clock.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace ns {

class Timer;

class RunLoop : public Object {
public:
    using Task = std::function<void()>;

    // The calling thread's loop, made on first use.
    static Ref<RunLoop> current();
    static Ref<RunLoop> main();
    // Drops the main loop's pending tasks, invalidates its timers and forgets a pending stop.
    static void resetMainForTesting();

    bool isMain() const;
    // True on the thread this loop belongs to.
    bool isCurrent() const;

    // Queues the task (perform without waiting); tasks run in the order they were posted. Answers
    // false, and drops the task, when the loop's thread has ended.
    bool post(Task task);
    // A one-shot timer on this loop that runs the task after the given clock seconds; invalidate the
    // timer to cancel. Null when the loop's thread has ended.
    Ref<Timer> postAfter(double seconds, Task task);
    // Makes the innermost run of this loop return; a stop that arrives while the loop is not running
    // makes its next run return at once.
    void stop();

    // Runs until stopped, or until the loop has nothing left: no pending task and no valid timer (a
    // worker therefore keeps a repeating timer to keep its loop alive).
    void run();
    // As run(), and also returns when the clock reaches `limit`.
    void runUntil(Date limit);
    // Waits until there is work, handles one round of it (the pending tasks, then the due timers) and
    // returns. Also returns when the clock reaches `limit` or on stop(). Answers false when the loop had
    // nothing to wait for (no task, no timer) or its thread was cancelled; true otherwise.
    bool runOnce(Date limit = Clock::distantFuture());
    // As runOnce(), but waits even while the loop has no task and no timer at all: until a task is posted,
    // a timer falls due, the clock reaches `limit` or stop() is called. For a thread whose work also comes
    // from outside the loop (a reader that posts a task when its input arrives), which sleeps here without
    // polling. Answers false when its thread was cancelled; true otherwise.
    bool waitForWorkOnce(Date limit = Clock::distantFuture());
    // Runs the tasks pending now and the timers due now, without waiting; tasks they post wait for the
    // next round. Answers how many tasks and timers ran.
    std::size_t runPending();
    // Runs rounds of runPending until one runs nothing (tasks posted now and timers due now, and what they
    // post in turn), at most kMostIdleRounds of them: a task that always posts itself again cannot hold the
    // caller.
    void runUntilIdle();
    static constexpr int kMostIdleRounds = 10000;
    // Runs this loop's work until the predicate holds. The timeout is in real seconds (a watchdog, so
    // that a stuck test fails instead of hanging, whatever clock is installed). Answers whether the
    // predicate held. Does not consume stop().
    bool spinUntil(const std::function<bool()>& predicate, double timeoutSeconds);

    std::size_t pendingTaskCount() const;
    std::size_t timerCount() const;

    ~RunLoop() override;

private:
    friend class Timer;
    friend class Thread;
    friend class Clock;
    friend class ManualClock;

    enum class Outcome { Handled, Stopped, TimedOut, Idle, Cancelled };
    struct RoundLimits {
        double limit;                                                   // clock date
        std::optional<std::chrono::steady_clock::time_point> realLimit; // real deadline
        bool honourStop;
        bool returnWhenIdle;
    };
    struct TimerKey {
        double due;
        std::uint64_t sequence; // scheduling order: equal due dates fire first-scheduled first
        bool operator<(const TimerKey& other) const
        {
            return due != other.due ? due < other.due : sequence < other.sequence;
        }
    };

    struct ThreadBinding;
    static ThreadBinding& binding();

    explicit RunLoop(bool isMainLoop);

    // The calling thread's loop when it has one already (the main loop on the initial thread).
    static Ref<RunLoop> currentIfAny();
    // Wakes every loop so that it re-reads the clock (after an advance or a clock change).
    static void wakeAll();
    // Binds a loop made in advance (a Thread's) to the calling thread.
    static void bindToCurrentThread(const Ref<RunLoop>& loop);

    bool checkOwner(const char* operation) const;
    // Runs the loop, waiting for work even when it has none, until the owning thread is cancelled.
    void serve();
    Outcome runRound(const RoundLimits& limits);
    std::size_t runTasks();
    std::size_t fireDueTimers();
    std::optional<double> nextFireDate() const;
    void wake();
    // Makes every run return at once and runOnce answer false (the owning thread was cancelled).
    void cancelRuns();
    // The owning thread has ended: drops pending tasks, invalidates timers, refuses later posts.
    void end();
    // Clears tasks and timers (end and reset).
    void clear(bool ending);

    bool scheduleTimer(const Ref<Timer>& timer, double interval);
    void unscheduleTimer(Timer& timer);

    const bool m_isMain;
    mutable std::mutex m_mutex; // guards everything below, and the scheduling fields of its timers
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::map<TimerKey, Ref<Timer>> m_timers;
    std::uint64_t m_nextSequence = 0;
    bool m_stopRequested = false;
    bool m_cancelled = false;
    bool m_ended = false;
};

// Wraps a task so that it runs only while the target still lives, and then receives the target. The
// task holds the target weakly: an object destroyed before the task runs is not touched.
template <class T, class F>
RunLoop::Task weakTask(const Ref<T>& target, F task)
{
    return [weak = Weak<T>(target), task = std::move(task)]() {
        if (auto strong = weak.lock())
            task(*strong);
    };
}

} // namespace ns
