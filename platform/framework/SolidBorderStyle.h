#pragma once
// A style that strokes the shape's outline with a colour and a width; the content inside moves in by the
// width. Main thread.

#include "framework/Style.h"
#include "uikit/Color.h"

namespace fw {

class SolidBorderStyle : public Style {
public:
    static ns::Ref<SolidBorderStyle> styleWithColor(const ui::Color& color, double width, const ns::Ref<Style>& next);

    ui::Color color;
    double width = 1;

    void draw(StyleContext& context) const override;
};

} // namespace fw
