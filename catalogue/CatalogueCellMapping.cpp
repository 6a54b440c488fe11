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
    // Tested in this order; none of the three items derives from another.
    if (dynamic_cast<TableStarImageItem*>(object.get()))
        return &ns::Class::of<TableStarImageItemCell>();
    if (dynamic_cast<TableSubImageItem*>(object.get()))
        return &ns::Class::of<TableSubImageItemCell>();
    if (dynamic_cast<TableSearchImageItem*>(object.get()))
        return &ns::Class::of<TableSearchImageItemCell>();
    return nullptr;
}
