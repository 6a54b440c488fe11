#pragma once
// The cell of a styled-text item: a styled-text label inside the item's margin and padding; the row is as
// tall as the text laid out at the row's width. Main thread only.

#include "framework/TableLinkedItemCell.h"

namespace fw {

class StyledTextLabel;

class TableStyledTextItemCell : public TableLinkedItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    const ns::Ref<StyledTextLabel>& label() const { return m_label; }

private:
    ns::Ref<StyledTextLabel> m_label;
};

} // namespace fw
