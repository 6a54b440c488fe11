#pragma once
// What the network-state and scheduler tests share: a fixture that starts every test from fresh
// singletons (scheduler, device monitors, device, simulated network, settings, user defaults: MainLoopFixture)
// under the manual clock, helpers that run the scheduler thread's pending work, and a module that records
// what the scheduler asks of it.

#include "core/NetManager.h"
#include "core/NetModule.h"
#include "foundation/Thread.h"
#include "support/MainLoopFixture.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace net_testing {

// The order in which modules were asked and updated, across modules.
class CallLog {
public:
    void add(std::string entry)
    {
        std::lock_guard guard(m_lock);
        m_entries.push_back(std::move(entry));
    }
    std::vector<std::string> entries() const
    {
        std::lock_guard guard(m_lock);
        return m_entries;
    }
    void clear()
    {
        std::lock_guard guard(m_lock);
        m_entries.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_entries;
};

// A module that answers checkNetModule as configured and records every call with the seconds it was given,
// the network flag it saw and whether it ran on the thread the scheduler handed it.
class RecordingModule : public NetModule {
public:
    enum class Answer {
        Yes,
        No,
        // The download engine's rule: YES when more than 0.05 s passed since lastTime, which then moves on.
        Guarded,
    };

    RecordingModule(std::string name, Answer answer, std::shared_ptr<CallLog> log = nullptr)
        : m_name(std::move(name))
        , m_answer(answer)
        , m_log(std::move(log))
    {
    }

    bool checkNetModule(double seconds) override
    {
        record(".check");
        std::lock_guard guard(m_lock);
        m_checks.push_back(seconds);
        switch (m_answer) {
        case Answer::Yes:
            return true;
        case Answer::No:
            return false;
        case Answer::Guarded:
            if (seconds - lastTime > 0.05) {
                lastTime = seconds;
                return true;
            }
            return false;
        }
        return false;
    }

    void updateNetModule() override
    {
        record(".update");
        std::lock_guard guard(m_lock);
        m_updateFlags.push_back(networkFlag.load());
    }

    std::vector<double> checks() const
    {
        std::lock_guard guard(m_lock);
        return m_checks;
    }
    std::size_t updates() const
    {
        std::lock_guard guard(m_lock);
        return m_updateFlags.size();
    }
    std::vector<bool> updateFlags() const
    {
        std::lock_guard guard(m_lock);
        return m_updateFlags;
    }
    // Every call so far ran on the scheduler thread the module was given.
    bool calledOnItsThreadOnly() const
    {
        std::lock_guard guard(m_lock);
        return m_onItsThread;
    }

private:
    void record(const char* what)
    {
        const bool onItsThread = moniterThread() && ns::Thread::currentThread() == moniterThread();
        {
            std::lock_guard guard(m_lock);
            m_onItsThread = m_onItsThread && onItsThread;
        }
        if (m_log)
            m_log->add(m_name + what);
    }

    const std::string m_name;
    const Answer m_answer;
    const std::shared_ptr<CallLog> m_log;
    mutable std::mutex m_lock; // guards the members below
    std::vector<double> m_checks;
    std::vector<bool> m_updateFlags;
    bool m_onItsThread = true;
};

// Holds the scheduler thread until released: shows what happens, or not, before the thread gets to work.
class SchedulerLatch {
public:
    explicit SchedulerLatch(const ns::Ref<ns::Thread>& thread)
    {
        ns::performOn(
            thread,
            [state = m_state] {
                std::unique_lock lock(state->mutex);
                state->held = true;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->released; });
            },
            ns::Wait::No);
        std::unique_lock lock(m_state->mutex);
        m_state->changed.wait(lock, [&] { return m_state->held; });
    }
    ~SchedulerLatch() { release(); }
    SchedulerLatch(const SchedulerLatch&) = delete;
    SchedulerLatch& operator=(const SchedulerLatch&) = delete;

    void release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class NetSchedulerFixture : public testing_support::MainLoopFixture {
protected:
    // The scheduler, made now (at the manual clock's start) and with its timer in place.
    NetManager& startManager()
    {
        NetManager& manager = NetManager::getInstance();
        drainScheduler();
        return manager;
    }

    // Runs on the scheduler thread everything it was given so far, and every tick due by now: a round of
    // its loop runs the pending work before the due timers, so a second waiting perform follows them.
    static void drainScheduler()
    {
        const auto thread = NetManager::getInstance().schedulerThread();
        ns::performOn(thread, [] {}, ns::Wait::Yes);
        ns::performOn(thread, [] {}, ns::Wait::Yes);
    }

    // Reads something on the scheduler thread, where the modules' own fields live.
    template <class T>
    static T onScheduler(const std::function<T()>& read)
    {
        T value {};
        ns::performOn(NetManager::getInstance().schedulerThread(), [&] { value = read(); }, ns::Wait::Yes);
        return value;
    }

    // One tick: the clock moves 3 s on and the scheduler has handled it.
    void tick()
    {
        advance(NetManager::kTickInterval);
        drainScheduler();
    }

    // Registers the module and waits until the scheduler has taken it.
    static void registerAndWait(const ns::Ref<NetModule>& module)
    {
        NetManager::getInstance().registerNetModule(module);
        drainScheduler();
    }
};

} // namespace net_testing
