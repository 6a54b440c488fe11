/*
 * Creates an activity row item holding the text shown beside its spinner.
 */
#include "framework/TableActivityItem.h"

namespace fw {

ns::Ref<TableActivityItem> TableActivityItem::itemWithText(const std::string& text)
{
    auto item = ns::alloc<TableActivityItem>();
    item->text = text;
    return item;
}

} // namespace fw
