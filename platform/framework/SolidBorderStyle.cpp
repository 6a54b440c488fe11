/*
 * Makes border styles; drawing strokes the frame's outline, then narrows the content rectangle by
 * the width for the rest of the chain.
 */
#include "framework/SolidBorderStyle.h"

#include "uikit/Drawing.h"

namespace fw {

ns::Ref<SolidBorderStyle> SolidBorderStyle::styleWithColor(const ui::Color& color, double width, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<SolidBorderStyle>();
    style->color = color;
    style->width = width;
    style->next = next;
    return style;
}

void SolidBorderStyle::draw(StyleContext& context) const
{
    // Nothing is stroked with no open recording context, a width of zero or less, or an empty
    // frame; the later links still draw.
    if (auto* graphics = ui::GraphicsContext::current(); graphics && width > 0 && !context.frame.isEmpty())
        graphics->strokeRect(color, context.frame);
    // The content rectangle is restored after the later links draw, so the caller sees it
    // unchanged.
    const ui::Rect outer = context.contentFrame;
    context.contentFrame = outer.insetBy(width, width);
    drawNext(context);
    context.contentFrame = outer;
}

} // namespace fw
