#pragma once
// Debug-build checks that a thread-confined member runs on the thread its class names. A class calls one at
// the top of a member whose state only that thread may touch; a call from another thread stops a debug build
// at once, where the state would otherwise be corrupted quietly. Release builds (NDEBUG) compile them to
// nothing.
//
// Threads: any thread (that is the point).

#include "foundation/RunLoop.h"
#include "foundation/Thread.h"

#include <cassert>

namespace ns {

// The caller is on the main thread.
inline void assertMainThread()
{
    assert(Thread::isMainThread() && "this member runs on the main thread only");
}

// The caller is on the given thread. A thread that is gone (null) checks nothing.
inline void assertOnThread([[maybe_unused]] const Ref<Thread>& thread)
{
    assert((!thread || thread->runLoop()->isCurrent()) && "this member runs on its owner's thread only");
}

} // namespace ns
