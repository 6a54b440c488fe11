/*
 * Holds the bound linked item and derives the cell's accessory and selection style from its URLs
 * at bind time.
 */
#include "framework/TableLinkedItemCell.h"

#include "framework/TableLinkedItem.h"

namespace fw {

ns::Ref<ns::Object> TableLinkedItemCell::object() const
{
    return m_item;
}

void TableLinkedItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    if (object.get() == m_item.get())
        return;
    // A non-linked object is stored as null, so object() then returns null and the accessory and
    // selection keep their earlier values.
    m_item = std::dynamic_pointer_cast<TableLinkedItem>(object);
    if (!m_item)
        return;
    // The accessory URL wins: an item with both URLs shows the detail button, yet still gets blue
    // selection below from its URL.
    if (m_item->hasAccessoryURL())
        accessoryType = ui::TableViewCellAccessoryType::DetailDisclosureButton;
    else if (m_item->hasURL())
        accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    else
        accessoryType = ui::TableViewCellAccessoryType::None;
    selectionStyle = m_item->hasURL() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None;
}

} // namespace fw
