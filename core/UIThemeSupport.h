#pragma once
// What every themed view shares: which theme a code selects (1 day, anything else night), handing a theme on
// to the subviews that answer it, and loading a variant's image by name and suffix, through the named-image
// cache ("name.suffix") or from the bundle file (a name without suffix is a complete file name).
// Main thread.

#include "core/ThemeInfo.h"
#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Image;
class View;
}

struct UIThemeSupport {
    static bool isDay(const ns::Ref<ThemeInfo>& theme);
    // Sends the theme to every subview of the view that answers it, in subview order.
    static void forwardToSubviews(const ui::View& view, const ns::Ref<ThemeInfo>& theme);
    // Null without a name, or when the image is missing.
    static ns::Ref<ui::Image> loadImage(const std::optional<std::string>& name, const std::optional<std::string>& suffix,
        bool readInMemory);
    // The setters by type: 1 stores the day value, 2 the night one, any other type nothing.
    template <class T>
    static void storeByType(std::int32_t type, T& day, T& night, const T& value)
    {
        if (type == ThemeInfo::kDay)
            day = value;
        else if (type == ThemeInfo::kNight)
            night = value;
    }
};
