#pragma once
// The one shared instance of a class, behind the accessors of the process's replaceable singletons. The
// instance is made on the first get() under a lock (one lock per class), so that concurrent first calls
// make one; it is deliberately never destroyed at exit, so that no late caller meets a destroyed object.
// take() drops it (for tests) and answers it, so that the caller can stop its threads outside the lock;
// the next get() makes a new one.
//
// Threads: get() from any thread. The reference it answers stays valid until the instance is taken:
// take() is for tests, while no other thread uses the instance.

#include "foundation/Object.h"

#include <mutex>
#include <utility>

namespace ns {

template <class T>
class SharedInstance {
public:
    SharedInstance() = delete;

    // The instance; the first call makes it with alloc<T>()->init().
    static T& get()
    {
        return get([] { return alloc<T>()->init(); });
    }

    // The instance; the first call makes it with the maker, which answers a Ref<T> (for classes created
    // another way). The maker runs under the lock: it must not ask for the same instance.
    template <class Make>
    static T& get(Make&& make)
    {
        std::lock_guard guard(lock());
        Ref<T>& instance = slot();
        if (!instance)
            instance = std::forward<Make>(make)();
        return *instance;
    }

    // Drops the instance and answers it (null when none was made); the next get() makes a new one.
    static Ref<T> take()
    {
        std::lock_guard guard(lock());
        return std::exchange(slot(), nullptr);
    }

private:
    static std::mutex& lock()
    {
        static auto* const mutex = new std::mutex();
        return *mutex;
    }

    static Ref<T>& slot()
    {
        static auto* const instance = new Ref<T>();
        return *instance;
    }
};

} // namespace ns
