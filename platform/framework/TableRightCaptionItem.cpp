#include "framework/TableRightCaptionItem.h"

namespace fw {

ns::Ref<TableRightCaptionItem> TableRightCaptionItem::itemWithText(const std::string& text, const std::string& caption,
    const std::optional<std::string>& URL, const std::optional<std::string>& accessoryURL)
{
    auto item = ns::alloc<TableRightCaptionItem>();
    item->text = text;
    item->caption = caption;
    item->URL = URL;
    item->accessoryURL = accessoryURL;
    return item;
}

} // namespace fw
