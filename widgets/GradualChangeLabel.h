#pragma once
// A label whose text is painted with a vertical gradient from a top colour to a bottom colour (the pair of
// the theme in force), with a day and a night shadow colour. The gradient is a picture of the measured text
// used as the text's pattern colour. Main thread only.

#include "core/UIThemeDelegate.h"
#include "uikit/Color.h"
#include "uikit/Label.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

class GradualChangeLabel : public ui::Label, public UIThemeDelegate {
public:
    // Clear background.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
    // Sets the text and, when both colours in force are set, paints it with the gradient.
    void setTextByGradual(const std::string& text);
    // The gradient over the text's measured size, top colour at the top edge and bottom colour at the
    // bottom; null when the text measures nothing or a colour in force is unset.
    ns::Ref<ui::Image> GetGradualImage() const;

    std::optional<ui::Color> dayTopTextColor;
    std::optional<ui::Color> nightTopTextColor;
    std::optional<ui::Color> dayBottomTextColor;
    std::optional<ui::Color> nightBottomTextColor;
    std::optional<ui::Color> topcolor;
    std::optional<ui::Color> bottomcolor;
    std::optional<ui::Color> dayShadowColor;
    std::optional<ui::Color> nightShadowColor;

private:
    // Makes the gradient the text colour; without a gradient the colour stays as it was.
    void paintWithGradient();
};
