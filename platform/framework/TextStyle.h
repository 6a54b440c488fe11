#pragma once
// A style that draws the view's text (StyleDelegate::textForLayerWithStyle) in the content frame with a
// font, a colour and an alignment, and makes its font the chain's font. The styled text also reads the
// colour and font of a text style named by a span's class. Main thread.

#include "framework/Style.h"
#include "uikit/Color.h"
#include "uikit/TextMetrics.h"

#include <optional>

namespace fw {

class TextStyle : public Style {
public:
    static ns::Ref<TextStyle> styleWithFont(const ns::Ref<ui::Font>& font, const ui::Color& color, const ns::Ref<Style>& next);

    // Null keeps the chain's font (the style sheet's font when the chain has none).
    ns::Ref<ui::Font> font;
    ui::Color color = ui::Color::blackColor();
    std::optional<ui::Color> shadowColor;
    ui::Size shadowOffset;
    ui::TextAlignment textAlignment = ui::TextAlignment::Center;

    void draw(StyleContext& context) const override;
};

} // namespace fw
