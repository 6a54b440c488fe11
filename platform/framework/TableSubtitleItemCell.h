#pragma once
// The cell of a subtitle item: title and subtitle lines, and at the left a network image view that loads
// the item's imageURL (showing its default image meanwhile). The image view exists from creation; it is
// given a frame only when the item has a picture. Main thread only.

#include "framework/TableTextItemCell.h"

namespace fw {

class ImageView;

class TableSubtitleItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    const ns::Ref<ImageView>& imageView2() const { return m_imageView2; }

    static constexpr double kImageSize = 50;

private:
    ns::Ref<ImageView> m_imageView2;
};

} // namespace fw
