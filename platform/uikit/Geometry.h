#pragma once
// The kit's geometry values, in points.

namespace ui {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

} // namespace ui
