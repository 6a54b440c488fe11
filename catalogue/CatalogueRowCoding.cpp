/*
 * Registers the three catalogue row item classes with keyed archiving under their class names, so
 * that archived rows can be read back.
 */
#include "catalogue/CatalogueRowCoding.h"

#include "catalogue/TableSearchImageItem.h"
#include "catalogue/TableStarImageItem.h"
#include "catalogue/TableSubImageItem.h"
#include "foundation/Coding.h"

void registerCatalogueRowCodingClasses()
{
    ns::registerClass<TableStarImageItem>("TableStarImageItem");
    ns::registerClass<TableSubImageItem>("TableSubImageItem");
    ns::registerClass<TableSearchImageItem>("TableSearchImageItem");
}
