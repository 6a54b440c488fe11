/*
 * At init, registers three named style factories, each called with a control state. Two are shape
 * styles over an ImageStyle with no image, which asks the delegate for the content. The third is a
 * left-aligned text style whose colour follows the Highlighted bit.
 */
#include "framework/DefaultStyleSheet.h"

#include "framework/ImageStyle.h"
#include "framework/ShapeStyle.h"
#include "framework/TextStyle.h"

namespace fw {

ns::Ref<StyleSheet> DefaultStyleSheet::init()
{
    StyleSheet::init();
    addStyle("rectangle", [](ui::ControlState) {
        return ShapeStyle::styleWithRadius(0, ImageStyle::styleWithImage(nullptr, nullptr));
    });
    addStyle("rounded", [](ui::ControlState) {
        return ShapeStyle::styleWithRadius(kRoundedRadius, ImageStyle::styleWithImage(nullptr, nullptr));
    });
    // The sheet makes its styles itself, so the raw pointer never outlives it.
    addStyle("linkText", [this](ui::ControlState state) {
        // Only the Highlighted bit counts; any other state gives the link colour.
        const bool highlighted = (state & ui::ControlStates::Highlighted) != 0;
        auto style = TextStyle::styleWithFont(nullptr, highlighted ? highlightedTextColor() : linkTextColor(), nullptr);
        style->textAlignment = ui::TextAlignment::Left;
        return style;
    });
    return self<StyleSheet>();
}

} // namespace fw
