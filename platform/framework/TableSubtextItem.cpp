/*
 * Builds a caption row item through makeItem, with the text, the caption and both URLs.
 */
#include "framework/TableSubtextItem.h"

namespace fw {

ns::Ref<TableSubtextItem> TableSubtextItem::itemWithText(const std::string& text, const std::string& caption,
    const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    return makeItem<TableSubtextItem>(text, caption, URL, accessoryURL);
}

} // namespace fw
