#pragma once
// Debug-build checks that a member runs on the thread its object lives on, where a call from another thread
// would corrupt state. A failed check logs the calling function, file and line and stops the process; release
// builds (NDEBUG) compile the checks away. The call site names itself: a check is written without arguments.

namespace ns {

class RunLoop;

// Where a call was written, taken by a defaulted argument (`CallSite where = CallSite::here()`) from the caller's
// own function, file and line. It does what std::source_location does, with the compiler built-ins the
// standard library's version needs a newer clang for.
struct CallSite {
    const char* function;
    const char* file;
    unsigned line;

    static constexpr CallSite here(const char* function = __builtin_FUNCTION(), const char* file = __builtin_FILE(),
        unsigned line = __builtin_LINE())
    {
        return { function, file, line };
    }
};

// The caller is on the main thread.
void checkMainThread(CallSite where = CallSite::here());
// The caller is on the thread that serves this run loop.
void checkRunLoop(const RunLoop& loop, CallSite where = CallSite::here());

} // namespace ns
