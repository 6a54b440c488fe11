#pragma once
// The cell of a caption item: the caption in a narrow column at the left (the detail label, right
// aligned, blue-grey) and the text beside it. Main thread only.

#include "framework/TableTextItemCell.h"

namespace fw {

class TableCaptionItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    // The width of the caption column.
    static constexpr double kCaptionWidth = 100;
};

} // namespace fw
