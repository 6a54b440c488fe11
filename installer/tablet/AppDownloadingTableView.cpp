/*
 * A tablet table of the download engine's active queue. It is its own delegate and data source,
 * and every row and header method reads the m_items list. loadingTableReload hands m_items in with
 * the engine's current downloading list. A deletion is first checked against the engine's live
 * list, because m_items may be older than it. When the superview is a TabletListParent, it is told
 * when rows are counted, when a deletion succeeds and when the table scrolls.
 */
#include "installer/tablet/AppDownloadingTableView.h"

#include "downloads/screens/DownloadingTableView.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "installer/tablet/TabletListParent.h"
#include "installer/tablet/TabletTableLook.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Button.h"

#include <algorithm>

namespace {

bool holds(const DownloadManager::ItemList& list, const ns::Ref<AppUpdateInfo>& item)
{
    // A linear search for the item using ==.
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

ns::Ref<ui::View> AppDownloadingTableView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain))
        return nullptr;
    // The tablet look is applied before the table becomes its own delegate and data source.
    tablet_table::applyLook(*this);
    auto me = self<AppDownloadingTableView>();
    setDelegate(me);
    setDataSource(me);
    // Keeps a reference to the shared engine for reloads and deletions.
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    return me;
}

void AppDownloadingTableView::loadingTableReload()
{
    ns::checkMainThread();
    // The row methods read m_items, which is passed here with the engine's current downloading
    // list.
    DownloadingTableView::reloadQueueRows(*this, m_items, m_downloadManager->downloadingItems());
}

ns::Ref<AppUpdateInfo> AppDownloadingTableView::itemAt(const ui::IndexPath& indexPath) const
{
    // Only section 0 has rows; any other index path has no item.
    if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= m_items.size())
        return nullptr;
    return m_items[std::size_t(indexPath.row)];
}

ns::Ref<TabletListParent> AppDownloadingTableView::managerView() const
{
    // Null when the superview is not a TabletListParent; each call on it is then skipped.
    return std::dynamic_pointer_cast<TabletListParent>(superview());
}

std::int64_t AppDownloadingTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // Each row count also has the parent update its button.
    if (auto view = managerView())
        view->displayButton();
    return std::int64_t(m_items.size());
}

ns::Ref<ui::TableViewCell> AppDownloadingTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    const auto item = itemAt(indexPath);
    return item ? DownloadingTableView::queueCell(*this, item) : nullptr;
}

void AppDownloadingTableView::commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle style,
    const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    const auto item = itemAt(indexPath);
    // A row whose item left the queue since the last reload deletes nothing.
    if (!item || !holds(m_downloadManager->downloadingItems(), item))
        return;
    // The engine stops the transfer, deletes the file and the row and posts the queue's notices, whose count
    // notice has the view reload the queue as well.
    if (!DownloadingTableView::deleteQueuedItem(*m_downloadManager, item))
        return;
    // A successful deletion also asks the parent for a later queue reload.
    if (auto view = managerView())
        view->reloadQueueLater();
}

double AppDownloadingTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    return tablet_table::kRowHeight;
}

double AppDownloadingTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // With no items there is no header, and its height is 0.
    return m_items.empty() ? 0 : tablet_table::kHeaderHeight;
}

ns::Ref<ui::View> AppDownloadingTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    if (m_items.empty())
        return nullptr;
    // Example: three queued items format the header with 3.
    return tablet_table::makeHeader(ns::format(kHeaderFormat, std::int64_t(m_items.size())), ui::Color::fromRGB255(40, 105, 0),
        frame().width());
}

void AppDownloadingTableView::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    // The parent follows the vertical offset as the queue is pulled.
    if (auto view = managerView())
        view->followQueuePull(contentOffset().y);
}
