#pragma once
// One document of an episode set (the series' head document, an episode or an issue): a PlayerObject under
// the episode set's own class name; it adds nothing. Main thread.

#include "catalogue/PlayerObject.h"

class PlayerSetObject : public PlayerObject {};
