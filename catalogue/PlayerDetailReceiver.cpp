/*
 * Hands a tapped record to the route's screen, setting the record before the refresh that reads
 * it.
 */
#include "catalogue/PlayerDetailReceiver.h"

#include "catalogue/PlayerObject.h"
#include "framework/Navigator.h"
#include "uikit/ViewController.h"

bool handPlayerObjectToDetail(const ns::Ref<PlayerObject>& playerObject)
{
    const auto controller = fw::Navigator::navigator().viewControllerForURL(kPlayerDetailRoute);
    auto* receiver = dynamic_cast<PlayerDetailReceiver*>(controller.get());
    // A screen of another kind is left untouched.
    if (!receiver)
        return false;
    receiver->setPlayerObject(playerObject);
    receiver->refreshPlayerDetail();
    return true;
}
