#pragma once
// What a style asks of the view it draws: the view's own content (a picture, a text). Both operations
// are optional. Main thread.

#include "uikit/Geometry.h"

#include <string>

namespace fw {

class Style;

class StyleDelegate {
public:
    virtual ~StyleDelegate() = default;

    // The text a text style draws; empty by default.
    virtual std::string textForLayerWithStyle(const Style& style)
    {
        (void)style;
        return {};
    }
    // Draws the view's own content into the rectangle (asked by a content style).
    virtual void drawLayer(const ui::Rect& rect, const Style& style)
    {
        (void)rect;
        (void)style;
    }
};

} // namespace fw
