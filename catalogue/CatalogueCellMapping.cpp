#include "catalogue/CatalogueCellMapping.h"

#include "catalogue/TableSearchImageItem.h"
#include "catalogue/TableSearchImageItemCell.h"
#include "catalogue/TableStarImageItem.h"
#include "catalogue/TableStarImageItemCell.h"
#include "catalogue/TableSubImageItem.h"
#include "catalogue/TableSubImageItemCell.h"
#include "foundation/Class.h"
#include "framework/TableViewDataSource.h"

void CatalogueCellMapping::install()
{
    fw::TableViewDataSource::setCellClassMapper([](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) {
        return cellClassForObject(object);
    });
}

ns::Class* CatalogueCellMapping::cellClassForObject(const ns::Ref<ns::Object>& object)
{
    // Looked up once: a table asks for every row's class whenever it reloads.
    static ns::Class& starCell = ns::Class::of<TableStarImageItemCell>();
    static ns::Class& episodeCell = ns::Class::of<TableSubImageItemCell>();
    static ns::Class& searchCell = ns::Class::of<TableSearchImageItemCell>();
    // Tested in this order; none of the three items derives from another.
    if (dynamic_cast<TableStarImageItem*>(object.get()))
        return &starCell;
    if (dynamic_cast<TableSubImageItem*>(object.get()))
        return &episodeCell;
    if (dynamic_cast<TableSearchImageItem*>(object.get()))
        return &searchCell;
    return nullptr;
}
