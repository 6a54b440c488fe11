#pragma once
// The cell of a control item (caption at the left, the control at the right end, vertically centred) or
// of a bare control or text view (filling the row inside the padding). The cell adds the control to its
// content view while bound and takes it out when another object is bound; rows of it cannot be selected.
// Main thread only.

#include "framework/TableViewCell.h"

namespace ui {
class View;
}

namespace fw {

class TableControlItem;

class TableControlCell : public TableViewCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    ns::Ref<ns::Object> object() const override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    // The control (or view) the cell shows.
    const ns::Ref<ui::View>& control() const { return m_control; }

private:
    ns::Ref<TableControlItem> m_item;
    ns::Ref<ui::View> m_control;
};

} // namespace fw
