/*
 * Makes shape styles; while drawing, it sets the context's corner radius to this style's radius
 * for the links after it.
 */
#include "framework/ShapeStyle.h"

namespace fw {

ns::Ref<ShapeStyle> ShapeStyle::styleWithRadius(double radius, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<ShapeStyle>();
    style->radius = radius;
    style->next = next;
    return style;
}

void ShapeStyle::draw(StyleContext& context) const
{
    // The caller's radius is put back once the rest of the chain has drawn, so the change reaches
    // only the later links.
    const double outer = context.cornerRadius;
    context.cornerRadius = radius;
    drawNext(context);
    context.cornerRadius = outer;
}

} // namespace fw
