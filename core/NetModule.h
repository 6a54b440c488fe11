#pragma once
// The base of a module that the scheduler (NetManager) polls on its thread. At every 3 s tick the
// scheduler asks checkNetModule with the seconds since it was made, and calls updateNetModule when the
// answer is YES. The base answers NO and does nothing; modules override both.
//
// Fields, set by the scheduler when it handles the registration (a new module has lastTime 0,
// networkFlag NO and no thread):
// - lastTime: seconds since the scheduler was made, at registration; the module keeps it up to date
//   itself at each tick it accepts. Scheduler thread only.
// - networkFlag: whether a usable network of an allowed kind is present; written by the scheduler on its
//   thread, readable on any thread.
// - moniterThread: the scheduler thread, on which the module posts its own work; null until registration.
//
// Threads: checkNetModule and updateNetModule run on the scheduler thread.

#include "foundation/Object.h"

#include <atomic>
#include <mutex>

namespace ns {
class Thread;
}

class NetModule : public ns::Object {
public:
    NetModule() = default;

    // Whether updateNetModule is to run at this tick. The base answers NO.
    virtual bool checkNetModule(double seconds);
    // The module's tick work. The base does nothing.
    virtual void updateNetModule();

    ns::Ref<ns::Thread> moniterThread() const;
    void setMoniterThread(ns::Ref<ns::Thread> thread);

    double lastTime = 0;
    std::atomic<bool> networkFlag { false };

private:
    mutable std::mutex m_lock; // guards m_moniterThread
    ns::Ref<ns::Thread> m_moniterThread;
};
