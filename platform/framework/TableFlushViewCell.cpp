/*
 * Shows a bare view as the whole row. setObject moves the bound view into the content view,
 * layoutSubviews sizes it to the content view's bounds, and the row height comes from the view's
 * own frame.
 */
#include "framework/TableFlushViewCell.h"

#include "uikit/TableView.h"

#include <algorithm>

namespace fw {

ns::Ref<ui::TableViewCell> TableFlushViewCell::initWithStyle(ui::TableViewCellStyle, const std::string& reuseIdentifier)
{
    if (!TableViewCell::initWithStyle(ui::TableViewCellStyle::Default, reuseIdentifier))
        return nullptr;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    return self<ui::TableViewCell>();
}

ns::Ref<ns::Object> TableFlushViewCell::object() const
{
    return m_view;
}

void TableFlushViewCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Rebinding the same view returns early, so it is not removed and re-added.
    if (object.get() == m_view.get())
        return;
    auto shown = std::move(m_view);
    // An object that is not a view leaves m_view null, so only the old view is removed.
    m_view = std::dynamic_pointer_cast<ui::View>(object);
    replaceContentSubview(shown, m_view);
    setNeedsLayout();
}

double TableFlushViewCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    auto view = std::dynamic_pointer_cast<ui::View>(object);
    // A view 120 tall gives a 120 row; a non-view or a view with no positive height gets the base
    // row height.
    if (!view || view->frame().height() <= 0)
        return TableViewCell::rowHeightForObject(tableView, object);
    return view->frame().height();
}

void TableFlushViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (m_view)
        m_view->setFrame(contentView()->bounds());
}

} // namespace fw
