/*
 * Debug-only thread checks: when the calling thread does not serve the expected loop, the caller's
 * function, file name and line are logged and the process aborts. With NDEBUG, both checks do
 * nothing.
 */
#include "foundation/ThreadCheck.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace ns {

namespace {

[[maybe_unused]] [[noreturn]] void stopOnWrongThread(CallSite where)
{
    const std::string_view path = where.file;
    // When the path has no slash, rfind answers npos, and npos + 1 wraps to 0, so the whole path
    // is kept.
    const std::string_view file = path.substr(path.rfind('/') + 1);
    log(std::string(where.function) + " (" + std::string(file) + ":" + std::to_string(where.line)
        + "): called on the wrong thread");
    std::abort();
}

} // namespace

void checkMainThread([[maybe_unused]] CallSite where)
{
#ifndef NDEBUG
    if (!RunLoop::main()->isCurrent())
        stopOnWrongThread(where);
#endif
}

void checkRunLoop([[maybe_unused]] const RunLoop& loop, [[maybe_unused]] CallSite where)
{
#ifndef NDEBUG
    if (!loop.isCurrent())
        stopOnWrongThread(where);
#endif
}

} // namespace ns
