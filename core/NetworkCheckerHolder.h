#pragma once
// The network checker a device-state singleton keeps (DeviceMoniter, DeviceMoniterEx): replaced, read and
// dropped under the holder's lock, so that readers on other threads see a whole reference. A replaced or
// dropped checker is released outside the lock.
//
// Threads: any.

#include "foundation/Object.h"

#include <mutex>
#include <utility>

template <class Checker>
class NetworkCheckerHolder {
public:
    // Keeps the checker in place of any earlier one.
    void set(ns::Ref<Checker> checker)
    {
        ns::Ref<Checker> old; // declared before the guard, so released after the lock
        std::lock_guard guard(m_lock);
        old = std::exchange(m_checker, std::move(checker));
    }

    // Forgets the checker.
    void reset() { set(nullptr); }

    ns::Ref<Checker> get() const
    {
        std::lock_guard guard(m_lock);
        return m_checker;
    }

    // The checker's isNetworkConnect; NO without a checker.
    bool isNetworkConnect() const
    {
        const ns::Ref<Checker> checker = get();
        return checker && checker->isNetworkConnect();
    }

private:
    mutable std::mutex m_lock; // guards m_checker
    ns::Ref<Checker> m_checker;
};
