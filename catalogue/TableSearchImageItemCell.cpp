/*
 * The search row cell adds a stretchable background picture at init. It binds an item only when a
 * different object is set, and lays the parts out at fixed frames.
 */
#include "catalogue/TableSearchImageItemCell.h"

#include "catalogue/TableSearchImageItem.h"

ns::Ref<ui::TableViewCell> TableSearchImageItemCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!TableRatedImageItemCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    setBackgroundView(rowBackgroundView("search_tableviewcell"));
    return self<ui::TableViewCell>();
}

void TableSearchImageItemCell::setObject(const ns::Ref<ns::Object>& object)
{
    // Setting the object the cell already holds does nothing, so that object is not bound again.
    if (object.get() == this->object().get())
        return;
    fw::TableLinkedItemCell::setObject(object);
    // An object of another kind still reaches the base cell, but no rated parts are bound for it.
    if (auto item = ratedItem())
        bindRatedParts(*item);
}

double TableSearchImageItemCell::rowHeightForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>&)
{
    return kRowHeight;
}

void TableSearchImageItemCell::layoutSubviews()
{
    TableRatedImageItemCell::layoutSubviews();
    // The frames are built once and shared by every search cell.
    static const RatedFrames frames { .thumbnail = ui::Rect(5, 5, 33, 33), .indicator = ui::Rect(290, 17, 10, 11), .strips = ui::Rect(190, 12, 84, 25) };
    layOutRatedParts(ui::Rect(43, 8, 140, 27), frames);
}
