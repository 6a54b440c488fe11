/*
 * Makes fill styles; drawing fills the whole frame with the colour, then hands the context on.
 */
#include "framework/SolidFillStyle.h"

#include "uikit/Drawing.h"

namespace fw {

ns::Ref<SolidFillStyle> SolidFillStyle::styleWithColor(const ui::Color& color, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<SolidFillStyle>();
    style->color = color;
    style->next = next;
    return style;
}

void SolidFillStyle::draw(StyleContext& context) const
{
    // The fill is skipped with no open recording context or an empty frame, but the rest of the
    // chain still draws.
    if (auto* graphics = ui::GraphicsContext::current(); graphics && !context.frame.isEmpty())
        graphics->fillRect(color, context.frame);
    drawNext(context);
}

} // namespace fw
