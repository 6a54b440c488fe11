/*
 * Gives every table item an empty keyed-archiving base and registers the framework's item classes
 * by name, so that an archive of items reads back into the right subclasses.
 */
#include "framework/TableItem.h"

#include "foundation/Coder.h"
#include "framework/TableCaptionItem.h"
#include "framework/TableImageItem.h"
#include "framework/TableLongTextItem.h"
#include "framework/TableMessageItem.h"
#include "framework/TableMoreButton.h"
#include "framework/TableRightCaptionItem.h"
#include "framework/TableSubtextItem.h"
#include "framework/TableSubtitleItem.h"

namespace fw {

// Writes nothing, so userInfo stays out of archives; subclasses call this before writing their own
// keys.
void TableItem::encodeWithCoder(ns::Coder&)
{
}

// Nothing to read; returning the item lets each subclass read go on to its own keys.
ns::Ref<ns::Object> TableItem::initWithCoder(ns::Coder&)
{
    return self();
}

void TableItem::registerCodingClasses()
{
    ns::registerClass<TableLinkedItem>("TableLinkedItem");
    ns::registerClass<TableTextItem>("TableTextItem");
    ns::registerClass<TableCaptionItem>("TableCaptionItem");
    ns::registerClass<TableRightCaptionItem>("TableRightCaptionItem");
    ns::registerClass<TableSubtextItem>("TableSubtextItem");
    ns::registerClass<TableSubtitleItem>("TableSubtitleItem");
    ns::registerClass<TableMoreButton>("TableMoreButton");
    ns::registerClass<TableMessageItem>("TableMessageItem");
    ns::registerClass<TableLongTextItem>("TableLongTextItem");
    ns::registerClass<TableImageItem>("TableImageItem");
}

} // namespace fw
