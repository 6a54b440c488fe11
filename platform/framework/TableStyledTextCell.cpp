/*
 * Shows a bare styled-text object in a label that fills the cell. Rows are measured by laying the
 * text out at the table's width less the insets. The label holds the text, so object() reads it
 * back from there.
 */
#include "framework/TableStyledTextCell.h"

#include "framework/StyledText.h"
#include "framework/StyledTextLabel.h"
#include "uikit/TableView.h"

#include <algorithm>

namespace fw {

namespace {

// The text's distance from each edge of the cell.
constexpr double kTextInset = 10;

} // namespace

ns::Ref<ui::TableViewCell> TableStyledTextCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    // The requested style is ignored, and selection is turned off for these rows.
    if (!TableViewCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    m_label = addContentSubview<StyledTextLabel>();
    m_label->setBackgroundColor(ui::Color::clearColor());
    m_label->opaque = false;
    m_label->setContentInset(ui::EdgeInsets { kTextInset, kTextInset, kTextInset, kTextInset });
    return self<ui::TableViewCell>();
}

ns::Ref<ns::Object> TableStyledTextCell::object() const
{
    // Before initWithStyle creates the label, there is no object.
    return m_label ? m_label->text() : nullptr;
}

void TableStyledTextCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Unlike the item cells, rebinding is not skipped: the text is set and layout requested every
    // time, and a non-styled-text object passes null.
    m_label->setText(std::dynamic_pointer_cast<StyledText>(object));
    setNeedsLayout();
}

double TableStyledTextCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableViewCell::rowHeightForObject(tableView, object);
    auto text = std::dynamic_pointer_cast<StyledText>(object);
    // Without a table there is no width to wrap at, so the base height is used.
    if (!text || !tableView)
        return rowHeight;
    // Sets the width on the styled text object itself, so its height is measured at the table
    // width less both insets. For example, 320 - 20 = 300, and the row is that height plus 20.
    text->setWidth(std::max(0.0, tableView->bounds().width() - 2 * kTextInset));
    return text->height() + 2 * kTextInset;
}

void TableStyledTextCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_label->setFrame(contentView()->bounds());
}

} // namespace fw
