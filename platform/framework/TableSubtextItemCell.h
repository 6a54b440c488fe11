#pragma once
// The cell of a subtext item: the text on the first line and the caption as a smaller grey line under it,
// wrapped as needed (the row height grows with it). Main thread only.

#include "framework/TableTextItemCell.h"

namespace fw {

class TableSubtextItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
};

} // namespace fw
