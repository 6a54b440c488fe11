/*
 * Turns taps and drags on a framework table into work for its controller. A tapped row's object,
 * fetched from the table's data source, may start a "load more", open a URL or run an item action,
 * and is then passed to didSelectObject. The controller is held weakly, and each call checks first
 * that it still exists.
 */
#include "framework/TableViewDelegate.h"

#include "framework/Model.h"
#include "framework/OpenURL.h"
#include "framework/TableMoreButton.h"
#include "framework/TableMoreButtonCell.h"
#include "framework/TableTextItem.h"
#include "framework/TableViewController.h"
#include "framework/TableViewDataSource.h"
#include "uikit/TableView.h"

namespace fw {

ns::Ref<TableViewDelegate> TableViewDelegate::initWithController(const ns::Ref<TableViewController>& controller)
{
    m_controller = controller;
    return self<TableViewDelegate>();
}

void TableViewDelegate::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // With no live controller or no framework data source the tap does nothing, not even a
    // deselect.
    auto controller = m_controller.lock();
    auto dataSource = std::dynamic_pointer_cast<TableViewDataSource>(tableView ? tableView->dataSource() : nullptr);
    if (!controller || !dataSource)
        return;
    auto object = dataSource->objectForRowAtIndexPath(tableView, indexPath);
    bool opened = false;
    if (auto more = std::dynamic_pointer_cast<TableMoreButton>(object)) {
        // The flag keeps repeated taps from starting a second load while one runs.
        if (!more->isLoading) {
            more->isLoading = true;
            if (auto cell = std::dynamic_pointer_cast<TableMoreButtonCell>(tableView->cellForRowAtIndexPath(indexPath)))
                cell->setAnimating(true);
            // The load goes to the data source's model, the one the controller watches, so its end
            // arrives through the controller's usual callbacks.
            if (auto model = dataSource->model())
                model->load(kURLRequestCachePolicyDefault, true);
        }
    } else if (auto linked = std::dynamic_pointer_cast<TableLinkedItem>(object)) {
        if (linked->hasURL() && controller->shouldOpenURL(*linked->URL)) {
            OpenURL(*linked->URL);
            opened = true;
        } else if (auto text = std::dynamic_pointer_cast<TableTextItem>(object); text && text->action.isSet()) {
            text->action.perform(text);
        }
    }
    // A row that led nowhere does not stay selected.
    if (!opened)
        tableView->deselectRowAtIndexPath(indexPath, true);
    // Reached for every handled row, a more button included, after any URL was opened.
    controller->didSelectObject(object, indexPath);
}

void TableViewDelegate::accessoryButtonTappedForRowWithIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    auto controller = m_controller.lock();
    auto dataSource = std::dynamic_pointer_cast<TableViewDataSource>(tableView ? tableView->dataSource() : nullptr);
    if (!controller || !dataSource)
        return;
    auto item = std::dynamic_pointer_cast<TableLinkedItem>(dataSource->objectForRowAtIndexPath(tableView, indexPath));
    if (item && item->hasAccessoryURL() && controller->shouldOpenURL(*item->accessoryURL))
        OpenURL(*item->accessoryURL);
}

void TableViewDelegate::scrollViewWillBeginDragging(const ns::Ref<ui::ScrollView>&)
{
    if (auto controller = m_controller.lock())
        controller->didBeginDragging();
}

void TableViewDelegate::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>&, bool)
{
    if (auto controller = m_controller.lock())
        controller->didEndDragging();
}

} // namespace fw
