#pragma once
// A copy of a value that a lock guards, taken while holding the lock: what a reader on another thread gets in
// place of the value itself.

#include <mutex>

namespace ns {

template <class Mutex, class T>
T lockedCopy(Mutex& mutex, const T& value)
{
    std::lock_guard guard(mutex);
    return value;
}

} // namespace ns
