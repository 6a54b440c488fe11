#pragma once
// The screen as a picture: paints what the user of the simulated phone sees into a PNG at twice the point
// size (640 x 960 for the 320 x 480 phone, 640 x 1136 for the tall one), from the views' own descriptions
// (View::describe(), uikit/ViewDescription.h) alone.
//
// A refresh first lays out and displays the window (so that the drawing views record what they draw). Then,
// back to front: each visible view of the window's tree in paint order (its background colour, what it
// describes it paints itself, then its subviews, all at its alpha and cut to its bounds when it clips); the
// status bar over the top 20 points with its clock, as the system draws it (unless the application hides
// the status bar; the screens stand below it, ui::Window, or under it, translucent, when the screen in front
// wants a full-screen layout); the alerts and sheets in front; and the message
// over the status bar, these from their descriptions alone. Hidden views and views with alpha near 0 are
// left out with everything in them. Coordinates are the window's points; a window smaller than the screen
// leaves the rest white.
//
// Main thread only.

#include "foundation/Object.h"

#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace console {

class Canvas;

class ScreenPicture {
public:
    // Pixels per point.
    static constexpr double kScale = 2;

    // The picture of the window's screen (a white picture with the status bar's clock for null).
    static std::unique_ptr<Canvas> paint(const ns::Ref<ui::Window>& window);
    // Paints the window's screen and writes the PNG; false when it cannot be written.
    [[nodiscard]] static bool write(const ns::Ref<ui::Window>& window, const std::string& path);
};

} // namespace console
