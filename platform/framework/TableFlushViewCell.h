#pragma once
// The cell of a bare view row object: the view fills the whole content view (no padding); the row is as
// tall as the view. Rows of it cannot be selected. Main thread only.

#include "framework/TableViewCell.h"

namespace ui {
class View;
}

namespace fw {

class TableFlushViewCell : public TableViewCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    ns::Ref<ns::Object> object() const override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    double rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    const ns::Ref<ui::View>& view() const { return m_view; }

private:
    ns::Ref<ui::View> m_view;
};

} // namespace fw
