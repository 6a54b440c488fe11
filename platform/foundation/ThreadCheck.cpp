#include "foundation/ThreadCheck.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace ns {

void stopOnWrongThread(CallSite where)
{
    const std::string_view file = where.file;
    const auto slash = file.rfind('/');
    log(std::string(where.function) + " (" + std::string(file.substr(slash == std::string_view::npos ? 0 : slash + 1)) + ":"
        + std::to_string(where.line) + "): called on the wrong thread");
    std::abort();
}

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
