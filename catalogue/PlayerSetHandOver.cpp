/*
 * Turns a record into the route of its episode set and passes the record to the screen the
 * navigator holds for that route.
 */
#include "catalogue/PlayerSetHandOver.h"

#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "foundation/Format.h"
#include "framework/Navigator.h"

std::optional<std::string> playerSetRouteForRecord(const PlayerObject& playerObject)
{
    // An absent id and an empty id both give no route, so nothing is handed over.
    if (!playerObject.assetId() || playerObject.assetId()->empty())
        return std::nullopt;
    return ns::format(PlayerSetObjectViewController::kRouteFormat, *playerObject.assetId());
}

bool handPlayerObjectToSet(const ns::Ref<PlayerObject>& playerObject)
{
    const auto route = playerObject ? playerSetRouteForRecord(*playerObject) : std::nullopt;
    if (!route)
        return false;
    // The navigator answers the controller for the route; when that controller is not an
    // episode-set screen, nothing takes the record.
    const auto controller = fw::Navigator::navigator().viewControllerForURL(*route);
    auto* setScreen = dynamic_cast<PlayerSetObjectViewController*>(controller.get());
    if (!setScreen)
        return false;
    setScreen->setPlayerObject(playerObject);
    setScreen->refreshPlayerSet();
    return true;
}
