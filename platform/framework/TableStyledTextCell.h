#pragma once
// The cell of a bare styled-text row object (not an item): a styled-text label filling the row.
// Main thread only.

#include "framework/TableViewCell.h"

namespace fw {

class StyledTextLabel;

class TableStyledTextCell : public TableViewCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    ns::Ref<ns::Object> object() const override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    const ns::Ref<StyledTextLabel>& label() const { return m_label; }

private:
    ns::Ref<StyledTextLabel> m_label;
};

} // namespace fw
