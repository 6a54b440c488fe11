/*
 * Answers the queue pane's table questions straight from the engine's live queue list, not from a
 * copy. The row count, the header and each cell read the list again, so the count taken by
 * numberOfRowsInSection can differ from the list a later cellForRowAtIndexPath sees, and that is
 * why the cell and delete paths check bounds. Swipe deletion changes the list in place under the
 * lock and then asks for a reload on the main loop. Each reload is queued through a weak
 * reference, so a pane destroyed in the meantime is skipped.
 */
#include "downloads/ui/DownloadingTableView.h"

#include "downloads/DownloadManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/ui/DownloadTableHeader.h"
#include "downloads/ui/DownloadingCellViewiPhone.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"

#include <mutex>

ns::Ref<ui::View> DownloadingTableView::initWithFrame(const ui::Rect& frame)
{
    // When the base table fails to initialize, null is returned and the delegate, data source and
    // engine stay unset.
    if (!ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain))
        return nullptr;
    setBackgroundColor(ui::Color::clearColor());
    separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // One shared reference serves as delegate and data source, and it is also the view returned.
    auto me = self<DownloadingTableView>();
    setDelegate(me);
    setDataSource(me);
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    return me;
}

void DownloadingTableView::loadingTableReload()
{
    reloadData();
}

// The notification's content is not used. The info update below goes out before the reload it
// queues, because that reload waits for the main loop.
void DownloadingTableView::freshLoadingTable(const ns::Notification& notification)
{
    reloadLater();
    ns::NotificationCenter::defaultCenter().postNotificationName(DownloadManager::kInfoUpdateNotification);
}

void DownloadingTableView::reloadLater()
{
    // The weak capture keeps the queued task from holding the pane alive; if the pane is gone when
    // the main loop runs the task, nothing happens.
    ns::Weak<DownloadingTableView> weak = self<DownloadingTableView>();
    ns::RunLoop::main()->post([weak] {
        if (auto pane = weak.lock())
            pane->loadingTableReload();
    });
}

std::size_t DownloadingTableView::queueCount() const
{
    // The lock is released on return, so the count may already be stale when the table uses it.
    std::lock_guard guard(m_downloadManager->lock());
    return m_downloadManager->downloadingArray().size();
}

std::int64_t DownloadingTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // The bar item is updated on each row count, so it follows every reload; with no parent screen
    // the count is still returned.
    if (auto parent = parentController())
        parent->switchBarButton();
    return static_cast<std::int64_t>(queueCount());
}

ns::Ref<ui::TableViewCell> DownloadingTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // The lock is held through the whole build, so reading the item and filling the cell see one
    // state of the list.
    std::lock_guard guard(m_downloadManager->lock());
    const auto& list = m_downloadManager->downloadingArray();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size())
        return nullptr;
    const ns::Ref<AppUpdateInfo> item = list[static_cast<std::size_t>(indexPath.row)];
    auto cell = std::dynamic_pointer_cast<DownloadingCellViewiPhone>(
        dequeueReusableCellWithIdentifier(DownloadingCellViewiPhone::kReuseIdentifier));
    // A reused cell is cleared of its previous item before the new one is filled in.
    if (cell) {
        cell->clearOldData();
    } else {
        cell = std::static_pointer_cast<DownloadingCellViewiPhone>(ns::alloc<DownloadingCellViewiPhone>()->initWithStyle(
            ui::TableViewCellStyle::Default, DownloadingCellViewiPhone::kReuseIdentifier));
    }
    cell->reloadNewData(item);
    const ui::Rect combine = cell->combineView()->frame();
    // The combined view moves to kCombineEditingX while the table is editing and to kCombineX
    // otherwise; its y and size are kept.
    const double x = isEditing() ? DownloadingCellViewiPhone::kCombineEditingX : DownloadingCellViewiPhone::kCombineX;
    cell->combineView()->setFrame(ui::Rect(x, combine.y(), combine.width(), combine.height()));
    return cell;
}

void DownloadingTableView::commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath)
{
    // Only deletion is handled; any other editing style returns with nothing changed.
    if (style != ui::TableViewCellEditingStyle::Delete)
        return;
    std::lock_guard guard(m_downloadManager->lock());
    auto& list = m_downloadManager->downloadingArray();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size())
        return;
    const ns::Ref<AppUpdateInfo> item = list[static_cast<std::size_t>(indexPath.row)];
    auto& center = ns::NotificationCenter::defaultCenter();
    // An item without a download address has no downloader to stop. It leaves the list,
    // removeUpdateApp is called, and freshLoadingTable queues the reload and posts the info update
    // without an object.
    if (item->downloadUrl.empty()) {
        std::erase(list, item);
        item->removeUpdateApp();
        // As when the queue's count changes: the rows follow on the main loop.
        freshLoadingTable(ns::Notification(DownloadManager::kWaitCountNotification));
        return;
    }
    // Only an item in the downloading state gets the pause notice, and the notice goes out before
    // its downloader is deleted.
    if (item->state() == DownloadItemStateDownloading)
        center.postNotificationName(DownloadManager::kPauseDownloadNotification, ns::Value(item));
    m_downloadManager->deleteDownloader(item);
    item->removeUpdateApp();
    // Every item with an address is handed to the installation manager's update list after its own
    // removal.
    InstallationManager::getInstance().addApp2UpdateArray(item);
    // The list entry goes last; then the reload is queued and the info update names the deleted
    // item.
    std::erase(list, item);
    reloadLater();
    center.postNotificationName(DownloadManager::kInfoUpdateNotification, ns::Value(item));
}

double DownloadingTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // Height and view agree: for an empty queue they are zero and null, so no strip shows.
    return queueCount() > 0 ? kHeaderHeight : 0;
}

ns::Ref<ui::View> DownloadingTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    const std::size_t count = queueCount();
    if (count == 0)
        return nullptr;
    // For example, three queued items give the text "  共有3部影片".
    return makeDownloadTableHeader(ns::format("  共有%ld部影片", count), kHeaderHeight);
}
