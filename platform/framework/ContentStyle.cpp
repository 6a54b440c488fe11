/*
 * A style whose draw has the context's delegate, if any, draw the content frame and set
 * didDrawContent, then always calls drawNext.
 */
#include "framework/ContentStyle.h"

#include "framework/StyleDelegate.h"

namespace fw {

ns::Ref<ContentStyle> ContentStyle::styleWithNext(const ns::Ref<Style>& next)
{
    auto style = ns::alloc<ContentStyle>();
    style->next = next;
    return style;
}

void ContentStyle::draw(StyleContext& context) const
{
    if (context.delegate) {
        context.delegate->drawLayer(context.contentFrame, *this);
        context.didDrawContent = true;
    }
    drawNext(context);
}

} // namespace fw
