#pragma once
// The cell of an image item: the picture (a network image view drawn through the item's style) at the
// left, the text beside it. The row is as tall as the default image, or the table's row height when the
// item has none. Main thread only.

#include "framework/TableTextItemCell.h"

namespace fw {

class ImageView;

class TableImageItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    const ns::Ref<ImageView>& imageView2() const { return m_imageView2; }

private:
    ns::Ref<ImageView> m_imageView2;
};

} // namespace fw
