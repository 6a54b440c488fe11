#include "appdeals/DecodeHtmlEntitiesWithStar.h"

#include "core/DecodeHTMLEntities.h"
#include "foundation/Text.h"

std::string DecodeHtmlEntitiesWithStar(const std::string& text)
{
    // The star goes last, as an escaped "&amp;#9733;" becomes one too.
    return ns::replaceAll(DecodeHTMLEntities(text), "&#9733;", "\u2605");
}
