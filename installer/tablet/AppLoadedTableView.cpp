/*
 * Shows the right-hand loaded-package table, built on copies of the engine's installing and local
 * lists taken in loadedTableReload; every data-source and delegate answer reads those copies.
 * isProcessingSection picks the layout: with installing items, section 0 shows them and section 1
 * shows the local items; without them, section 0 is the local list. listOfSection and itemAt send
 * every row through that choice. Taps toggle m_expandedRow, and m_lastExpandRow remembers the row
 * expanded before, so both rows can be reloaded. The strip's actions, the re-install notice and
 * deleteAllIpa change the engine's lists, then call collapseAndReload, which clears both markers
 * and queues a fresh reload on the main loop.
 */
#include "installer/tablet/AppLoadedTableView.h"

#include "core/IMPAction.h"
#include "downloads/screens/InstallingCellViewiPhone.h"
#include "downloads/screens/ReinstallHandOver.h"
#include "foundation/Format.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "installer/tablet/DownloadCellView.h"
#include "installer/tablet/ExpandCellView.h"
#include "installer/tablet/TabletListParent.h"
#include "installer/tablet/TabletTableLook.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"


namespace {

// Answered by nothing in this system; the list reloads when it comes all the same.
constexpr const char* kArchiveDeleteRepeat = "App_Archive_DeleteRepeat";

// The item of a strip that sent an action; null for any other sender.
ns::Ref<AppUpdateInfo> stripItem(const ns::Ref<ns::Object>& sender)
{
    // dynamic_pointer_cast yields null for any sender that is not an ExpandCellView, so the
    // actions below ignore calls from other controls.
    const auto strip = std::dynamic_pointer_cast<ExpandCellView>(sender);
    return strip ? strip->appObject : nullptr;
}

} // namespace

ns::Ref<ui::View> AppLoadedTableView::initWithFrame(const ui::Rect& frame)
{
    // A failed base init returns null before anything else runs, so a table that never came up
    // registers no observers.
    if (!ui::TableView::initWithFrame(frame, ui::TableViewStyle::Plain))
        return nullptr;
    tablet_table::applyLook(*this);
    // The table answers its own data-source and delegate calls, so the same reference is handed to
    // both.
    auto me = self<AppLoadedTableView>();
    setDelegate(me);
    setDataSource(me);
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    // The observers are set after the engine reference is taken, because both handlers end in code
    // that reads m_downloadManager.
    ns::observeNotification(me, notice::kAppReInstalledStart, &AppLoadedTableView::appReInstalledStart);
    ns::observeNotification(me, notice::kAppArchiveFinished, &AppLoadedTableView::refreshTable);
    ns::observeNotification(me, kArchiveDeleteRepeat, &AppLoadedTableView::refreshTable);
    return me;
}

void AppLoadedTableView::loadedTableReload()
{
    ns::checkMainThread();
    // Both copies are taken before reloadData, so the section count, row counts and headers asked
    // during the reload all see the same pair of lists.
    m_installingItems = m_downloadManager->installingItems();
    m_localItems = m_downloadManager->localItems();
    reloadData();
}

void AppLoadedTableView::reloadLater(const ns::Weak<AppLoadedTableView>& table)
{
    // The lambda holds only a weak reference, so a table freed before the main loop runs it is
    // skipped rather than kept alive. Posting also lets callers on any thread use this, since the
    // reload itself runs on the main thread.
    ns::RunLoop::main()->post([table] {
        if (auto me = table.lock())
            me->loadedTableReload();
    });
}

void AppLoadedTableView::refreshTable()
{
    reloadLater(self<AppLoadedTableView>());
}

void AppLoadedTableView::appReInstalledStart(const ns::Notification& notification)
{
    ns::Weak<AppLoadedTableView> weak = self<AppLoadedTableView>();
    // The notice's object is read on the posting thread and captured. It is checked for being an
    // item only later, inside reInstallIPA on the main loop.
    ns::RunLoop::main()->post([weak, item = ns::noticeObject(notice::kAppReInstalledStart, notification)] {
        if (auto me = weak.lock())
            me->reInstallIPA(item);
    });
}

// For example, with 2 installing and 5 local items, section 0 has 2 rows and section 1 has 5. With
// none installing, section 0 holds the 5 local rows.
bool AppLoadedTableView::isProcessingSection(std::int64_t section) const
{
    return section == 0 && !m_installingItems.empty();
}

const DownloadManager::ItemList& AppLoadedTableView::listOfSection(std::int64_t section) const
{
    // Every section other than the processing one maps to the local copy, including section 1 and
    // any unexpected index.
    return isProcessingSection(section) ? m_installingItems : m_localItems;
}

ns::Ref<AppUpdateInfo> AppLoadedTableView::itemAt(const ui::IndexPath& indexPath) const
{
    const auto& list = listOfSection(indexPath.section);
    // Negative rows and rows beyond the copy give null, so a row index from before a reload never
    // reads past the list.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= list.size())
        return nullptr;
    return list[std::size_t(indexPath.row)];
}

ns::Ref<TabletListParent> AppLoadedTableView::managerView() const
{
    // The manager view is found through the superview, so the calls into it do nothing when the
    // table sits in another parent.
    return std::dynamic_pointer_cast<TabletListParent>(superview());
}

std::int64_t AppLoadedTableView::numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView)
{
    // The local section is always present, even when the local copy is empty.
    return m_installingItems.empty() ? 1 : 2;
}

std::int64_t AppLoadedTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // Counting rows is the hook that keeps the manager view's buttons in step with the copies. It
    // runs for each section on every reload.
    if (auto view = managerView())
        view->displayButton();
    return std::int64_t(listOfSection(section).size());
}

ns::Ref<ui::TableViewCell> AppLoadedTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    const auto item = itemAt(indexPath);
    if (!item)
        return nullptr;
    if (isProcessingSection(indexPath.section)) {
        // Installing rows and local rows use separate reuse identifiers, so a dequeued cell is of
        // the class the cast expects. A reused cell is emptied before the new item is shown.
        auto cell = std::dynamic_pointer_cast<InstallingCellViewiPhone>(dequeueReusableCellWithIdentifier(kInstallingCellIdentifier));
        if (cell) {
            cell->clearOldData();
        } else {
            cell = std::static_pointer_cast<InstallingCellViewiPhone>(
                ns::alloc<InstallingCellViewiPhone>()->initWithStyle(ui::TableViewCellStyle::Default, kInstallingCellIdentifier));
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->reloadNewData(item);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<DownloadCellView>(dequeueReusableCellWithIdentifier(kLoadedCellIdentifier));
    if (cell) {
        cell->clearOldData();
    } else {
        cell = std::static_pointer_cast<DownloadCellView>(
            ns::alloc<DownloadCellView>()->initWithStyle(ui::TableViewCellStyle::Default, kLoadedCellIdentifier));
        // The strip's actions are tied to this table once, when the cell is made; makeStrip reads
        // it back on every reloadNewData.
        cell->setParentDelegate(self<AppLoadedTableView>());
    }
    cell->reloadNewData(item);
    return cell;
}

double AppLoadedTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // m_expandedRow holds a row index without a section, so the processing-section check keeps an
    // installing row with the same index at normal height. For example, with m_expandedRow 2,
    // local row 2 is 167 points high and installing row 2 is not.
    if (!isProcessingSection(indexPath.section) && indexPath.row == m_expandedRow)
        return kExpandedRowHeight;
    return tablet_table::kRowHeight;
}

double AppLoadedTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // The local header has zero height when the local copy is empty, which matches
    // viewForHeaderInSection returning null there.
    return isProcessingSection(section) || !m_localItems.empty() ? tablet_table::kHeaderHeight : 0;
}

ns::Ref<ui::View> AppLoadedTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    std::string text;
    if (isProcessingSection(section))
        text = kProcessingHeaderText;
    else if (!m_localItems.empty())
        text = ns::format(kLocalHeaderFormat, std::int64_t(m_localItems.size()));
    else
        return nullptr;
    return tablet_table::makeHeader(text, ui::Color::whiteColor(), frame().width());
}

void AppLoadedTableView::willDisplayCell(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ui::TableViewCell>& cell,
    const ui::IndexPath& indexPath)
{
    // Selection is set from m_expandedRow each time a row is shown, so a recycled cell shows its
    // arrow and strip only at the expanded row. kNoRow, which is -1, never matches a shown row.
    // Installing cells fail the cast and are left alone.
    if (auto row = std::dynamic_pointer_cast<DownloadCellView>(cell))
        row->setSelected(m_expandedRow != kNoRow && m_expandedRow == indexPath.row);
}

void AppLoadedTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // Taps on installing rows, and on rows with no item in the copy, change nothing.
    if (isProcessingSection(indexPath.section) || !itemAt(indexPath))
        return;
    // Tapping the expanded row again collapses it (kNoRow); tapping any other row moves the
    // expansion there.
    m_expandedRow = m_expandedRow == indexPath.row ? kNoRow : indexPath.row;
    std::vector<ui::IndexPath> rows;
    // m_lastExpandRow is the row expanded before this tap. For example, with row 1 expanded and
    // row 3 tapped, rows 1 and 3 are reloaded: row 1 shrinks and row 3 grows to 167. Tapping row 3
    // again reloads only row 3, back to normal height.
    if (m_lastExpandRow != kNoRow && m_lastExpandRow != indexPath.row)
        rows.push_back(ui::IndexPath { indexPath.section, m_lastExpandRow });
    rows.push_back(indexPath);
    reloadRowsAtIndexPaths(rows, ui::TableViewRowAnimation::None);
    // This is recorded after the reload, so the next tap knows which row to shrink.
    m_lastExpandRow = m_expandedRow;
    scrollToRowAtIndexPath(indexPath, ui::TableViewScrollPosition::Middle, true);
}

void AppLoadedTableView::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    // Gives the vertical offset to the manager view, which moves the clear-all button along with
    // the header.
    if (auto view = managerView())
        view->followLoadedPull(contentOffset().y);
}

void AppLoadedTableView::collapseAndReload()
{
    // Both markers are cleared before the reload, so an old index cannot expand a row that now
    // holds a different item.
    m_expandedRow = kNoRow;
    m_lastExpandRow = kNoRow;
    reloadLater(self<AppLoadedTableView>());
}

ns::Ref<IMPAction> AppLoadedTableView::reDownloadAction()
{
    // The strip calls each action with itself as the sender, and stripItem reads the item back
    // from it.
    return ns::alloc<IMPAction>()->initTarget(self<AppLoadedTableView>(), &AppLoadedTableView::onReDownloadAction);
}

ns::Ref<IMPAction> AppLoadedTableView::reInstallAction()
{
    return ns::alloc<IMPAction>()->initTarget(self<AppLoadedTableView>(), &AppLoadedTableView::onReInstallAction);
}

ns::Ref<IMPAction> AppLoadedTableView::deleteAction()
{
    return ns::alloc<IMPAction>()->initTarget(self<AppLoadedTableView>(), &AppLoadedTableView::onDeleteAction);
}

void AppLoadedTableView::onDeleteAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    const auto item = stripItem(sender);
    if (!item)
        return;
    // The engine deletes the file and the row only while the item is still one of its local items.
    m_downloadManager->removeLocalItem(item);
    // The expansion is cleared whether or not the engine removed the item.
    collapseAndReload();
}

void AppLoadedTableView::onReDownloadAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    const auto item = stripItem(sender);
    if (!item)
        return;
    // The item is taken out of the local list first; the start-download notice then carries the
    // same item on.
    m_downloadManager->takeLocalSameIDVersion(item);
    collapseAndReload();
    ns::postNotice(notice::kStartDownload, item);
}

void AppLoadedTableView::onReInstallAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>&)
{
    // A foreign sender gives a null item, which reInstallIPA ignores.
    reInstallIPA(stripItem(sender));
}

void AppLoadedTableView::reInstallIPA(const ns::Ref<ns::Object>& object)
{
    ns::checkMainThread();
    // The cast turns a notice object of any other type into null, so the re-install notice acts
    // only on items.
    const auto item = std::dynamic_pointer_cast<AppUpdateInfo>(object);
    if (!item)
        return;
    m_downloadManager->takeLocalSameIDVersion(item);
    collapseAndReload();
    // The re-install thread marks the item as a re-install before it hands it to the installation manager.
    ReinstallHandOver::startReinstall(item);
}

void AppLoadedTableView::deleteAllIpa()
{
    ns::checkMainThread();
    m_downloadManager->deleteAllIPA();
    collapseAndReload();
}
