#pragma once
// The simulated phone's screen. Its size comes from the device settings "ScreenWidth" and "ScreenHeight"
// (320 x 480 points when absent), its scale from "ScreenScale" (1). Main thread only.

#include "uikit/Geometry.h"

namespace ui {

class Screen {
public:
    static Screen& mainScreen();
    Rect bounds() const;
    // The status bar's height at the top of the screen while it shows.
    static constexpr double kStatusBarHeight = 20;

    // The bounds less the status bar at the top while the application shows it (the whole bounds while
    // it hides it).
    Rect applicationFrame() const;
    double scale() const;
};

} // namespace ui
