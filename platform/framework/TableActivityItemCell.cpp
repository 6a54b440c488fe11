/*
 * Shows a TableActivityItem as a gray ActivityLabel added to the content view. setObject keeps the
 * object only if it is an activity item and copies its text to the label. layoutSubviews stretches
 * the label over the content view after the base layout.
 */
#include "framework/TableActivityItemCell.h"

#include "framework/ActivityLabel.h"
#include "framework/TableActivityItem.h"

namespace fw {

ns::Ref<ui::TableViewCell> TableActivityItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // The requested style is ignored; the cell is always built with the default style.
    if (!TableViewCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    m_activityLabel = ns::alloc<ActivityLabel>()->initWithStyle(ActivityLabel::Style::Gray);
    contentView()->addSubview(m_activityLabel);
    return self<ui::TableViewCell>();
}

ns::Ref<ns::Object> TableActivityItemCell::object() const
{
    return m_item;
}

void TableActivityItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    m_item = std::dynamic_pointer_cast<TableActivityItem>(object);
    // An object that is not an activity item leaves m_item null and clears the label's text.
    m_activityLabel->setText(m_item ? m_item->text : std::string());
}

void TableActivityItemCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_activityLabel->setFrame(contentView()->bounds());
}

} // namespace fw
