#pragma once
// The cell of a right-caption item: the text at the left, the caption right-aligned at the row's right
// end. Main thread only.

#include "framework/TableTextItemCell.h"

namespace fw {

class TableRightCaptionItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
};

} // namespace fw
