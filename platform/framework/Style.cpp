/*
 * The base link draws nothing itself and passes the context on; a null next ends the chain.
 */
#include "framework/Style.h"

namespace fw {

void Style::draw(StyleContext& context) const
{
    drawNext(context);
}

void Style::drawNext(StyleContext& context) const
{
    if (next)
        next->draw(context);
}

} // namespace fw
