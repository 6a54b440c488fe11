/*
 * Draws the delegate's text centred vertically in the content frame and placed horizontally by its
 * alignment, with an optional shadow drawn first. The chosen font is put in the context for the
 * rest of the chain and restored afterwards.
 */
#include "framework/TextStyle.h"

#include "framework/StyleDelegate.h"
#include "framework/StyleSheet.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"

namespace fw {

ns::Ref<TextStyle> TextStyle::styleWithFont(const ns::Ref<ui::Font>& font, const ui::Color& color, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<TextStyle>();
    style->font = font;
    style->color = color;
    style->next = next;
    return style;
}

void TextStyle::draw(StyleContext& context) const
{
    const ns::Ref<ui::Font> outerFont = context.font;
    // Font precedence is this style's font, then the chain's, then the global style sheet's. The
    // result reaches later styles through drawNext.
    ns::Ref<ui::Font> drawFont = font ? font : (outerFont ? outerFont : StyleSheet::globalStyleSheet()->font());
    context.font = drawFont;
    const std::string text = context.delegate ? context.delegate->textForLayerWithStyle(*this) : std::string();
    auto* graphics = ui::GraphicsContext::current();
    if (graphics && !text.empty()) {
        const ui::Size size = ui::TextMetrics::sizeWithFont(text, *drawFont);
        const ui::Rect& frame = context.contentFrame;
        double x = frame.minX();
        // For a frame from x 0 to 100 and text 40 wide, centre gives x 30 and right gives x 60.
        if (textAlignment == ui::TextAlignment::Center)
            x = frame.midX() - size.width / 2;
        else if (textAlignment == ui::TextAlignment::Right)
            x = frame.maxX() - size.width;
        const ui::Rect rect(x, frame.midY() - size.height / 2, size.width, size.height);
        if (shadowColor)
            graphics->drawText(text, rect.offsetBy(shadowOffset.width, shadowOffset.height), shadowColor);
        graphics->drawText(text, rect, color);
    }
    drawNext(context);
    // Restored after drawNext so styles outside this one keep their own font.
    context.font = outerFont;
}

} // namespace fw
