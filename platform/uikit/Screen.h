#pragma once
// The simulated phone's screen. Its size comes from the device settings "ScreenWidth" and "ScreenHeight"
// (320 x 480 points when absent), its scale from "ScreenScale" (1). Main thread only.

#include "uikit/Geometry.h"

namespace ui {

class Screen {
public:
    static Screen& mainScreen();
    Rect bounds() const;
    // The bounds less the 20-point status bar at the top.
    Rect applicationFrame() const;
    double scale() const;
};

} // namespace ui
