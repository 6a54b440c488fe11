#pragma once
// The tablet list of the installed apps that have no update (InstallationManager::installedArray), with the
// count in its header ("  %ld款无更新", only when there is at least one app). While uninstalling is possible
// (canUnInstall) a tap chooses an app and expands its row (167 points, else 90) or folds it again; the
// expanded row is the one shown selected. The list follows the manager's "AI_InstalledAppList_Finished" (0
// turns uninstalling off, 1 on) and, on "App_UnInstall_Finished" with NO, drops the chosen app from the
// manager's lists (on the main thread); with no app chosen that notice does nothing.
//
// The list is its own data source and delegate. The notices may come on any thread; the list reloads on the
// main thread, holding itself weakly. Main thread.

#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

class AppUpdateInfo;

namespace ns {
class Notification;
}

class AppInstalledTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kHeaderImage = "tableHeader_ipad.png";
    static constexpr const char* kHeaderFormat = "  %ld款无更新";
    static constexpr double kHeaderHeight = 27;
    static constexpr double kRowHeight = 90;
    static constexpr double kExpandedRowHeight = 167;

    ~AppInstalledTableView() override;

    // A plain list, its own data source and delegate, uninstalling possible, observing the manager.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Reloads the list from the manager's installed list.
    void refreshTable();
    // "AI_InstalledAppList_Finished" (or null at creation, which allows uninstalling); then refreshTable on
    // the main thread.
    void getInstalledAppInfo(const ns::Notification* notification);
    // "App_UnInstall_Finished": see the top of this file.
    void appUnInstallFinish(const ns::Notification& notification);

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    int expandedRow() const { return m_expandedRow; }
    int lastExpandRow() const { return m_lastExpandRow; }
    // The app chosen last; null when none is (or it has ended).
    ns::Ref<AppUpdateInfo> appInfo() const { return m_appInfo.lock(); }
    bool canUnInstall() const { return m_canUnInstall; }
    // The apps shown, as read at the last reload.
    const std::vector<ns::Ref<AppUpdateInfo>>& installedApps() const { return m_installedArray; }

private:
    void refreshTableOnMain();

    int m_expandedRow = -1;
    int m_lastExpandRow = -1;
    ns::Weak<AppUpdateInfo> m_appInfo;
    bool m_canUnInstall = false;
    // A copy of the manager's list, taken at each reload, so the rows stay put between two reloads.
    std::vector<ns::Ref<AppUpdateInfo>> m_installedArray;
};
