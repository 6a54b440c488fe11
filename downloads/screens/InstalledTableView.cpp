/*
 * Runs the installed-apps list as two sections: copies of the installation manager's update list
 * and installed list. They are refreshed on the main loop when the update-list, update-count or
 * installed-list notices arrive. Selecting a row keeps its entry weakly in m_appInfo and opens an
 * action sheet. The sheet, the device picker and the confirmation alerts then act on that entry
 * for sharing, backup or uninstall. Archive work goes to the InstalledAppBackups object owned
 * here, which reports failures back through backupFailed. After each reload, the list hides itself
 * unless its parent shows the playlist pane.
 */
#include "downloads/screens/InstalledTableView.h"

#include "core/ConfigRestoreHelper.h"
#include "device/InstalledApplications.h"
#include "downloads/DownloadManager.h"
#include "downloads/screens/DownloadListTable.h"
#include "downloads/screens/DownloadTableHeader.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "downloads/screens/InstalledCellViewiPhone.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "system/NetService.h"

#include <optional>
#include <vector>

namespace {

const ui::Color& headerTextColor()
{
    static const ui::Color color = ui::Color::fromRGB255(100, 120, 90);
    return color;
}

bool breakSandBox()
{
    return ConfigRestoreHelper::sharedInstance().breakSandBox();
}

} // namespace

ns::Ref<ui::View> InstalledTableView::initWithFrame(const ui::Rect& frame)
{
    const auto me = initDownloadListTable(*this, frame);
    // When the shared setup fails, null is returned and no backups object or observers are made.
    if (!me)
        return nullptr;
    rowHeight = kRowHeight;
    // The delegate link lets failed backups come back to backupFailed on the main thread.
    m_backups = ns::alloc<InstalledAppBackups>()->init();
    m_backups->setDelegate(self<InstalledTableView>());
    // Both update notices only trigger a reload posted to the main loop; their content is not
    // read.
    const auto reload = [](InstalledTableView& list, const ns::Notification& notification) { list.getAppUpdateInfo(notification); };
    ns::observeNotification(me, notice::kUpdateAppListFinished, reload);
    ns::observeNotification(me, notice::kAppUpdateCountChange, reload);
    ns::observeNotification(me, notice::kInstalledAppListFinished,
        [](InstalledTableView& list, const ns::Notification& notification) { list.getInstalledAppInfo(notification); });
    return me;
}

bool InstalledTableView::showsPlaylist() const
{
    const auto parent = parentController();
    // No parent counts as not showing the pane.
    return parent && parent->tableFlag() == kPlaylistPane;
}

void InstalledTableView::reloadInstalled()
{
    ns::checkMainThread();
    // Without a manager, both sections become empty rather than keeping stale rows.
    if (const auto manager = InstallationManager::existingInstance()) {
        m_updates = manager->toUpdateApps();
        m_installed = manager->installedArray();
    } else {
        m_updates.clear();
        m_installed.clear();
    }
    reloadData();
    // A reload never unhides the list; it only hides it while another pane is shown.
    if (!showsPlaylist())
        setHidden(true);
}

void InstalledTableView::performOnMain(void (InstalledTableView::*member)())
{
    // Posted through a weak reference, so a list freed before the main loop runs skips the call.
    ns::RunLoop::main()->post([weak = ns::Weak<InstalledTableView>(self<InstalledTableView>()), member] {
        if (auto list = weak.lock())
            ((*list).*member)();
    });
}

void InstalledTableView::getAppUpdateInfo(const ns::Notification&)
{
    performOnMain(&InstalledTableView::reloadInstalled);
}

void InstalledTableView::getInstalledAppInfo(const ns::Notification& notification)
{
    // The notice's object carries the uninstall state and is captured before posting.
    ns::RunLoop::main()->post([weak = ns::Weak<InstalledTableView>(self<InstalledTableView>()), state = notification.object()] {
        if (auto list = weak.lock())
            list->applyInstalledListState(state);
    });
}

void InstalledTableView::getInstalledAppInfo()
{
    // Without a notice, the list acts as after state 1: uninstalling is allowed, then the rows
    // reload.
    applyInstalledListState(ns::Value(1));
}

void InstalledTableView::applyInstalledListState(const ns::Value& state)
{
    // Only the numbers 0 and 1 change the flag; any other object keeps it, and the list reloads in
    // every case.
    if (state.isNumber() && state.integerValue() == 0)
        m_canUnInstall = false;
    else if (state.isNumber() && state.integerValue() == 1)
        m_canUnInstall = true;
    reloadInstalled();
}

const InstallationManager::AppList& InstalledTableView::listOfSection(std::int64_t section) const
{
    return isUpdateSection(section) ? m_updates : m_installed;
}

ns::Ref<AppUpdateInfo> InstalledTableView::entryAt(const ui::IndexPath& indexPath) const
{
    // A section or row outside the copies gives null, which callers treat as no row.
    if (indexPath.section < 0 || indexPath.section >= sectionCount())
        return nullptr;
    const auto& list = listOfSection(indexPath.section);
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= list.size())
        return nullptr;
    return list[std::size_t(indexPath.row)];
}

std::int64_t InstalledTableView::numberOfSectionsInTableView(const ns::Ref<ui::TableView>&)
{
    return sectionCount();
}

std::int64_t InstalledTableView::rowCount(std::int64_t section) const
{
    return std::int64_t(listOfSection(section).size());
}

ns::Ref<ui::TableViewCell> InstalledTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    const auto entry = entryAt(indexPath);
    if (!entry)
        return nullptr;
    // A dequeued cell of another type, or none, leads to a freshly built row.
    auto cell = std::dynamic_pointer_cast<InstalledCellViewiPhone>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (cell)
        cell->clearOldData();
    else
        cell = std::static_pointer_cast<InstalledCellViewiPhone>(
            ns::alloc<InstalledCellViewiPhone>()->initWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier));
    const auto manager = InstallationManager::existingInstance();
    // An empty size string keeps the size out of the row's version line.
    cell->reloadNewData(entry, manager ? manager->folderSizeOf(*entry) : std::string());
    return cell;
}

double InstalledTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    // An empty section takes no header space.
    return listOfSection(section).empty() ? 0 : kHeaderHeight;
}

ns::Ref<ui::View> InstalledTableView::viewForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    const auto& list = listOfSection(section);
    // Header views appear only while the playlist pane is shown, though the height above is still
    // reserved for a non-empty section.
    if (list.empty() || !showsPlaylist())
        return nullptr;
    const char* format = isUpdateSection(section) ? kUpdateHeaderFormat : kInstalledHeaderFormat;
    return makeDownloadTableHeader(ns::format(format, std::int64_t(list.size())), kHeaderHeight, headerTextColor());
}

void InstalledTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // Update rows always open the sheet; installed rows open it only while m_canUnInstall holds.
    if (!isUpdateSection(indexPath.section) && !m_canUnInstall)
        return;
    const auto entry = entryAt(indexPath);
    if (!entry)
        return;
    // Kept weakly, so if the entry is freed before an answer, the later handlers do nothing.
    m_appInfo = entry;
    showItemSheet(entry->appName, { "无线分享", "备份", "卸载" }, kUninstallButton);
}

void InstalledTableView::sheetAnswered(std::int64_t buttonIndex)
{
    const auto entry = m_appInfo.lock();
    if (!entry)
        return;
    if (buttonIndex == kShareButton)
        openDevicePicker();
    else if (buttonIndex == kBackupButton)
        askBackup(entry);
    else if (buttonIndex == kUninstallButton)
        askUninstall(*entry);
}

void InstalledTableView::confirmationAnswered(const ui::AlertView& alertView, std::int64_t buttonIndex)
{
    const auto entry = m_appInfo.lock();
    // Only the confirming button acts; the alert's tag tells which question it answered.
    if (!entry || buttonIndex != kConfirmButton)
        return;
    if (alertView.tag == kUninstallAlertTag) {
        uninstall(entry);
    } else if (alertView.tag == kOverwriteAlertTag) {
        // The backup made before goes once the new one is in place (InstalledAppBackups): a new one that fails
        // leaves it as it was.
        m_backups->requestBackup(entry);
    }
}

void InstalledTableView::didSelectNSNetService(const ns::Ref<sys::NetService>& service)
{
    ns::checkMainThread();
    const auto entry = m_appInfo.lock();
    if (!entry || !service)
        return;
    // A local package of the same identifier and version is shared at once, with no backup and no
    // device entry.
    if (const auto local = DownloadManager::getInstance().localAppWithIdentifierAndVersion(entry)) {
        ns::postNotice(notice::kShareStart, local);
        return;
    }
    // Sharing an installed application needs its folder, so without the setting the user is told
    // it is unsupported.
    if (breakSandBox())
        m_backups->requestShare(entry, service->name());
    else
        showNotice(kUnsupportedShareMessage);
}

void InstalledTableView::askBackup(const ns::Ref<AppUpdateInfo>& entry)
{
    if (!breakSandBox()) {
        showNotice(kUnsupportedBackupMessage);
        return;
    }
    // The warning shows the entry's old version when one is set, else its current one.
    m_version = entry->oldVersion.empty() ? entry->versionSnapshot() : entry->oldVersion;
    // An existing local backup of this version asks before overwriting; the answer returns through
    // confirmationAnswered with the overwrite tag.
    if (DownloadManager::getInstance().localAppWithIdentifierAndVersion(entry))
        showConfirmation("警告", ns::format(kOverwriteFormat, entry->appName, m_version), "覆盖", kOverwriteAlertTag);
    else
        m_backups->requestBackup(entry);
}

void InstalledTableView::askUninstall(const AppUpdateInfo& entry)
{
    const std::string quoted = "\"" + entry.appName + "\"";
    showConfirmation("卸载" + quoted, "若卸载" + quoted + ",其所有数据也将被删除.", "卸载", kUninstallAlertTag);
}

void InstalledTableView::showConfirmation(const std::string& title, const std::string& message, const std::string& confirmTitle,
    std::int64_t tag)
{
    // The confirming button comes first, as the phone's installer lays these alerts out.
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(title, message, self<InstalledTableView>(), std::nullopt, { confirmTitle, "取消" });
    alert->tag = tag;
    presentConfirmation(alert);
}

void InstalledTableView::showNotice(const std::string& message)
{
    // No delegate is set, so the single button only dismisses the alert.
    ns::alloc<ui::AlertView>()->initWithTitle("提示", message, nullptr, std::string("知道了"), {})->show();
}

void InstalledTableView::uninstall(const ns::Ref<AppUpdateInfo>& entry)
{
    ns::checkMainThread();
    if (!entry)
        return;
    // Both the manager's record and the phone's list are updated. A missing phone record is only
    // logged, and the rows reload either way.
    if (const auto manager = InstallationManager::existingInstance())
        manager->uninstallApp(entry);
    if (!device::InstalledApplications::remove(entry->identifier))
        ns::log("InstalledTableView: the phone does not list \"" + entry->identifier + "\" any more");
    reloadInstalled();
}

void InstalledTableView::backupFailed(const ns::Ref<AppUpdateInfo>& entry, const device::ArchiveResult& failure)
{
    ns::checkMainThread();
    if (entry)
        showNotice(ns::format(kBackupFailedFormat, entry->appName, backupFailureReason(failure)));
}

std::string InstalledTableView::backupFailureReason(const device::ArchiveResult& failure)
{
    switch (failure.failure) {
    case device::ArchiveFailure::CannotRead:
        if (failure.unreadable.empty())
            return "无法读取应用的文件夹";
        return (failure.unreadableIsFolder ? "无法读取文件夹 " : "无法读取文件 ") + failure.unreadable;
    case device::ArchiveFailure::NoRoom:
        return "磁盘空间不足";
    case device::ArchiveFailure::TooLarge:
        return "有文件超出备份格式的限制";
    case device::ArchiveFailure::CannotWrite:
        return "无法写入备份文件";
    case device::ArchiveFailure::Unavailable:
        return "设备无法备份该应用";
    // None and Stopped have no message; backupFailed never receives Stopped, so the empty string
    // is not shown for it.
    case device::ArchiveFailure::None:
    case device::ArchiveFailure::Stopped:
        break;
    }
    return "";
}
