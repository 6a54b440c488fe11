/*
 * Base cell that keeps the bound object and shows its description as text. It answers the table's
 * row height, and unbinds the object on reuse.
 */
#include "framework/TableViewCell.h"

#include "uikit/Label.h"
#include "uikit/TableView.h"

namespace fw {

void TableViewCell::setObject(const ns::Ref<ns::Object>& object)
{
    m_object = object;
    textLabel()->setText(object ? object->description() : std::string());
}

double TableViewCell::rowHeightForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>&)
{
    // Without a table, the kit's default row height is answered.
    return tableView ? tableView->rowHeight : ui::TableView::kDefaultRowHeight;
}

void TableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    // setObject(nullptr) already empties the title; the detail label, when the cell has one, is
    // emptied too.
    setObject(nullptr);
    textLabel()->setText("");
    if (auto detail = detailTextLabel())
        detail->setText("");
}

void TableViewCell::replaceContentSubview(const ns::Ref<ui::View>& shown, const ns::Ref<ui::View>& next)
{
    if (shown && shown->superview() == contentView())
        shown->removeFromSuperview();
    if (next)
        contentView()->addSubview(next);
}

} // namespace fw
