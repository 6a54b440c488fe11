/*
 * Feeds the download-queue table from the engine's downloading items. loadingTableReload swaps in
 * a fresh list and reloads, bringing an open delete button back on the same item if it is still
 * listed; reloadLater defers that to the main run loop. Rows are built or reused in queueCell. A
 * delete pauses a running item, removes it through the engine and, for an item with an address,
 * hands it to the installation manager before a deferred reload. The header shows the item count
 * and vanishes with an empty list.
 */
#include "downloads/screens/DownloadingTableView.h"

#include "downloads/InstallationManager.h"
#include "downloads/screens/DownloadListTable.h"
#include "downloads/screens/DownloadTableHeader.h"
#include "downloads/screens/DownloadingCellViewiPhone.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/TableViewCellEditingControl.h"

#include <algorithm>
#include <utility>

ns::Ref<ui::View> DownloadingTableView::initWithFrame(const ui::Rect& frame)
{
    const auto me = initDownloadListTable(*this, frame);
    if (!me)
        return nullptr;
    // The pane keeps its own owning reference to the engine instance for later calls.
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    return me;
}

void DownloadingTableView::loadingTableReload()
{
    ns::checkMainThread();
    reloadQueueRows(*this, m_items, m_downloadManager->downloadingItems());
}

void DownloadingTableView::reloadQueueRows(ui::TableView& table, DownloadManager::ItemList& rows, DownloadManager::ItemList fresh)
{
    ns::Ref<AppUpdateInfo> confirming;
    // The item whose delete button is showing, taken before the list is replaced; only a valid row
    // of section 0 counts.
    if (const auto shown = table.indexPathForRowShowingDeleteButton();
        shown && shown->section == 0 && shown->row >= 0 && static_cast<std::size_t>(shown->row) < rows.size())
        confirming = rows[static_cast<std::size_t>(shown->row)];
    rows = std::move(fresh);
    // The reload takes the button away, as the rows may have changed under it.
    table.reloadData();
    // Found by record identity; an item that left the list keeps no button.
    const auto found = std::find(rows.begin(), rows.end(), confirming);
    if (!confirming || found == rows.end())
        return;
    const ui::IndexPath indexPath { 0, found - rows.begin() };
    if (!table.isEditing()) {
        // Outside editing, a swipe brings the delete button back on the item's new row.
        table.swipeRowAtIndexPath(indexPath);
        return;
    }
    // While the table edits, a row shows its delete button through its delete control alone.
    const auto cell = table.cellForRowAtIndexPath(indexPath);
    // A null cell or one without a control is skipped.
    if (cell && cell->editingControl())
        cell->editingControl()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

void DownloadingTableView::reloadLater()
{
    ns::Weak<DownloadingTableView> weak = self<DownloadingTableView>();
    // Posted rather than run now, so the reload comes after the current delete call returns; the
    // weak handle skips a pane already gone.
    ns::RunLoop::main()->post([weak] {
        if (auto pane = weak.lock())
            pane->loadingTableReload();
    });
}

ns::Ref<AppUpdateInfo> DownloadingTableView::itemAt(const ui::IndexPath& indexPath) const
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_items.size())
        return nullptr;
    return m_items[static_cast<std::size_t>(indexPath.row)];
}

std::int64_t DownloadingTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // Every row-count query also has the parent refresh its bar button for the current list.
    if (auto parent = parentController())
        parent->switchBarButton();
    return static_cast<std::int64_t>(m_items.size());
}

ns::Ref<ui::TableViewCell> DownloadingTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    const auto item = itemAt(indexPath);
    // An index past the list gives no cell.
    return item ? queueCell(*this, item) : nullptr;
}

ns::Ref<ui::TableViewCell> DownloadingTableView::queueCell(ui::TableView& table, const ns::Ref<AppUpdateInfo>& item)
{
    auto cell = std::dynamic_pointer_cast<DownloadingCellViewiPhone>(
        table.dequeueReusableCellWithIdentifier(DownloadingCellViewiPhone::kReuseIdentifier));
    if (cell) {
        // A reused row is emptied first, which drops its old notices and any paced redraw.
        cell->clearOldData();
    } else {
        cell = std::static_pointer_cast<DownloadingCellViewiPhone>(ns::alloc<DownloadingCellViewiPhone>()->initWithStyle(
            ui::TableViewCellStyle::Default, DownloadingCellViewiPhone::kReuseIdentifier));
    }
    cell->reloadNewData(item);
    // Set from the table so a row made while editing is shifted like the others.
    cell->setEditing(table.isEditing(), false);
    return cell;
}

bool DownloadingTableView::deleteQueuedItem(DownloadManager& engine, const ns::Ref<AppUpdateInfo>& item)
{
    const bool hasAddress = !item->downloadUrl.empty();
    // Only a running download is paused first; waiting or paused items go straight to removal.
    if (hasAddress && item->state() == DownloadItemStateDownloading)
        ns::postNotice(notice::kPauseDownload, item);
    // If the engine cannot remove it, nothing else happens and the caller does not reload.
    if (!engine.removeQueuedItem(item))
        return false;
    if (hasAddress)
        InstallationManager::getInstance().addApp2UpdateArray(item);
    return true;
}

void DownloadingTableView::commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    const auto item = itemAt(indexPath);
    if (style != ui::TableViewCellEditingStyle::Delete || !item)
        return;
    if (deleteQueuedItem(*m_downloadManager, item))
        reloadLater();
}

double DownloadingTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // A height of 0 hides the header for an empty queue.
    return m_items.empty() ? 0 : kHeaderHeight;
}

ns::Ref<ui::View> DownloadingTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    if (m_items.empty())
        return nullptr;
    // E.g. three items give "  共有3部影片".
    return makeDownloadTableHeader(ns::format("  共有%ld部影片", m_items.size()), kHeaderHeight);
}
