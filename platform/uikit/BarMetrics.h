#pragma once
// The values bars share: the platform's bar styles and the bar metrics a background image is set for, and
// the bars' own background drawing.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <optional>
#include <typeindex>

namespace ui {

class Image;
class View;

// The platform's bar styles (black opaque is the same value as black).
enum class BarStyle : std::int64_t { Default = 0, Black = 1, BlackTranslucent = 2 };
// The platform's bar metrics: the default height, and the shorter bar of a phone held in landscape.
enum class BarMetrics : std::int64_t { Default = 0, LandscapePhone = 1 };

// Draws a bar's background into the current context: the replacement drawing of the bar's class when one is
// set (DrawingOverride), else the background image stretched over the rectangle, else the bar tint.
void drawBarBackground(View& bar, std::type_index barClass, const Rect& rect, const ns::Ref<Image>& backgroundImage,
    const std::optional<Color>& barTintColor);

} // namespace ui
