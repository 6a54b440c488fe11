/*
 * Lays out and sizes the row of a styled-text item. A clear styled-text label sits inside the
 * item's margin, and the item's padding becomes the label's content inset. The row height comes
 * from laying the text out at whatever width is left.
 */
#include "framework/TableStyledTextItemCell.h"

#include "framework/StyledText.h"
#include "framework/StyledTextLabel.h"
#include "framework/TableStyledTextItem.h"
#include "uikit/TableView.h"

#include <algorithm>

namespace fw {

ns::Ref<ui::TableViewCell> TableStyledTextItemCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // Whatever style is asked for, the default kit style is used.
    if (!TableLinkedItemCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    m_label = addContentSubview<StyledTextLabel>();
    m_label->setBackgroundColor(ui::Color::clearColor());
    m_label->opaque = false;
    return self<ui::TableViewCell>();
}

void TableStyledTextItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Binding the same object again does nothing, so the label is not reset or laid out again.
    if (object.get() == this->object().get())
        return;
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableStyledTextItem>(object);
    m_label->setText(item ? item->text : nullptr);
    if (item)
        m_label->setContentInset(item->padding);
    setNeedsLayout();
}

double TableStyledTextItemCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableLinkedItemCell::rowHeightForObject(tableView, object);
    auto item = std::dynamic_pointer_cast<TableStyledTextItem>(object);
    if (!item || !item->text || !tableView)
        return rowHeight;
    double width = tableView->bounds().width() - item->margin.left - item->margin.right - item->padding.left - item->padding.right
        - (item->hasURL() ? kAccessoryWidth : 0);
    // The text's layout width is set before height() is read, and is clamped at zero. For example,
    // in a 320-wide table with zero margin, 10-point side padding and a URL, the width is 300 less
    // kAccessoryWidth.
    item->text->setWidth(std::max(0.0, width));
    return item->text->height() + item->margin.top + item->margin.bottom + item->padding.top + item->padding.bottom;
}

void TableStyledTextItemCell::layoutSubviews()
{
    TableLinkedItemCell::layoutSubviews();
    auto content = contentView()->bounds();
    auto item = std::dynamic_pointer_cast<TableStyledTextItem>(object());
    ui::EdgeInsets margin = item ? item->margin : ui::EdgeInsets();
    m_label->setFrame(ui::Rect(margin.left, margin.top, std::max(0.0, content.width() - margin.left - margin.right),
        std::max(0.0, content.height() - margin.top - margin.bottom)));
}

} // namespace fw
