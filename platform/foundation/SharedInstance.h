#pragma once
// The one shared instance of a class, behind the accessors of the process's replaceable singletons and of
// its process-wide records (shown alerts, sent mails, caches...; a record is a small struct of its own held
// the same way). The instance is made on the first get() under a lock (one lock per class), so that
// concurrent first calls make one; it is deliberately never destroyed at exit, so that no late caller meets
// a destroyed object.
//
// Reset for tests: each instance registers itself when it is made, and resetSharedInstancesForTesting()
// resets every instance made since the last call, so that the next get() of each makes a fresh one, as in
// a new process. A class whose instance needs more than dropping (threads to stop, requests to cancel,
// timers to invalidate) names a member to run first, its tear-down; it runs outside the lock. The reset goes
// in two rounds, each the latest made first (an instance made while another's maker ran, which the other
// may use, comes after it): every tear-down, while all the instances are still the shared ones (so that
// their threads winding down still reach the instances they use), then every drop. reset() does both for
// one class alone. An instance made while a reset runs (by a tear-down, say) is registered for the next
// one, not lost. A class that takes the other instances' results (a store whose thread runs the statements they
// hand it) says so when its instance is made (ProcessEndStage::AfterWork): its tear-down comes after every
// other one's, in a reset as at the process's end.
//
// The process's fixed infrastructure (run loops, the clock, the class registry, the HTTP transport, the
// bundle, the sandbox home a test's container sets) does not use this: it is never replaced.
//
// Threads: get() from any thread. The reference it answers stays valid until the instance is reset: the
// resets are for tests, while no other thread uses the instances (a tear-down may stop the instance's own).

#include "foundation/Object.h"
#include "foundation/ProcessEndStage.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace ns {

// Tears down, then drops, every shared instance made so far; see above.
void resetSharedInstancesForTesting();
// At the process's end (endProcessWork): the tear-down of every instance of the stage, the latest made first, each
// followed by `between`; the instances stay, so that a late caller meets a stopped instance, never a destroyed one.
void endSharedInstances(ProcessEndStage stage, const std::function<void()>& between);

namespace shared_instance_detail {
    // Puts the class at the end of the list the next resetSharedInstancesForTesting() works through (once,
    // however often it is registered). Called by SharedInstance<T> with its class's lock held.
    void registerInstance(void (*tearDown)(), void (*drop)(), ProcessEndStage stage);
}

template <class T>
class SharedInstance {
public:
    // A member of T to run on the instance before a reset drops it.
    using TearDown = void (T::*)();

    SharedInstance() = delete;

    // The instance; the first call makes it with alloc<T>()->init() when T has init(), else with
    // std::make_shared<T>() (a record). The tear-down and its stage are those of the call that makes it.
    static T& get(TearDown tearDown = nullptr, ProcessEndStage stage = ProcessEndStage::WithWork)
    {
        return get([] { return makeDefault(); }, tearDown, stage);
    }

    // The instance; the first call makes it with the maker, which answers a Ref<T> (for classes created
    // another way). The maker runs under the lock: it must not ask for the same instance.
    template <class Make>
    static T& get(Make&& make, TearDown tearDown = nullptr, ProcessEndStage stage = ProcessEndStage::WithWork)
    {
        State& state = shared();
        if (T* made = state.made.load(std::memory_order_acquire))
            return *made;
        std::lock_guard guard(state.lock);
        if (!state.instance) {
            state.instance = std::forward<Make>(make)();
            state.tearDown = tearDown;
            state.made.store(state.instance.get(), std::memory_order_release);
            shared_instance_detail::registerInstance(&SharedInstance::tearDownInstance, &SharedInstance::dropInstance, stage);
        }
        return *state.instance;
    }

    // The instance when one has been made, without making one; null otherwise.
    static Ref<T> existing()
    {
        State& state = shared();
        std::lock_guard guard(state.lock);
        return state.instance;
    }

    // Tears down and drops the instance, when there is one; the next get() makes a new one.
    static void reset()
    {
        tearDownInstance();
        dropInstance();
    }

private:
    // Runs the instance's tear-down (once), outside the lock; the instance stays the shared one.
    static void tearDownInstance()
    {
        State& state = shared();
        Ref<T> instance;
        TearDown member = nullptr;
        {
            std::lock_guard guard(state.lock);
            instance = state.instance;
            member = std::exchange(state.tearDown, nullptr);
        }
        if (instance && member)
            ((*instance).*member)();
    }

    // Forgets the instance; it is released outside the lock.
    static void dropInstance()
    {
        State& state = shared();
        Ref<T> instance;
        {
            std::lock_guard guard(state.lock);
            state.made.store(nullptr, std::memory_order_release);
            instance = std::exchange(state.instance, nullptr);
            state.tearDown = nullptr;
        }
    }

    struct State {
        std::mutex lock;
        std::atomic<T*> made { nullptr }; // the instance, read without the lock once made
        Ref<T> instance; // guarded by lock
        TearDown tearDown = nullptr; // guarded by lock
    };

    static State& shared()
    {
        static auto* const state = new State();
        return *state;
    }

    static Ref<T> makeDefault()
    {
        if constexpr (requires(T& object) { object.init(); })
            return alloc<T>()->init();
        else
            return std::make_shared<T>();
    }
};

} // namespace ns
