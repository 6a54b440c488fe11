/*
 * On only when the analytics parameter exists and equals "yes", ignoring letter case.
 */
#include "catalogue/OnlineSwitch.h"

#include "foundation/Text.h"
#include "sdk/Analytics.h"

bool isOnlineSwitchOn(const std::string& key)
{
    const auto value = sdk::Analytics::getConfigParams(key);
    return value && ns::caseInsensitiveCompare(*value, "yes") == ns::OrderedSame;
}
