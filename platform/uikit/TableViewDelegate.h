#pragma once
// What a table asks of and tells its delegate, on the main thread; the table's delegate is also its
// scroll view's delegate. Every operation is optional: the heights answer kAutomaticHeight by default,
// which lets the table use its own rowHeight, sectionHeaderHeight and sectionFooterHeight.

#include "foundation/Object.h"
#include "uikit/IndexPath.h"
#include "uikit/ScrollViewDelegate.h"
#include "uikit/SystemCaption.h"
#include "uikit/TableViewCell.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class TableView;
class View;

class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    static constexpr double kAutomaticHeight = -1;

    virtual double heightForRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) { return kAutomaticHeight; }
    virtual double heightForHeaderInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return kAutomaticHeight; }
    virtual double heightForFooterInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return kAutomaticHeight; }
    // A view for the section's header or footer; null (the default) uses the data source's title.
    virtual ns::Ref<View> viewForHeaderInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return nullptr; }
    virtual ns::Ref<View> viewForFooterInSection(const ns::Ref<TableView>& tableView, std::int64_t section) { return nullptr; }

    // Just before a cell is shown for a row.
    virtual void willDisplayCell(const ns::Ref<TableView>& tableView, const ns::Ref<TableViewCell>& cell, const IndexPath& indexPath) {}

    // Selection: willSelect may answer another row to select, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) {}
    virtual void didDeselectRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) {}

    // Editing.
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath)
    {
        return TableViewCellEditingStyle::Delete;
    }
    // The caption of a swiped row's delete button; the kit's own "Delete" (in the application's language) by
    // default.
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath)
    {
        return systemCaption("Delete");
    }
    virtual void willBeginEditingRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) {}
    virtual void didEndEditingRowAtIndexPath(const ns::Ref<TableView>& tableView, const IndexPath& indexPath) {}
};

} // namespace ui
