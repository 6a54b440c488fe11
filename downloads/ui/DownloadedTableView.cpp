/*
 * Runs the list of installing and locally kept items. loadedTableReload copies the download
 * manager's two lists into the pane and reloads, and every table callback reads those copies. An
 * installing section 0 appears only while its copy has items, with the local items after it.
 * Tapping a local row opens a sheet whose buttons depend on whether the item is an unverified
 * cached video or a package. Every answer, confirmation or share first checks that the item is
 * still among the manager's local items, and reloads from notices and deletions are posted to the
 * main loop.
 */
#include "downloads/ui/DownloadedTableView.h"

#include "core/AppFilePathHelper.h"
#include "downloads/screens/DownloadListTable.h"
#include "downloads/screens/DownloadTableHeader.h"
#include "downloads/screens/InstallingCellViewiPhone.h"
#include "downloads/ui/LoadedCellViewiPhone.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "player/PlayerScreens.h"
#include "uikit/NavigationItem.h"
#include "uikit/ViewController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

ns::Ref<ui::View> DownloadedTableView::initWithFrame(const ui::Rect& frame)
{
    const auto me = initDownloadListTable(*this, frame);
    if (!me)
        return nullptr;
    rowHeight = kRowHeight;
    // Keeps an owning reference to the manager's shared instance; the archive-finished notice then
    // triggers refreshTable.
    m_downloadManager = DownloadManager::getInstance().self<DownloadManager>();
    ns::observeNotification(me, notice::kAppArchiveFinished, &DownloadedTableView::refreshTable);
    return me;
}

void DownloadedTableView::loadedTableReload()
{
    ns::checkMainThread();
    // The members hold their own lists, so row counts and cells stay consistent with each other
    // until the next reload.
    m_installingItems = m_downloadManager->installingItems();
    m_localItems = m_downloadManager->localItems();
    reloadData();
}

void DownloadedTableView::refreshTable(const ns::Notification& notification)
{
    reloadLater(self<DownloadedTableView>());
}

void DownloadedTableView::reloadLater(const ns::Weak<DownloadedTableView>& pane)
{
    // The pane is reached only on the main loop: the notice may come from a backup job's thread.
    ns::RunLoop::main()->post([pane] {
        // A pane destroyed before the loop runs is skipped.
        if (auto me = pane.lock())
            me->loadedTableReload();
    });
}

bool DownloadedTableView::hasInstallingSection() const
{
    return !m_installingItems.empty();
}

// With 2 installing and 3 local items there are two sections, with rowCount(0) = 2 and rowCount(1)
// = 3. With none installing, section 0 is the local list and rowCount(0) = 3.
bool DownloadedTableView::isInstallingSection(std::int64_t section) const
{
    return section == 0 && hasInstallingSection();
}

const DownloadManager::ItemList& DownloadedTableView::listOfSection(std::int64_t section) const
{
    return isInstallingSection(section) ? m_installingItems : m_localItems;
}

ns::Ref<AppUpdateInfo> DownloadedTableView::itemAt(const ui::IndexPath& indexPath) const
{
    const auto& list = listOfSection(indexPath.section);
    // An out-of-range row gives null, and cellForRowAtIndexPath then returns no cell.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= list.size())
        return nullptr;
    return list[std::size_t(indexPath.row)];
}

std::int64_t DownloadedTableView::numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView)
{
    return hasInstallingSection() ? 2 : 1;
}

std::int64_t DownloadedTableView::rowCount(std::int64_t section) const
{
    return std::int64_t(listOfSection(section).size());
}

ns::Ref<ui::TableViewCell> DownloadedTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    const auto item = itemAt(indexPath);
    if (!item)
        return nullptr;
    const bool installing = isInstallingSection(indexPath.section);

    const char* identifier = installing ? kInstallingCellIdentifier : kLoadedCellIdentifier;
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // A reused cell is cleared when it is a DownloadedItemCell. A new one is chosen by section and
    // never highlights on selection. Either way it is filled according to its actual type.
    if (cell) {
        if (auto row = std::dynamic_pointer_cast<DownloadedItemCell>(cell))
            row->clearOldData();
    } else {
        cell = installing ? ns::alloc<InstallingCellViewiPhone>()->initWithStyle(ui::TableViewCellStyle::Default, identifier)
                          : ns::alloc<LoadedCellViewiPhone>()->initWithStyle(ui::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    if (auto row = std::dynamic_pointer_cast<InstallingCellViewiPhone>(cell))
        row->reloadNewData(item);
    else if (auto row = std::dynamic_pointer_cast<LoadedCellViewiPhone>(cell))
        row->reloadNewData(item);
    return cell;
}

DownloadedTableView::Header DownloadedTableView::headerForSection(std::int64_t section) const
{
    // The installing section gets its text and kHeaderHeight. Off the cached-videos pane, the
    // local section has no text and gets kHeaderHeight only when there are local items. On that
    // pane it gets the count text when there are items, and otherwise height 0 plus the flag that
    // clears the right bar items.
    if (isInstallingSection(section))
        return { kInstallingHeaderText, kHeaderHeight, false };
    const bool hasLocalItems = !m_localItems.empty();
    const auto parent = parentController();
    if (!parent || parent->tableFlag() != kCachedVideosPane)
        return { nullptr, hasLocalItems ? kHeaderHeight : 0, false };
    if (hasLocalItems)
        return { kLocalHeaderFormat, kHeaderHeight, false };
    return { nullptr, 0, true };
}

double DownloadedTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    return headerForSection(section).height;
}

ns::Ref<ui::View> DownloadedTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    const Header header = headerForSection(section);
    // The flag empties the right bar items of the parent's own parent controller each time this
    // header view is requested.
    if (header.removesRightBarItem) {
        if (auto parent = parentController())
            parent->parentViewController().navigationItem()->setRightBarButtonItems({});
    }
    if (!header.text)
        return nullptr;
    // The format receives the section's row count, e.g. 3 for three local items.
    return makeDownloadTableHeader(ns::format(header.text, std::int64_t(listOfSection(section).size())), header.height);
}

void DownloadedTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    if (isInstallingSection(indexPath.section))
        return;
    const auto item = itemAt(indexPath);
    if (!item)
        return;

    m_appUpdateInfo = item;
    // m_appUpdateInfo is weak, so the sheet does not keep the item alive; m_sheetKind decides how
    // sheetAnswered reads the button index.
    m_sheetKind = item->state() == DownloadItemStateUnverified ? SheetKind::CachedVideo : SheetKind::Package;
    if (m_sheetKind == SheetKind::CachedVideo)
        showItemSheet(item->appName, { "播放", "删除" }, kDeleteVideoButton);
    else
        showItemSheet(item->appName, { "无线分享", "重装", "删除" }, kDeletePackageButton);
}

ns::Ref<AppUpdateInfo> DownloadedTableView::sheetItemStillLocal() const
{
    // Null when the item was released or is missing from a fresh copy of the manager's local list,
    // e.g. because it was deleted while the sheet was open.
    auto item = m_appUpdateInfo.lock();
    if (!item)
        return nullptr;
    const auto local = m_downloadManager->localItems();
    return std::find(local.begin(), local.end(), item) != local.end() ? item : nullptr;
}

void DownloadedTableView::sheetAnswered(std::int64_t buttonIndex)
{
    auto item = sheetItemStillLocal();
    if (!item)
        return;
    // An index that matches no button of the sheet's kind does nothing.
    if (m_sheetKind == SheetKind::CachedVideo) {
        if (buttonIndex == kPlayButton)
            playCachedVideo(*item);
        else if (buttonIndex == kDeleteVideoButton)
            confirmDelete(*item);
        return;
    }
    if (buttonIndex == kShareButton)
        openDevicePicker();
    else if (buttonIndex == kReinstallButton)
        reinstall(item);
    else if (buttonIndex == kDeletePackageButton)
        deleteLocalItem(item);
}

void DownloadedTableView::confirmationAnswered(const ui::AlertView&, std::int64_t buttonIndex)
{
    if (buttonIndex != kConfirmButton)
        return;
    if (auto item = sheetItemStillLocal())
        deleteLocalItem(item);
}

void DownloadedTableView::didSelectNSNetService(const ns::Ref<sys::NetService>& service)
{
    ns::checkMainThread();
    if (auto item = sheetItemStillLocal())
        ns::postNotice(notice::kShareStart, item);
}

void DownloadedTableView::playCachedVideo(const AppUpdateInfo& item)
{
    const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(item.appId, item.version);
    bool isDirectory = false;
    // A missing path, a missing file or a directory at that path shows an alert instead of opening
    // the player.
    if (!path || !ns::FileManager::defaultManager().fileExistsAtPath(*path, isDirectory) || isDirectory) {
        auto alert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
            kMissingFileMessage, nullptr, std::string("确定"), {});
        alert->show();
        return;
    }
    auto parent = parentController();
    if (!parent)
        return;
    presentPlayerScreen(parent->parentViewController(), playerControlFull(), *path, 0, nullptr);
}

void DownloadedTableView::confirmDelete(const AppUpdateInfo& item)
{
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(ns::Bundle::mainBundle().localizedStringForKey("Zelvano"),
        ns::format("确定要从本地缓存中删除影片“%@”?", item.appName), self<DownloadedTableView>(), std::string("取消"), { "确定" });
    presentConfirmation(alert);
}

void DownloadedTableView::reinstall(const ns::Ref<AppUpdateInfo>& item)
{
    // The reinstall notice is posted only when the manager accepted the item into its installing
    // list.
    if (m_downloadManager->addApp2InstallingArray(item))
        ns::postNotice(notice::kAppReInstalledStart, item);
}

void DownloadedTableView::deleteLocalItem(const ns::Ref<AppUpdateInfo>& item)
{
    // The list reloads only when the manager actually removed the item.
    if (m_downloadManager->removeLocalItem(item))
        reloadLater(self<DownloadedTableView>());
}
