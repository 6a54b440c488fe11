#pragma once
// How the lists open a series: after the navigator has opened the series' route
// ("tt://playerSetObjectView/<assetId>"), the record is handed to that route's shared episode-set screen,
// which then shows it. Main thread only.

#include "foundation/Object.h"

#include <optional>
#include <string>

class PlayerObject;

// The route text of the record's episode set; nothing for a record without an id.
std::optional<std::string> playerSetRouteForRecord(const PlayerObject& playerObject);

// Hands the record to the shared episode-set screen of its assetId (setPlayerObject, then refreshPlayerSet);
// answers whether there was such a screen to take it.
bool handPlayerObjectToSet(const ns::Ref<PlayerObject>& playerObject);
