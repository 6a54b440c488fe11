#pragma once
// The cell of a message item: picture at the left, the title and the timestamp (as "HH:mm" for today's
// messages, else "yyyy-MM-dd") on the first line, the caption, then the message text over up to two
// lines. Main thread only.

#include "framework/TableTextItemCell.h"

namespace ui {
class Label;
}

namespace fw {

class ImageView;

class TableMessageItemCell : public TableTextItemCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    const ns::Ref<ui::Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<ui::Label>& captionLabel() const { return m_captionLabel; }
    const ns::Ref<ui::Label>& timestampLabel() const { return m_timestampLabel; }
    const ns::Ref<ImageView>& imageView2() const { return m_imageView2; }

private:
    ns::Ref<ui::Label> m_titleLabel;
    ns::Ref<ui::Label> m_captionLabel;
    ns::Ref<ui::Label> m_timestampLabel;
    ns::Ref<ImageView> m_imageView2;
};

} // namespace fw
