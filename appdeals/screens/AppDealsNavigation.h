#pragma once
// The navigation bar of the app-deals screens: their title label and their back button. Main thread.

#include "uikit/Action.h"

#include <string>

namespace ui {
class ViewController;
}

struct AppDealsNavigation {
    // A 155 x 35 label in white, system font 22, centred on a clear background, as the controller's title
    // view; the text is also its title. White as on every other screen of the app: its bar is red.
    static void setTitleEx(ui::ViewController& controller, const std::string& text);
    // The same label in system font 18.
    static void setControllerTitle(ui::ViewController& controller, const std::string& text);
    // The back-picture button (style -1, no title, 60 wide) on the left, behind a fixed space of -8 before
    // system version 7 and -18 from 7 on.
    static void installBackButton(ui::ViewController& controller, const ui::Action& action);
};
