#pragma once
// The simulated phone's screen. Its size comes from the device settings "ScreenWidth" and "ScreenHeight";
// when they are absent, a phone's screen is 320 x 480 points and a tablet's (the "DeviceIdiom" 1) 1024 x 768,
// held in landscape. Its scale comes from "ScreenScale" (1). Main thread only.

#include "uikit/Geometry.h"

namespace ui {

class Screen {
public:
    static constexpr double kPhoneWidth = 320;
    static constexpr double kPhoneHeight = 480;
    static constexpr double kTabletWidth = 1024;
    static constexpr double kTabletHeight = 768;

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
