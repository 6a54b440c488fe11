#pragma once
// The values bars share: the platform's bar styles and the bar metrics a background image is set for.

#include <cstdint>

namespace ui {

// The platform's bar styles (black opaque is the same value as black).
enum class BarStyle : std::int64_t { Default = 0, Black = 1, BlackTranslucent = 2 };
// The platform's bar metrics: the default height, and the shorter bar of a phone held in landscape.
enum class BarMetrics : std::int64_t { Default = 0, LandscapePhone = 1 };

} // namespace ui
