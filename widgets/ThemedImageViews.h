#pragma once
// Makes the widget kit's themed pictures: an image view with a day and a night picture of the same
// suffix ("png"). Main thread only.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

#include <string>

class UIImageViewTheme;

struct ThemedImageViews {
    static ns::Ref<UIImageViewTheme> make(const ui::Rect& frame, const std::string& dayName, const std::string& nightName);
};
