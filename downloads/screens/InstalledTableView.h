#pragma once
// The list of the applications installed on the phone, as the installation manager knows them: with updates
// offered, section 0 lists the update entries under "  <n>款可更新" and section 1 the installed applications
// without an update under "  <n>款无更新"; without, the one section lists the installed applications. Rows
// are 65 points high (InstalledCellViewiPhone). Headers show only while the parent's pane is the playlist
// (tableFlag 2) and the section has rows; every count of rows first sends switchBarButton to the parent.
//
// A tap on an update row, or on an installed row once the installed list is known (canUnInstall), opens the
// sheet "选中 <name>" in the parent screen's window: "无线分享" (the device picker; the chosen device gets
// the local package, backed up first when there is none: InstalledAppBackups), "备份" (a backup into the
// local list, after a confirmation to overwrite one made before, which goes only once the new one is in
// place), "卸载" (after a confirmation: the application leaves the phone and the manager's lists) and "取消".
// Backups and sharing need the installer setting "BreakSandBox"; without it an alert says they are not
// supported. A backup that fails says so in an alert with its reason ("备份<name>失败：<reason>。"); one
// stopped by the end of the process says nothing.
//
// The list reads copies of the manager's update and installed lists, taken at each reload, and answers its
// sections, rows and taps from them; a row past the end of a copy shows nothing and its tap does nothing.
// Before the manager is made (by the download engine) the list is empty; it reloads on the manager's notices
// ("AI_UpdateAppList_Finished", "App_UpdateCount_Change", "AI_InstalledAppList_Finished" with 0 or 1), on the
// main loop whatever thread posts them, and hides itself unless the parent's pane is the playlist.
//
// Main thread only, except the notice handlers (any thread).

#include "downloads/InstallationManager.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "downloads/screens/SheetListTable.h"

#include <cstdint>
#include <string>

class AppUpdateInfo;

namespace ns {
class Notification;
}

class InstalledTableView : public SheetListTable, public InstalledAppBackupsDelegate {
public:
    static constexpr const char* kCellIdentifier = "Installed_Cell_ReuseIdentifier";
    static constexpr const char* kUpdateHeaderFormat = "  %ld款可更新";
    static constexpr const char* kInstalledHeaderFormat = "  %ld款无更新";
    static constexpr const char* kUnsupportedBackupMessage = "此功能暂不支持您的固件。";
    static constexpr const char* kUnsupportedShareMessage = "影片不存在，备份功能暂不支持您的固件。";
    static constexpr const char* kOverwriteFormat = "%@_v%@已经备份，要覆盖吗?";
    // A failed backup: the application's name and the reason.
    static constexpr const char* kBackupFailedFormat = "备份%@失败：%@。";

    // The sheet's buttons.
    static constexpr std::int64_t kShareButton = 0;
    static constexpr std::int64_t kBackupButton = 1;
    static constexpr std::int64_t kUninstallButton = 2;
    // The tags of the two confirmations; their first button confirms.
    static constexpr std::int64_t kUninstallAlertTag = 100;
    static constexpr std::int64_t kOverwriteAlertTag = 200;
    static constexpr std::int64_t kConfirmButton = 0;

    // A clear table without separators, its own data source and delegate, canUnInstall NO, observing the
    // manager's notices.
    using ui::TableView::initWithFrame;
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    bool canUnInstall() const { return m_canUnInstall; }
    // The entry of the last sheet opened (not retained).
    ns::Ref<AppUpdateInfo> appInfo() const { return m_appInfo.lock(); }
    // The version of the entry last chosen for backup.
    const std::string& version() const { return m_version; }
    const ns::Ref<InstalledAppBackups>& backups() const { return m_backups; }

    // Takes fresh copies of the manager's lists, reloads, and hides the list unless the parent's pane is the
    // playlist.
    void reloadInstalled();
    // The manager's notices (any thread): carry their work to the main loop. "AI_UpdateAppList_Finished" and
    // "App_UpdateCount_Change": a reload; "AI_InstalledAppList_Finished": 0 sets canUnInstall NO, 1 YES,
    // then a reload.
    void getAppUpdateInfo(const ns::Notification& notification);
    void getInstalledAppInfo(const ns::Notification& notification);
    // The screen's call at creation: canUnInstall YES, then a reload.
    void getInstalledAppInfo();

    // Data source and delegate.
    using ui::TableView::cellForRowAtIndexPath;
    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return kRowHeight; }
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    // The device picker's choice.
    void didSelectNSNetService(const ns::Ref<sys::NetService>& service) override;

    // The entry's application leaves the manager's lists and the phone; the list reloads.
    void uninstall(const ns::Ref<AppUpdateInfo>& entry);

    // A backup failed: an alert names the application and the reason.
    void backupFailed(const ns::Ref<AppUpdateInfo>& entry, const device::ArchiveResult& failure) override;
    // The reason of a failed backup in the alert's words.
    static std::string backupFailureReason(const device::ArchiveResult& failure);

protected:
    std::int64_t rowCount(std::int64_t section) const override;
    // The sheet's and the confirmations' answers.
    void sheetAnswered(std::int64_t buttonIndex) override;
    void confirmationAnswered(const ui::AlertView& alertView, std::int64_t buttonIndex) override;

private:
    bool hasUpdateSection() const { return !m_updates.empty(); }
    std::int64_t sectionCount() const { return hasUpdateSection() ? 2 : 1; }
    bool isUpdateSection(std::int64_t section) const { return section == 0 && hasUpdateSection(); }
    const InstallationManager::AppList& listOfSection(std::int64_t section) const;
    // The copy's entry of the row; null past the end of the copy or of the sections.
    ns::Ref<AppUpdateInfo> entryAt(const ui::IndexPath& indexPath) const;
    bool showsPlaylist() const;

    void applyInstalledListState(const ns::Value& state);
    void askBackup(const ns::Ref<AppUpdateInfo>& entry);
    void askUninstall(const AppUpdateInfo& entry);
    void showConfirmation(const std::string& title, const std::string& message, const std::string& confirmTitle,
        std::int64_t tag);
    static void showNotice(const std::string& message);
    // Performs the member on the main loop while the list lives.
    void performOnMain(void (InstalledTableView::*member)());

    InstallationManager::AppList m_updates;
    InstallationManager::AppList m_installed;
    ns::Weak<AppUpdateInfo> m_appInfo;
    std::string m_version;
    bool m_canUnInstall = false;
    ns::Ref<InstalledAppBackups> m_backups;
};
