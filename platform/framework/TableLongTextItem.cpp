#include "framework/TableLongTextItem.h"

namespace fw {

// Builds a long-text item from its text and optional link; it has no fields of its own to archive.
ns::Ref<TableLongTextItem> TableLongTextItem::itemWithText(const std::string& text, const std::optional<std::string>& URL)
{
    auto item = ns::alloc<TableLongTextItem>();
    item->text = text;
    item->URL = URL;
    return item;
}

} // namespace fw
