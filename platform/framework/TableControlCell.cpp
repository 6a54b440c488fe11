/*
 * Hosts either a TableControlItem's control with its caption, or a bare view bound directly as the
 * row object. setObject swaps the shown view inside the content view through
 * replaceContentSubview. object() reports the item when there is one, else the bare view. Layout
 * has three cases: a bare view fills the padded row, and a text field or text view in an item
 * stretches to the right padding. Any other control keeps its fitting size, right-aligned and
 * vertically centred.
 */
#include "framework/TableControlCell.h"

#include "framework/TableControlItem.h"
#include "uikit/Control.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/TextView.h"

#include <algorithm>

namespace fw {

namespace {

constexpr double kPadding = 10;
constexpr double kCaptionWidth = 100;
constexpr double kTextViewHeight = 100;

// Views that take all the room they are given rather than their own size.
bool fillsRow(const ns::Ref<ui::View>& view)
{
    // Text fields and text views stretch to fill the room; other controls keep the size they
    // report.
    return dynamic_cast<ui::TextField*>(view.get()) || dynamic_cast<ui::TextView*>(view.get());
}

} // namespace

ns::Ref<ui::TableViewCell> TableControlCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    if (!TableViewCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    return self<ui::TableViewCell>();
}

ns::Ref<ns::Object> TableControlCell::object() const
{
    if (m_item)
        return m_item;
    return m_control;
}

void TableControlCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Comparing against object() covers both the item and the bare-view case, so rebinding the
    // same object does nothing.
    if (object.get() == this->object().get())
        return;
    // The old view is moved out first so replaceContentSubview can take it off the content view
    // after m_control is reassigned.
    auto shown = std::move(m_control);
    m_item = std::dynamic_pointer_cast<TableControlItem>(object);
    // Without an item, the object is shown only if it is a view; otherwise m_control becomes null
    // and the old view is just removed.
    m_control = m_item ? std::static_pointer_cast<ui::View>(m_item->control) : std::dynamic_pointer_cast<ui::View>(object);
    textLabel()->setText(m_item ? m_item->caption : std::string());
    replaceContentSubview(shown, m_control);
    setNeedsLayout();
}

double TableControlCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    double rowHeight = TableViewCell::rowHeightForObject(tableView, object);
    // Only a row whose object is itself a text view is raised to at least kTextViewHeight.
    if (dynamic_cast<ui::TextView*>(object.get()))
        return std::max(rowHeight, kTextViewHeight);
    return rowHeight;
}

void TableControlCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    auto content = contentView()->bounds();
    if (!m_control)
        return;
    if (!m_item) {
        // A bare view is inset 10 at the sides; text fields and text views keep the full height,
        // while other views are also inset 10 at the top and bottom.
        m_control->setFrame(content.insetBy(kPadding, fillsRow(m_control) ? 0 : kPadding));
        return;
    }
    bool hasCaption = !m_item->caption.empty();
    double left = hasCaption ? kCaptionWidth + kPadding : kPadding;
    // An empty caption gets a zero frame, so the label takes no room and the control starts at the
    // left padding.
    textLabel()->setFrame(hasCaption ? ui::Rect(kPadding, 0, kCaptionWidth - kPadding, content.height()) : ui::Rect());
    if (fillsRow(m_control)) {
        m_control->setFrame(ui::Rect(left, 0, std::max(0.0, content.width() - left - kPadding), content.height()));
        return;
    }
    auto size = m_control->sizeThatFits(content.size);
    // For a 320×44 content view with a caption and a control fitting 51×31, the room is 200, so
    // the frame is x 259, y 6.5, 51×31.
    double width = std::min(size.width, std::max(0.0, content.width() - left - kPadding));
    double height = std::min(size.height, content.height());
    m_control->setFrame(ui::Rect(content.width() - kPadding - width, (content.height() - height) / 2, width, height));
}

} // namespace fw
