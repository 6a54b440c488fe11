#pragma once
// The installation manager, the face of installation to the rest of the system: owns the install queue (one
// InstallOperation at a time) and the manager's thread, answers the state of an application for the store
// screens, takes the download bus's and the installers' notices, and holds the version comparison of the
// system (compareVersions). The work is done by the collaborators it owns:
// - InstalledAppLists: the installed applications, the update list and the installed list, behind their own
//   lock; readers get copies (installApps(), toUpdateApps(), installedApps(), installedArray());
// - InstalledAppScan: the update check, the scan of the phone's applications with the store requests (at
//   creation and on "AI_Start_ScannAppVersion");
// - InstalledFolderSizes: the folder-size pass after each store reply, on a queue of its own;
// and the table "InstalledInfo" is written through InstalledInfoTable.
//
// Notices (named in models/Notices.h): "App_UpdateCount_Change" when the update list grows or shrinks;
// "AI_UpdateAppList_Finished" when a check ends; "AI_InstalledAppList_Finished" with 0 after the first check
// of the process, with 1 after each folder pass and each installation; "Downloading_Info_Update" with an
// installed item; "Decide_Lock_Screen" after an installation finished or failed. The two list notices are
// posted on the main thread without waiting; the others on the calling thread.
//
// Threads: getInstance, init and every operation from any thread unless said; initInstallation on the
// manager's thread (the scan it starts checks that in debug builds); the notice handlers on the poster's
// thread. The state they change lives in the lists, under the lists' lock.

#include "downloads/InstalledAppLists.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "store/VersionCompare.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ns {
class Notification;
class OperationQueue;
class Thread;
}

class AppUpdateInfo;
class InstalledAppScan;
class InstalledFolderSizes;

class InstallationManager : public ns::Object {
public:
    using AppDictionary = InstalledAppLists::AppDictionary;
    using AppList = InstalledAppLists::AppList;

    // The keys of toUpdateAppsCDNAndWeb().
    static constexpr const char* kArrayCDNKey = "ArrayCDN";
    static constexpr const char* kArrayWebKey = "ArrayWeb";

    // The answers of checkAppStateWithBID.
    enum AppState : int {
        AppStateNotInstalled = 0,
        // Installed in the same or a newer version.
        AppStateInstalled = 1,
        AppStateUpdateAvailable = 2,
        // Queued for download or waiting for its install step.
        AppStateDownloading = 3,
        // The installed list is not known yet.
        AppStateUnknown = 4,
    };

    InstallationManager() = default;

    // The manager, made on the first call (normally when the download engine queues its first install step).
    // A shared instance: a reset for tests stops its thread and queues and detaches it from its requests; so
    // does the process's end, which first lets the running install step, and each whose transfer has ended, finish
    // (checking at once).
    static InstallationManager& getInstance();
    // The manager when it has been made; null before (nothing is made).
    static ns::Ref<InstallationManager> existingInstance();

    // Makes the collaborators, the install queue (1 at a time) and the manager's thread, and carries
    // initInstallation to the thread without waiting.
    ns::Ref<InstallationManager> init();

    // Manager's thread: loads "InstalledInfo" into fresh lists, observes the notices, then scans.
    void initInstallation();

    // The install queue: an operation queue of width 1.
    ns::Ref<ns::OperationQueue> installTaskQueue() const { return m_installTaskQueue; }
    // The manager's thread.
    ns::Ref<ns::Thread> moniterThread() const { return m_moniterThread; }

    // Queues an install step for the item with no dependency.
    void newAppInstall(const ns::Ref<AppUpdateInfo>& item);

    // The state of an application by bundle identifier (trimmed of white space and line ends) and the
    // version offered.
    int checkAppStateWithBID(const std::string& identifier, const std::string& version);

    // The version comparison of the system (VersionCompare.h).
    static int compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }

    // Puts a deleted queued update back: nothing for null or an entry already in the update list; otherwise
    // added when the application is installed in an older version.
    void addApp2UpdateArray(const ns::Ref<AppUpdateInfo>& item);
    // The update list's changes; adding posts "App_UpdateCount_Change". updateAppsCount follows the length.
    void addUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item);
    void removeUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item);
    void removeAllUpdateAppsObjects();
    // The entry at the index; null out of range.
    ns::Ref<AppUpdateInfo> updateAppsObjectAtIndex(std::size_t index) const;
    std::int64_t updateAppsCount() const;
    // {"ArrayCDN": the update entries with isCDN and a download address, "ArrayWeb": the others}, both arrays
    // of AppUpdateInfo objects in list order.
    ns::Dictionary toUpdateAppsCDNAndWeb() const;

    // The application of the entry was uninstalled: it leaves the collections (InstalledAppLists says how),
    // and "Downloading_Info_Update" is posted with the entry. The table "InstalledInfo" is not changed: the
    // next scan of the phone drops its row.
    void uninstallApp(const ns::Ref<AppUpdateInfo>& item);
    // The entry's folder size text, read under the lists' lock (the folder pass sets it).
    std::string folderSizeOf(const AppUpdateInfo& item) const;

    // Copies of the collections (see InstalledAppLists.h) and the flags.
    AppDictionary installApps() const;
    AppList toUpdateApps() const;
    AppDictionary installedApps() const;
    AppList installedArray() const;
    bool updateFinished() const;
    bool isFistRun() const;
    // The notice handlers (poster's thread).
    // "App_Installed_Start": newAppInstall with the item.
    void newAppInstallStart(const ns::Notification& notification);
    // "AI_Start_ScannAppVersion": runs the scan's onStartScannAppVersion on the manager's thread and waits
    // for it.
    void startScannAppVersion(const ns::Notification& notification);
    // "AppFile_Start_Download": drops the first update entry of the same appId whose version is the same as or
    // newer than the started item's.
    void appFileStartDownload(const ns::Notification& notification);
    // "UpdateAll_Start_Download": drops every started entry from the update list.
    void allUpdateStartDownload(const ns::Notification& notification);
    // "App_Installed_Finished": records the installed item (see the .cpp).
    void AppInstalledSucceed(const ns::Notification& notification);
    // "App_Installed_Error": carries onAppInstalledFailed to the manager's thread without waiting.
    void AppInstalledFailed(const ns::Notification& notification);
    void onAppInstalledFailed();

private:
    // The tear-down of a reset for tests (main thread).
    void shutdown();

    // All set by init and never changed after, but for the thread, which shutdown takes.
    ns::Ref<ns::Thread> m_moniterThread;
    ns::Ref<ns::OperationQueue> m_installTaskQueue;
    ns::Ref<InstalledAppLists> m_lists;
    ns::Ref<InstalledFolderSizes> m_folderSizes;
    ns::Ref<InstalledAppScan> m_scan;
};
