#pragma once
// The cell of an activity item: a spinner and the item's text, centred; rows of it cannot be selected.
// Main thread only.

#include "framework/TableViewCell.h"

namespace fw {

class ActivityLabel;
class TableActivityItem;

class TableActivityItemCell : public TableViewCell {
public:
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    ns::Ref<ns::Object> object() const override;
    void setObject(const ns::Ref<ns::Object>& object) override;
    void layoutSubviews() override;

    const ns::Ref<ActivityLabel>& activityLabel() const { return m_activityLabel; }

private:
    ns::Ref<ActivityLabel> m_activityLabel;
    ns::Ref<TableActivityItem> m_item;
};

} // namespace fw
