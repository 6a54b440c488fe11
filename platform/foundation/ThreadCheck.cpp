#include "foundation/ThreadCheck.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <cstdlib>
#include <string>

namespace ns {

namespace {

[[maybe_unused]] void stopOnWrongThread(const char* where)
{
    log(std::string(where) + ": called on the wrong thread");
    std::abort();
}

} // namespace

void checkMainThread([[maybe_unused]] const char* where)
{
#ifndef NDEBUG
    if (!RunLoop::main()->isCurrent())
        stopOnWrongThread(where);
#endif
}

void checkRunLoop([[maybe_unused]] const RunLoop& loop, [[maybe_unused]] const char* where)
{
#ifndef NDEBUG
    if (!loop.isCurrent())
        stopOnWrongThread(where);
#endif
}

} // namespace ns
