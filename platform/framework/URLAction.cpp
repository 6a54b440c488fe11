/*
 * Only the path is set; every other field keeps its declared default.
 */
#include "framework/URLAction.h"

namespace fw {

ns::Ref<URLAction> URLAction::actionWithURLPath(const std::string& urlPath)
{
    auto action = ns::alloc<URLAction>();
    action->urlPath = urlPath;
    return action;
}

} // namespace fw
