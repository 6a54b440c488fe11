#pragma once
// The net-module scheduler: a thread of its own with a run loop and a repeating 3.0 s timer (tickInterval). Registered
// modules (NetModule) are polled in registration order at every tick, on that thread, with the seconds
// since the manager was made. When the network changes (notice::kNetworkStateNotify from any checker,
// on the main thread) the manager reads DeviceMoniter's answer and carries it to its thread, where it is
// copied into every module's networkFlag.
//
// Guarantees: the module list is touched only on the scheduler thread, so the tick walks it while no
// registration runs; registerNetModule and the network change post to the thread and never wait, so the
// main thread is never blocked by a long tick. A module is kept from its registration for the life of the
// manager.
//
// Threads: getInstance and registerNetModule from any thread; networkStateNotify on the main thread;
// onRegisterNetModule, onNetworkStateNotify and moniterThreadUpdate on the scheduler thread.

#include "foundation/Object.h"

#include <atomic>
#include <vector>

namespace ns {
class Notification;
class Thread;
class Timer;
}

class NetModule;

class NetManager : public ns::Object {
public:
    // The tick's period unless the setting "SchedulerTickSeconds" gives another (a positive number).
    static constexpr double kTickInterval = 3.0;
    static double tickInterval();

    NetManager() = default;

    // The one scheduler, made (and its thread started) on the first call; it lives for the process. A shared
    // instance: a reset for tests (main thread) stops the scheduler's thread first (its timer invalidated, its
    // modules forgotten and cut off from the thread, the thread joined).
    static NetManager& getInstance();

    // Notes the time, starts the scheduler thread and observes notice::kNetworkStateNotify.
    ns::Ref<NetManager> init();

    // Hands the module to the scheduler thread without waiting. A null module is ignored.
    void registerNetModule(ns::Ref<NetModule> module);
    // On the scheduler thread: the module gets lastTime, the manager's network flag and the thread, and
    // joins the list.
    void onRegisterNetModule(const ns::Ref<NetModule>& module);
    // On the main thread: reads DeviceMoniter's answer and posts onNetworkStateNotify to the thread.
    void networkStateNotify(const ns::Notification& notification);
    // On the scheduler thread: copies the manager's flag into every module, in list order.
    void onNetworkStateNotify();
    // The tick, on the scheduler thread.
    void moniterThreadUpdate(ns::Timer& timer);

    // The moment the manager was made (clock seconds); module times count from it.
    double timeWatcher() const { return m_timeWatcher; }
    // The last network answer handled; NO until the first change.
    bool networkFlag() const { return m_networkFlag.load(); }
    // The scheduler thread.
    ns::Ref<ns::Thread> schedulerThread() const { return m_moniterThread; }

private:
    // The body of the scheduler thread: the timer, then the loop until the thread is cancelled.
    void moniterThread();
    // The tear-down of a reset for tests.
    void shutdown();

    double m_timeWatcher = 0; // set by init, then unchanged
    ns::Ref<ns::Thread> m_moniterThread; // set by init, then unchanged until shutdown
    std::atomic<bool> m_networkFlag { false };
    std::vector<ns::Ref<NetModule>> m_moduleArray; // scheduler thread only
    ns::Ref<ns::Timer> m_timer; // scheduler thread only
};
