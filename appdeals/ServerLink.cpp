/*
 * Accepts only http or https links, in any letter case, whose first colon starts "://" with at
 * least one character after it.
 */
#include "appdeals/ServerLink.h"

#include "foundation/Text.h"

bool ServerLink::isOpenable(const std::string& link)
{
    const auto colon = link.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = ns::lowercase(link.substr(0, colon));
    return (scheme == "http" || scheme == "https") && ns::hasPrefix(link.substr(colon), "://") && link.size() > colon + 3;
}
