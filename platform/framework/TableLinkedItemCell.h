#pragma once
// The base of the cells that show a linked item: it holds the item, and sets the accessory and selection
// style from the item's URLs when bound: with an accessory URL a detail-disclosure button, else with a URL
// a disclosure indicator and blue selection, else no accessory and no selection. Binding the item the cell
// already holds changes nothing; binding null stores no item. Main thread only.

#include "framework/TableViewCell.h"

namespace fw {

class TableLinkedItem;

class TableLinkedItemCell : public TableViewCell {
public:
    ns::Ref<ns::Object> object() const override;
    void setObject(const ns::Ref<ns::Object>& object) override;

    // The bound item as a linked item (null when none).
    ns::Ref<TableLinkedItem> item() const { return m_item; }

private:
    ns::Ref<TableLinkedItem> m_item;
};

} // namespace fw
