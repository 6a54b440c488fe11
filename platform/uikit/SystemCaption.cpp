#include "uikit/SystemCaption.h"

#include "foundation/Bundle.h"

namespace ui {

// Looks up an English caption in the main bundle, falling back to the English text.
std::string systemCaption(std::string_view english)
{
    // An empty caption returns empty without a lookup.
    if (english.empty())
        return {};
    return ns::Bundle::mainBundle().localizedStringForKey(english, english);
}

} // namespace ui
