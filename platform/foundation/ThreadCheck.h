#pragma once
// Debug-build checks that a member runs on the thread its object lives on, where a call from another thread
// would corrupt state. A failed check logs where it was and stops the process; release builds (NDEBUG) compile
// the checks away.

namespace ns {

class RunLoop;

// The caller is on the main thread.
void checkMainThread(const char* where);
// The caller is on the thread that serves this run loop.
void checkRunLoop(const RunLoop& loop, const char* where);

} // namespace ns
