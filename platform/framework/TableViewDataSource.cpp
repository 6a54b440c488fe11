/*
 * Maps row objects to cell classes, makes or reuses their cells and binds them, and gives the
 * default texts for the controller's status views. cellForRowAtIndexPath drives it all. The row's
 * object goes through cellClassForObject, which asks the process-wide mapper in appMapper() first
 * and falls back to defaultCellClassForObject. The class's name then serves as the reuse
 * identifier, and the cell is bound with setObject before cellWillAppear.
 */
#include "framework/TableViewDataSource.h"

#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "foundation/Log.h"
#include "framework/StyledText.h"
#include "framework/TableActivityItem.h"
#include "framework/TableActivityItemCell.h"
#include "framework/TableCaptionItem.h"
#include "framework/TableCaptionItemCell.h"
#include "framework/TableControlCell.h"
#include "framework/TableControlItem.h"
#include "framework/TableFlushViewCell.h"
#include "framework/TableImageItem.h"
#include "framework/TableImageItemCell.h"
#include "framework/TableMessageItem.h"
#include "framework/TableMessageItemCell.h"
#include "framework/TableMoreButton.h"
#include "framework/TableMoreButtonCell.h"
#include "framework/TableRightCaptionItem.h"
#include "framework/TableRightCaptionItemCell.h"
#include "framework/TableStyledTextCell.h"
#include "framework/TableStyledTextItem.h"
#include "framework/TableStyledTextItemCell.h"
#include "framework/TableSubtextItem.h"
#include "framework/TableSubtextItemCell.h"
#include "framework/TableSubtitleItem.h"
#include "framework/TableSubtitleItemCell.h"
#include "framework/TableTextItemCell.h"
#include "framework/TableViewCell.h"
#include "uikit/Control.h"
#include "uikit/TableView.h"
#include "uikit/TextView.h"

namespace fw {

namespace {

// A function-local static, so one mapper exists from first use and is shared by every data source
// in the process; setCellClassMapper replaces it.
TableViewDataSource::CellClassMapper& appMapper()
{
    static TableViewDataSource::CellClassMapper mapper;
    return mapper;
}

// Holds for Item and any class derived from it; a null object fails every test and so ends at the
// plain TableViewCell.
template <class Item>
bool is(const ns::Ref<ns::Object>& object)
{
    return dynamic_cast<Item*>(object.get()) != nullptr;
}

} // namespace

void TableViewDataSource::setCellClassMapper(CellClassMapper mapper)
{
    appMapper() = std::move(mapper);
}

ns::Class* TableViewDataSource::defaultCellClassForObject(const ns::Ref<ns::Object>& object)
{
    // Tests run top to bottom and the first that holds wins, so a later class only catches objects
    // that failed every earlier test.
    if (is<TableItem>(object)) {
        if (is<TableMoreButton>(object))
            return &ns::Class::of<TableMoreButtonCell>();
        if (is<TableSubtextItem>(object))
            return &ns::Class::of<TableSubtextItemCell>();
        if (is<TableRightCaptionItem>(object))
            return &ns::Class::of<TableRightCaptionItemCell>();
        if (is<TableCaptionItem>(object))
            return &ns::Class::of<TableCaptionItemCell>();
        if (is<TableSubtitleItem>(object))
            return &ns::Class::of<TableSubtitleItemCell>();
        if (is<TableMessageItem>(object))
            return &ns::Class::of<TableMessageItemCell>();
        if (is<TableImageItem>(object))
            return &ns::Class::of<TableImageItemCell>();
        if (is<TableStyledTextItem>(object))
            return &ns::Class::of<TableStyledTextItemCell>();
        if (is<TableActivityItem>(object))
            return &ns::Class::of<TableActivityItemCell>();
        if (is<TableControlItem>(object))
            return &ns::Class::of<TableControlCell>();
        return &ns::Class::of<TableTextItemCell>();
    }
    if (is<StyledText>(object))
        return &ns::Class::of<TableStyledTextCell>();
    if (is<ui::Control>(object) || is<ui::TextView>(object))
        return &ns::Class::of<TableControlCell>();
    if (is<ui::View>(object))
        return &ns::Class::of<TableFlushViewCell>();
    return &ns::Class::of<TableViewCell>();
}

ns::Ref<Model> TableViewDataSource::model()
{
    return self<Model>();
}

ns::Class* TableViewDataSource::cellClassForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)
{
    // An empty std::function converts to false, so with no mapper the framework mapping is used
    // directly; a mapper returning null also falls through to it.
    if (const auto& mapper = appMapper()) {
        if (auto* cls = mapper(tableView, object))
            return cls;
    }
    return defaultCellClassForObject(object);
}

std::string TableViewDataSource::titleForLoading(bool reloading)
{
    return ns::Bundle::mainBundle().localizedStringForKey(reloading ? "Updating..." : "Loading...");
}

std::string TableViewDataSource::titleForEmpty()
{
    return {};
}

std::string TableViewDataSource::subtitleForEmpty()
{
    return {};
}

ns::Ref<ui::Image> TableViewDataSource::imageForEmpty()
{
    return nullptr;
}

// The error text is not used for the title; it reaches the view through subtitleForError.
std::string TableViewDataSource::titleForError(const std::string&)
{
    return ns::Bundle::mainBundle().localizedStringForKey("Error");
}

std::string TableViewDataSource::subtitleForError(const std::string& error)
{
    return error;
}

ns::Ref<ui::Image> TableViewDataSource::imageForError(const std::string&)
{
    return nullptr;
}

ns::Ref<ui::TableViewCell> TableViewDataSource::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    auto object = objectForRowAtIndexPath(tableView, indexPath);
    auto* cls = cellClassForObject(tableView, object);
    ns::Ref<ui::TableViewCell> cell;
    // With the class name as identifier, a cell made for a class can be reused for any row mapped
    // to that class; with no table there is nothing to dequeue.
    if (cls && tableView)
        cell = tableView->dequeueReusableCellWithIdentifier(cls->name());
    if (!cell && cls) {
        // A class that does not make a table cell is logged and left to the plain-cell fallback
        // below.
        if (auto made = std::dynamic_pointer_cast<ui::TableViewCell>(cls->alloc()))
            cell = made->initWithStyle(ui::TableViewCellStyle::Default, cls->name());
        else
            ns::log("TableViewDataSource: " + cls->name() + " is not a table cell class; the row shows a plain cell");
    }
    // Reached when there is no class or it made no cell: a framework TableViewCell, reused by its
    // own name, so the table always gets a cell.
    if (!cell) {
        const auto& plain = ns::Class::of<TableViewCell>();
        cell = tableView ? tableView->dequeueReusableCellWithIdentifier(plain.name()) : nullptr;
        if (!cell)
            cell = ns::alloc<TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, plain.name());
    }
    // Only framework cells take the object; a kit cell named by an app mapper goes to
    // cellWillAppear unbound.
    if (auto* framed = dynamic_cast<TableViewCell*>(cell.get()))
        framed->setObject(object);
    cellWillAppear(tableView, cell, indexPath);
    return cell;
}

} // namespace fw
