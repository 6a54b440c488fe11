#pragma once
// The installation manager: owns the install queue (one InstallOperation at a time), keeps the applications
// known to be installed on the phone (table "InstalledInfo" of the download database), scans them against the
// phone's list, asks the app-store service for their store ids and newest versions, keeps the list of
// available updates, answers the state of an application for the store screens, measures the installed
// applications' folders, and holds the version comparison of the system (compareVersions).
//
// Collections (records are AppUpdateInfo):
// - installApps: bundle identifier -> the installed application (a row of "InstalledInfo");
// - toUpdateApps: the update list, newer versions offered by the store, in the order found (state 2 in memory,
//   oldVersion = the installed version, categoryID 5003);
// - installedApps: bundle identifier -> the store's record of an installed application without an update;
// - installedArray: the values of installedApps, for the installed-apps screens, largest totalSize first once
//   the folder sizes are known.
// Every change and every read of the collections, the flags and the request references holds lock(); callers
// that walk a collection take it too.
//
// The scan (on the manager's thread, at creation and on "AI_Start_ScannAppVersion", whose poster waits):
// reads the phone's list (browse); drops the applications the phone no longer lists, adds the ones it lists
// for the first time and takes their installed version, name and folder from it; writes the rows back; then
// asks the store for the ids of the applications without one, and for the newest versions. The replies
// (main thread) rebuild the update and installed lists; a pass on the manager's background queue then
// measures the folders and sorts the installed list. A phone that gives no list keeps the rows, empties the
// update list and ends the check at once.
//
// Notices (named in InstallNotifications.h, and the engine's in DownloadManager.h): "App_UpdateCount_Change"
// when the update list grows or shrinks; "AI_UpdateAppList_Finished" when a check ends;
// "AI_InstalledAppList_Finished" with 0 after the first check of the process, with 1 after each folder pass
// and each installation; "Downloading_Info_Update" with an installed item; "Decide_Lock_Screen" after an
// installation finished or failed. The two list notices are posted on the main thread without waiting; the
// others on the calling thread.
//
// Threads: getInstance and the operations from any thread unless said; the notification handlers run on the
// poster's thread.

#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
class Notification;
class OperationQueue;
class Thread;
}

class AppUpdateInfo;
class ContentServiceRequest;
class ItunesIDRequestHandler;
class UpdateInfoRequestHandler;

class InstallationManager : public ns::Object, public ns::KeyValueObserver {
public:
    using AppDictionary = std::map<std::string, ns::Ref<AppUpdateInfo>>;
    using AppList = std::vector<ns::Ref<AppUpdateInfo>>;

    // The context text of the manager's observations of the store requests.
    static constexpr const char* kObservationContext = "InstallationManager";
    // The name stored for an installed application that has none.
    static constexpr const char* kNoName = "NOName";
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
    // A shared instance: a reset for tests stops its thread and queues and detaches it from its requests.
    static InstallationManager& getInstance();

    // Starts the manager's thread, makes the install queue (1 at a time) and the folder-size queue, and
    // carries initInstallation to the thread without waiting.
    ns::Ref<InstallationManager> init();

    // Manager's thread: empties the collections, loads "InstalledInfo", observes the notices, then scans.
    void initInstallation();

    // The install queue: an operation queue of width 1.
    ns::Ref<ns::OperationQueue> installTaskQueue() const { return m_installTaskQueue; }
    // The manager's thread.
    ns::Ref<ns::Thread> moniterThread() const { return m_moniterThread; }

    // Queues an install step for the item with no dependency.
    void newAppInstall(const ns::Ref<AppUpdateInfo>& item);

    // The scan. onStartScannAppVersion (manager's thread) marks the check unfinished and runs it;
    // startScannAppVersion() is the scan itself.
    void onStartScannAppVersion();
    void startScannAppVersion();
    // The phone's applications of the type ("User": the only type the phone lists; others answer an empty
    // dictionary) as records: identifier, appName, version and cmpVersion, installedPath, and appId when the
    // phone knows it. Nothing when the phone gives no list.
    std::optional<AppDictionary> browse(const std::string& type) const;

    // The store replies (main thread): the ids found for bundle identifiers (a dictionary of positive
    // integers), and the newest records (an array of AppUpdateInfo objects; null counts as empty).
    void onItunesIDUpdate(const ns::Value& ids);
    void onAppLatestInfo(const ns::Value& records);
    // The store requests report here (main thread); see the top of this file.
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override;

    // The state of an application by bundle identifier (trimmed of white space and line ends) and the
    // version offered.
    int checkAppStateWithBID(const std::string& identifier, const std::string& version);

    // The version comparison of the system: -1 when a is older, 0 when equal, 1 when a is newer. Both texts
    // split at "."; the shorter list is filled up with "0" components; components compare pairwise with the
    // numeric text comparison (runs of digits by value, other characters by code point, letter case counting).
    // An empty text has no components (so it equals "0.0"). Any thread.
    static int compareVersions(std::string_view a, std::string_view b);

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

    // The live collections and flags: hold lock() while using them.
    AppDictionary& installApps() { return m_installApps; }
    AppList& toUpdateApps() { return m_toUpdateApps; }
    AppDictionary& installedApps() { return m_installedApps; }
    AppList& installedArray() { return m_installedArray; }
    bool updateFinished() const;
    bool isFistRun() const;
    std::recursive_mutex& lock() const { return m_lock; }

    // The notice handlers (poster's thread).
    // "App_Installed_Start": newAppInstall with the item.
    void newAppInstallStart(const ns::Notification& notification);
    // "AI_Start_ScannAppVersion": runs onStartScannAppVersion on the manager's thread and waits for it.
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

    // The folder-size pass (the manager's background queue): measures the installed list's folders that have
    // no size yet, in order; when the first one measures "0.00B" other applications' folders cannot be read:
    // breakSandBox becomes NO and the list keeps its order; otherwise breakSandBox becomes YES and the list is
    // sorted, largest totalSize first. Then the installer settings are saved and "AI_InstalledAppList_Finished"
    // posted with 1.
    void setAppInfoFolderSize();
    // Measures the item's installedPath (regular files below it, links not followed) into totalSize and
    // folderSize; a folder that cannot be walked gives 0 and "0.00B".
    void getApplicationSize(const ns::Ref<AppUpdateInfo>& item);

private:
    // Posts "AI_UpdateAppList_Finished" / "AI_InstalledAppList_Finished" with the object on the main thread.
    static void post2MainThread(ns::Value object);
    static void postToMainThread(ns::Value object);
    static void postUpdateCountChange();

    // Main thread: make, observe and start the store requests (a running one of the same kind is detached).
    void requestItunesIDs(const std::string& identifiers);
    void requestUpdateInfo(const std::string& appIds, bool firstVersionOnly);
    void startStoreRequest(const ns::Ref<ContentServiceRequest>& request, const ns::Ref<ContentServiceRequest>& previous,
        const char* keyPath, const std::string& postData);
    // Stops observing the request and clears its waiting object.
    void detachRequest(const ns::Ref<ns::Object>& request, const char* keyPath);
    // Marks the check ended and posts "AI_UpdateAppList_Finished".
    void finishUpdateCheck();
    // Every installed application's appId, joined by ",". Under lock().
    std::string joinedAppIdsLocked() const;
    // Takes the phone's list into installApps and installedApps. Under lock().
    void mergeDeviceAppsLocked(const AppDictionary& device);
    // Largest totalSize first (stable). Under lock().
    void sortInstalledBySizeLocked();
    // Removes the first update entry with the item's appId whose version is the same as or newer than the item's;
    // whether one was removed. Under lock().
    bool removeFirstUpdateNotOlderThanLocked(const AppUpdateInfo& item);
    // Writes the rows (Indentifier, AppID, AppName, Version, CmpVersion) into "InstalledInfo" (waited).
    static void writeInstalledRows(const std::vector<ns::Array>& rows);
    // The tear-down of a reset for tests (main thread).
    void shutdown();

    mutable std::recursive_mutex m_lock; // guards everything below except the three set by init
    ns::Ref<ns::Thread> m_moniterThread; // set by init
    ns::Ref<ns::OperationQueue> m_installTaskQueue; // set by init
    ns::Ref<ns::OperationQueue> m_folderSizeQueue; // set by init
    ns::Ref<ItunesIDRequestHandler> m_IDhandler;
    ns::Ref<UpdateInfoRequestHandler> m_updateHandler;
    AppDictionary m_installApps;
    AppList m_toUpdateApps;
    AppDictionary m_installedApps;
    AppList m_installedArray;
    bool m_updateFinished = false;
    bool m_isFistRun = true;
};
