/*
 * Creates a control row item that holds the given caption and a reference to its control.
 */
#include "framework/TableControlItem.h"

namespace fw {

ns::Ref<TableControlItem> TableControlItem::itemWithCaption(const std::string& caption, const ns::Ref<ui::Control>& control)
{
    auto item = ns::alloc<TableControlItem>();
    item->caption = caption;
    item->control = control;
    return item;
}

} // namespace fw
