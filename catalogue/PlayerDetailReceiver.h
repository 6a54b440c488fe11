#pragma once
// What a screen that shows one video record offers to the lists that open it: the catalogue, the search
// results, the episode set and the history hand the tapped record to the shared screen of the route
// "tt://playerDetailView" through this interface, after the navigator has opened the route.
//
// The lists know the detail screen only through this interface, so they work with whatever the route table
// gives that route: a screen that is not a receiver simply gets no record. Main thread only.

#include "foundation/Object.h"

class PlayerObject;

class PlayerDetailReceiver {
public:
    virtual ~PlayerDetailReceiver() = default;

    // Keeps the record the screen is to show.
    virtual void setPlayerObject(const ns::Ref<PlayerObject>& playerObject) = 0;
    // Fills the screen from the record kept and starts its loading.
    virtual void refreshPlayerDetail() = 0;
};

// The route of the shared detail screen.
inline constexpr const char* kPlayerDetailRoute = "tt://playerDetailView";

// Hands the record to the shared controller of "tt://playerDetailView" (made on first use by the route
// table), then asks it to refresh; answers whether that controller is a receiver.
bool handPlayerObjectToDetail(const ns::Ref<PlayerObject>& playerObject);
