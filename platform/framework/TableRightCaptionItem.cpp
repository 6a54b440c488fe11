#include "framework/TableRightCaptionItem.h"

namespace fw {

// Builds a right-caption item through the shared makeItem helper from its text, caption and the
// two optional links.
ns::Ref<TableRightCaptionItem> TableRightCaptionItem::itemWithText(const std::string& text, const std::string& caption,
    const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    return makeItem<TableRightCaptionItem>(text, caption, URL, accessoryURL);
}

} // namespace fw
