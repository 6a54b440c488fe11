#pragma once
// The screen rectangle for the current interface orientation: the main screen's bounds, with width and
// height swapped while the phone is turned to a landscape orientation. Main thread only.

#include "uikit/Geometry.h"

namespace fw {

ui::Rect screenBounds();

} // namespace fw
