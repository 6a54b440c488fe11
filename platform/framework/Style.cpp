#include "framework/Style.h"

namespace fw {

void Style::draw(StyleContext& context) const
{
    drawNext(context);
}

ui::Size Style::addToSize(ui::Size size, const StyleContext& context) const
{
    return next ? next->addToSize(size, context) : size;
}

void Style::drawNext(StyleContext& context) const
{
    if (next)
        next->draw(context);
}

} // namespace fw
