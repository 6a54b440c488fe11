#pragma once
// A style that fills the shape's rectangle with a colour. Main thread.

#include "framework/Style.h"
#include "uikit/Color.h"

namespace fw {

class SolidFillStyle : public Style {
public:
    static ns::Ref<SolidFillStyle> styleWithColor(const ui::Color& color, const ns::Ref<Style>& next);

    ui::Color color;

    void draw(StyleContext& context) const override;
};

} // namespace fw
