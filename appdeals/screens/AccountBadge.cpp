#include "appdeals/screens/AccountBadge.h"

#include "framework/Navigator.h"
#include "framework/URLMap.h"

void AccountBadge::refresh()
{
    auto& map = fw::Navigator::navigator().URLMap();
    // Without a route of its own the text would reach the catch-all web page, which is no account screen.
    if (!map.hasSpecificRouteForURL(kAccountRoute))
        return;
    if (auto badge = std::dynamic_pointer_cast<AccountBadge>(map.objectForURL(kAccountRoute)))
        badge->settabitemBadgeValue();
}
