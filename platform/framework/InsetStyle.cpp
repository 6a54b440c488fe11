/*
 * Narrows the frame and content frame for the rest of the style chain, then puts both back. For
 * example, (0,0,100,50) with insets of 10 left and right and 5 top and bottom becomes
 * (10,5,80,40); widths can go negative.
 */
#include "framework/InsetStyle.h"

namespace fw {

namespace {

ui::Rect inset(const ui::Rect& rect, const ui::EdgeInsets& insets)
{
    return ui::Rect(rect.x() + insets.left, rect.y() + insets.top, rect.width() - insets.left - insets.right,
        rect.height() - insets.top - insets.bottom);
}

} // namespace

ns::Ref<InsetStyle> InsetStyle::styleWithInset(const ui::EdgeInsets& insets, const ns::Ref<Style>& next)
{
    auto style = ns::alloc<InsetStyle>();
    style->inset = insets;
    style->next = next;
    return style;
}

void InsetStyle::draw(StyleContext& context) const
{
    const ui::Rect frame = context.frame;
    const ui::Rect content = context.contentFrame;
    context.frame = fw::inset(frame, inset);
    context.contentFrame = fw::inset(content, inset);
    drawNext(context);
    // Restored after drawNext, so the caller's context holds the original frames.
    context.frame = frame;
    context.contentFrame = content;
}

} // namespace fw
