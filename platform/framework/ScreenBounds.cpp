/*
 * Answers the main screen's bounds, with width and height swapped while the device reports either
 * landscape orientation.
 */
#include "framework/ScreenBounds.h"

#include "uikit/Device.h"
#include "uikit/Screen.h"

#include <utility>

namespace fw {

ui::Rect screenBounds()
{
    auto bounds = ui::Screen::mainScreen().bounds();
    const auto orientation = ui::Device::currentDevice().orientation();
    // Any other orientation keeps the screen's own shape.
    if (orientation == ui::DeviceOrientation::LandscapeLeft || orientation == ui::DeviceOrientation::LandscapeRight)
        std::swap(bounds.size.width, bounds.size.height);
    return bounds;
}

} // namespace fw
