#pragma once
// The framework's table data source: a kit table data source that lists row objects and makes the cell
// for each from the cell class its object maps to. It is a fw::Model itself or gives one (model(): itself
// by default); the table controller loads and watches that model, calls tableViewDidLoadModel() after each
// finished load, asks for the texts and images of its loading, empty and error views here, and hands a
// search text to search().
//
// Cells are made from the class (ns::Class alloc, then initWithStyle with the default style and the
// class's name as reuse identifier), reused by that identifier, and bound with setObject().
//
// Mapping objects to cell classes (cellClassForObject): first the app's mapper, when one is installed,
// may name a class for the object; otherwise the framework's own mapping, tested in this order (a test
// holds for the class and its subclasses):
//   items: more button -> TableMoreButtonCell, subtext -> TableSubtextItemCell, right caption ->
//   TableRightCaptionItemCell, caption -> TableCaptionItemCell, subtitle -> TableSubtitleItemCell,
//   message -> TableMessageItemCell, image -> TableImageItemCell, styled text -> TableStyledTextItemCell,
//   activity -> TableActivityItemCell, control -> TableControlCell, any other item -> TableTextItemCell;
//   other objects: styled text -> TableStyledTextCell, a control or text view -> TableControlCell, any
//   other view -> TableFlushViewCell, anything else -> the plain TableViewCell.
// Main thread only.

#include "framework/Model.h"
#include "uikit/IndexPath.h"
#include "uikit/TableViewDataSource.h"

#include <functional>
#include <optional>
#include <string>

namespace ns {
class Class;
}
namespace ui {
class Image;
class TableView;
class TableViewCell;
}

namespace fw {

class TableViewDataSource : public Model, public ui::TableViewDataSource {
public:
    // The app's extension of the mapping: a class for the object, or null to leave it to the framework.
    using CellClassMapper = std::function<ns::Class*(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object)>;
    // Installs the process-wide mapper (an empty function removes it).
    static void setCellClassMapper(CellClassMapper mapper);
    // The framework's own mapping, without the app's mapper.
    static ns::Class* defaultCellClassForObject(const ns::Ref<ns::Object>& object);

    // The model the controller loads and watches: this data source unless a subclass gives its own.
    virtual ns::Ref<Model> model();

    // The object of a row; null when the index path is outside the list.
    virtual ns::Ref<ns::Object> objectForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) = 0;
    // Where the object is listed; none when it is not.
    virtual std::optional<ui::IndexPath> indexPathForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object) = 0;
    // The class of the cell that shows the object: the app's mapper first, then the framework's mapping.
    virtual ns::Class* cellClassForObject(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ns::Object>& object);
    // Called with each cell just before it is handed to the table, bound to its object.
    virtual void cellWillAppear(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ui::TableViewCell>& cell, const ui::IndexPath& indexPath)
    {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // The model finished a load: rebuild the rows from it.
    virtual void tableViewDidLoadModel(const ns::Ref<ui::TableView>& tableView) { (void)tableView; }
    // Asked just after tableViewDidLoadModel: how many rows at the start of the one section that load left
    // as they were (the same objects in the same order) when all it did was add rows after them; nothing
    // (the default) when it may have changed any row. A table that shows exactly those rows then gets only
    // the added ones inserted, so a long list does not measure its earlier rows again.
    virtual std::optional<std::int64_t> rowsKeptByLastLoad() { return std::nullopt; }
    // The search text changed (the search display calls it at every change).
    virtual void search(const std::string& text) { (void)text; }

    // The texts and images of the controller's status views. The defaults: "Loading..." (or "Updating..."
    // when reloading) from the strings table; no empty text or image; error title "Error" and the error's
    // own text as subtitle; no error image. An empty title and subtitle with no image mean no view.
    virtual std::string titleForLoading(bool reloading);
    virtual std::string titleForEmpty();
    virtual std::string subtitleForEmpty();
    virtual ns::Ref<ui::Image> imageForEmpty();
    virtual std::string titleForError(const std::string& error);
    virtual std::string subtitleForError(const std::string& error);
    virtual ns::Ref<ui::Image> imageForError(const std::string& error);

    // The kit table's question for a row's cell: made or reused from the class of the row's object, then
    // bound to it (framework cells) and passed to cellWillAppear.
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
};

} // namespace fw
