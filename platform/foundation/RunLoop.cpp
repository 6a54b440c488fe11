#include "foundation/RunLoop.h"

#include "foundation/Log.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

namespace ns {

namespace {

    // The process's initial thread is the one whose thread id equals the process id.
    bool onInitialThread()
    {
        thread_local const bool initial = ::gettid() == ::getpid();
        return initial;
    }

    // Between two looks at the predicate, spinUntil waits at most this long for work.
    constexpr auto kSpinPollInterval = std::chrono::milliseconds(2);

    // Neither the lock nor the list is ever destroyed, so that loops of threads that end during exit
    // can still take themselves out.
    std::mutex& registryLock()
    {
        static auto* lock = new std::mutex;
        return *lock;
    }

    // Every live loop, for wakeAll(); guarded by registryLock().
    std::vector<RunLoop*>& registry()
    {
        static auto* loops = new std::vector<RunLoop*>;
        return *loops;
    }

    // Runs a posted task; an exception stops at the loop with a log line.
    template <class F>
    void invokeGuarded(const F& function, const char* what)
    {
        try {
            function();
        } catch (const std::exception& error) {
            log(std::string("RunLoop: a ") + what + " threw: " + error.what());
        } catch (...) {
            log(std::string("RunLoop: a ") + what + " threw");
        }
    }

} // namespace

// The calling thread's loop; the thread's end ends the loop.
struct RunLoop::ThreadBinding {
    Ref<RunLoop> loop;
    ~ThreadBinding()
    {
        if (loop)
            loop->end();
    }
};

RunLoop::ThreadBinding& RunLoop::binding()
{
    thread_local ThreadBinding binding;
    return binding;
}

RunLoop::RunLoop(bool isMainLoop) : m_isMain(isMainLoop)
{
    std::lock_guard lock(registryLock());
    registry().push_back(this);
}

RunLoop::~RunLoop()
{
    std::lock_guard lock(registryLock());
    auto& loops = registry();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

Ref<RunLoop> RunLoop::main()
{
    // Never destroyed: worker threads may still post to it while the process exits.
    static auto* loop = new Ref<RunLoop>(new RunLoop(true));
    return *loop;
}

Ref<RunLoop> RunLoop::current()
{
    if (onInitialThread())
        return main();
    if (!binding().loop)
        binding().loop = Ref<RunLoop>(new RunLoop(false));
    return binding().loop;
}

Ref<RunLoop> RunLoop::currentIfAny()
{
    if (onInitialThread())
        return main();
    return binding().loop;
}

void RunLoop::bindToCurrentThread(const Ref<RunLoop>& loop)
{
    binding().loop = loop;
}

void RunLoop::resetMainForTesting()
{
    main()->clear(false);
}

bool RunLoop::isMain() const
{
    return m_isMain;
}

bool RunLoop::isCurrent() const
{
    if (onInitialThread())
        return m_isMain;
    return binding().loop.get() == this;
}

bool RunLoop::checkOwner(const char* operation) const
{
    if (isCurrent())
        return true;
    log(std::string("RunLoop: ") + operation + " called on a thread that does not own the loop; ignored");
    return false;
}

void RunLoop::wakeAll()
{
    std::lock_guard lock(registryLock());
    for (RunLoop* loop : registry())
        loop->wake();
}

void RunLoop::wake()
{
    // Taking the lock orders this wake-up after a waiter's last look at the clock, so it is not lost.
    std::lock_guard lock(m_mutex);
    m_wake.notify_all();
}

bool RunLoop::post(Task task)
{
    if (!task)
        return false;
    Task refused;
    {
        std::lock_guard lock(m_mutex);
        if (m_ended) {
            refused = std::move(task);
        } else {
            m_tasks.push_back(std::move(task));
            m_wake.notify_all();
            return true;
        }
    }
    return false; // `refused` is destroyed here, outside the lock
}

Ref<Timer> RunLoop::postAfter(double seconds, Task task)
{
    if (!task)
        return nullptr;
    return Timer::schedule(*this, seconds, Timer::Repeats::No, nullptr, [task = std::move(task)](Timer&) { task(); });
}

void RunLoop::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_wake.notify_all();
}

void RunLoop::cancelRuns()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    m_wake.notify_all();
}

std::size_t RunLoop::pendingTaskCount() const
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

std::size_t RunLoop::timerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

std::optional<double> RunLoop::nextFireDate() const
{
    std::lock_guard lock(m_mutex);
    if (m_timers.empty())
        return std::nullopt;
    return m_timers.begin()->first.due;
}

RunLoop::Outcome RunLoop::runRound(const RoundLimits& limits)
{
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_cancelled)
                return Outcome::Cancelled;
            if (limits.honourStop && m_stopRequested) {
                m_stopRequested = false;
                return Outcome::Stopped;
            }
            if (!m_tasks.empty())
                break;
            const auto clock = Clock::current();
            const double now = clock->currentTime();
            const bool haveTimers = !m_timers.empty();
            if (haveTimers && m_timers.begin()->first.due <= now)
                break;
            if (limits.returnWhenIdle && !haveTimers)
                return Outcome::Idle;
            if (now >= limits.limit)
                return Outcome::TimedOut;
            if (limits.realLimit && std::chrono::steady_clock::now() >= *limits.realLimit)
                return Outcome::TimedOut;

            double wakeDate = limits.limit;
            if (haveTimers)
                wakeDate = std::min(wakeDate, m_timers.begin()->first.due);
            std::optional<Clock::WakeTime> wakeAt;
            if (wakeDate < Clock::distantFuture().secondsSince1970)
                wakeAt = clock->wakeTimeFor(wakeDate);
            if (limits.realLimit)
                wakeAt = wakeAt ? std::min(*wakeAt, *limits.realLimit) : *limits.realLimit;
            if (wakeAt)
                m_wake.wait_until(lock, *wakeAt);
            else
                m_wake.wait(lock);
        }
    }
    runTasks();
    fireDueTimers();
    return Outcome::Handled;
}

std::size_t RunLoop::runTasks()
{
    std::deque<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_tasks);
    }
    for (Task& task : batch) {
        invokeGuarded(task, "task");
        task = nullptr; // what the task captured goes now, not after the whole batch
    }
    return batch.size();
}

std::size_t RunLoop::fireDueTimers()
{
    std::uint64_t sequenceBound;
    {
        std::lock_guard lock(m_mutex);
        sequenceBound = m_nextSequence;
    }
    // Timers scheduled while this pass runs (sequence at or past the bound) wait for the next pass, so
    // that a callback that keeps scheduling zero-delay timers cannot hold the loop here.
    std::size_t fired = 0;
    for (;;) {
        Ref<Timer> timer;
        {
            std::lock_guard lock(m_mutex);
            const auto clock = Clock::current();
            const double now = clock->currentTime();
            auto entry = m_timers.begin();
            while (entry != m_timers.end() && entry->first.due <= now && entry->first.sequence >= sequenceBound)
                ++entry;
            if (entry == m_timers.end() || entry->first.due > now)
                break;
            timer = std::move(entry->second);
            const TimerKey key = entry->first;
            m_timers.erase(entry);
            if (timer->m_repeats == Timer::Repeats::Yes && timer->m_valid.load()) {
                double next = key.due + timer->m_interval;
                if (next <= now && !clock->replaysMissedPeriods())
                    next = key.due + timer->m_interval * (std::floor((now - key.due) / timer->m_interval) + 1);
                timer->m_due = next;
                timer->m_fireDate.store(next);
                m_timers.emplace(TimerKey { next, key.sequence }, timer);
            } else {
                timer->m_scheduled = false;
            }
        }
        ++fired;
        timer->fire();
    }
    return fired;
}

std::size_t RunLoop::runPending()
{
    if (!checkOwner("runPending"))
        return 0;
    std::size_t count = runTasks();
    return count + fireDueTimers();
}

void RunLoop::runUntilIdle()
{
    for (int round = 0; round < kMostIdleRounds && runPending() > 0; ++round) {
    }
}

void RunLoop::run()
{
    if (!checkOwner("run"))
        return;
    for (;;) {
        const Outcome outcome = runRound({ Clock::distantFuture().secondsSince1970, std::nullopt, true, true });
        if (outcome != Outcome::Handled)
            return;
    }
}

void RunLoop::runUntil(Date limit)
{
    if (!checkOwner("runUntil"))
        return;
    for (;;) {
        const Outcome outcome = runRound({ limit.secondsSince1970, std::nullopt, true, true });
        if (outcome != Outcome::Handled)
            return;
    }
}

void RunLoop::serve()
{
    if (!checkOwner("serve"))
        return;
    while (runRound({ Clock::distantFuture().secondsSince1970, std::nullopt, true, false }) != Outcome::Cancelled) {
    }
}

bool RunLoop::runOnce(Date limit)
{
    if (!checkOwner("runOnce"))
        return false;
    const Outcome outcome = runRound({ limit.secondsSince1970, std::nullopt, true, true });
    return outcome != Outcome::Idle && outcome != Outcome::Cancelled;
}

bool RunLoop::waitForWorkOnce(Date limit)
{
    if (!checkOwner("waitForWorkOnce"))
        return false;
    return runRound({ limit.secondsSince1970, std::nullopt, true, false }) != Outcome::Cancelled;
}

bool RunLoop::spinUntil(const std::function<bool()>& predicate, double timeoutSeconds)
{
    if (!checkOwner("spinUntil") || !predicate)
        return false;
    using namespace std::chrono;
    if (!(timeoutSeconds > 0))
        timeoutSeconds = 0;
    timeoutSeconds = std::min(timeoutSeconds, 24.0 * 3600);
    const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        if (predicate())
            return true;
        const auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        // The predicate may turn true through another thread without any work for this loop, so the
        // round also ends after a short real-time poll.
        const Outcome outcome = runRound({ Clock::distantFuture().secondsSince1970, std::min(deadline, now + kSpinPollInterval), false, false });
        if (outcome == Outcome::Cancelled)
            return predicate();
    }
}

bool RunLoop::scheduleTimer(const Ref<Timer>& timer, double interval)
{
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return false;
    const double due = Clock::now() + interval;
    timer->m_due = due;
    timer->m_sequence = m_nextSequence++;
    timer->m_scheduled = true;
    timer->m_fireDate.store(due);
    m_timers.emplace(TimerKey { due, timer->m_sequence }, timer);
    m_wake.notify_all();
    return true;
}

void RunLoop::unscheduleTimer(Timer& timer)
{
    Ref<Timer> removed; // released outside the lock: it may be the timer's last reference
    std::lock_guard lock(m_mutex);
    if (!timer.m_scheduled)
        return;
    timer.m_scheduled = false;
    auto entry = m_timers.find(TimerKey { timer.m_due, timer.m_sequence });
    if (entry != m_timers.end()) {
        removed = std::move(entry->second);
        m_timers.erase(entry);
    }
    m_wake.notify_all();
}

void RunLoop::clear(bool ending)
{
    std::deque<Task> tasks;
    std::vector<Ref<Timer>> timers;
    {
        std::lock_guard lock(m_mutex);
        if (ending)
            m_ended = true;
        else
            m_stopRequested = false;
        tasks.swap(m_tasks);
        for (auto& [key, timer] : m_timers) {
            timer->m_scheduled = false;
            timers.push_back(std::move(timer));
        }
        m_timers.clear();
        m_wake.notify_all();
    }
    // Outside the lock: invalidating releases callbacks and dropping tasks releases waiting performers,
    // and either may run arbitrary destructors.
    for (const auto& timer : timers)
        timer->invalidate();
    tasks.clear();
}

void RunLoop::end()
{
    clear(true);
}

} // namespace ns
