/*
 * Builds a styled-text row item: the factory fills the text and both URLs, and leaves margin and
 * padding at their declared defaults.
 */
#include "framework/TableStyledTextItem.h"

namespace fw {

ns::Ref<TableStyledTextItem> TableStyledTextItem::itemWithText(const ns::Ref<StyledText>& text,
    const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    auto item = ns::alloc<TableStyledTextItem>();
    item->text = text;
    item->URL = URL;
    item->accessoryURL = accessoryURL;
    return item;
}

} // namespace fw
