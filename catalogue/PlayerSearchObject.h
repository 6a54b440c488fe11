#pragma once
// A video found by the free-text search: a PlayerObject under the search's own class name, so that a
// screen can tell where a record came from; it adds nothing. Main thread.

#include "catalogue/PlayerObject.h"

class PlayerSearchObject : public PlayerObject {};
