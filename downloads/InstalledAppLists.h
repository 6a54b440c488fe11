#pragma once
// The installation manager's lists, behind a lock of their own:
// - installApps: bundle identifier -> the installed application (a row of "InstalledInfo");
// - toUpdateApps: the update list, newer versions offered by the store, in the order found (state 2 in memory,
//   oldVersion = the installed version, categoryID 5003);
// - installedApps: bundle identifier -> the store's record of an installed application without an update;
// - installedArray: the values of installedApps, for the installed-apps screens, largest totalSize first once
//   the folder sizes are known;
// - updateFinished (the last update check has ended) and isFistRun (no installed list announced yet).
// The lock also guards the fields of the listed records that the installation changes: appId, appName,
// version, cmpVersion, installedPath, totalSize and folderSize.
//
// Readers get copies taken under the lock (the records in them are shared), so nobody walks a list another
// thread is changing and nobody outside takes the lock. Every change is one command, done under the lock.
// The store posts nothing: its callers announce what changed once the command has returned.
//
// Threads: any thread.

#include "downloads/InstalledInfoTable.h"
#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AppUpdateInfo;

class InstalledAppLists : public ns::Object {
public:
    using AppDictionary = std::map<std::string, ns::Ref<AppUpdateInfo>>;
    using AppList = std::vector<ns::Ref<AppUpdateInfo>>;

    // A store record of an application's newest versions, and whether the engine already has that app's
    // download: queued, or downloaded and installing.
    struct LatestRecord {
        ns::Ref<AppUpdateInfo> record;
        bool takenForDownload = false;
    };
    struct LatestOutcome {
        // The update list gained an entry or changed its length.
        bool updateCountChanged = false;
        // This was the first reply of the process (isFistRun was set; it is now cleared).
        bool firstRun = false;
    };
    struct RecordedInstallation {
        // installApps held the identifier before.
        bool wasKnown = false;
        // An update entry of the same app, not older, left the update list.
        bool removedUpdate = false;
        // The installed application's row as it is now.
        InstalledInfoRow row;
    };
    struct InstalledVersion {
        // No check has ended yet and no application is known.
        bool listUnknown = false;
        // The installed application's cmpVersion; nothing when it is not installed.
        std::optional<std::string> cmpVersion;
    };

    // Copies.
    AppDictionary installApps() const;
    AppList toUpdateApps() const;
    AppDictionary installedApps() const;
    AppList installedArray() const;
    bool updateFinished() const;
    bool isFistRun() const;
    std::size_t updateCount() const;
    // The update entry at the index; null out of range.
    ns::Ref<AppUpdateInfo> updateAt(std::size_t index) const;
    InstalledVersion installedVersion(const std::string& identifier) const;

    // The state of a new process: installApps = the stored applications, the other collections empty, no
    // check ended, first run.
    void reset(AppDictionary stored);
    // updateFinished = NO; updateFinished = YES.
    void beginCheck();
    void endCheck();

    // Takes the phone's list: drops the applications it no longer lists (from installApps and installedApps),
    // adds the new ones, and lets its version, name and folder (and an id where none is known) win for the
    // others. Answers the rows of every installed application, in identifier order.
    std::vector<InstalledInfoRow> mergeDeviceApps(const AppDictionary& device);
    // Gives the installed applications of the identifiers their store ids; answers every installed
    // application's appId afterwards, in identifier order.
    std::vector<std::uint64_t> assignAppIds(const std::map<std::string, std::uint64_t>& ids);
    // Rebuilds the update and installed lists from the store's newest records, in order: a record newer than
    // the installed version whose app is not queued for download becomes an update entry (state 2, oldVersion,
    // categoryID 5003); any other record of an installed application becomes its installedApps entry with
    // the installed folder and name. The own application never enters installedApps; installedArray becomes
    // its values. Ends the check.
    LatestOutcome takeLatestRecords(const std::vector<LatestRecord>& records, const std::string& ownIdentifier);

    // The update list.
    void addUpdate(const ns::Ref<AppUpdateInfo>& item);
    // Adds the item when it is not listed yet and its app is installed in an older version; whether it did.
    bool addUpdateIfNewerThanInstalled(const ns::Ref<AppUpdateInfo>& item);
    void removeUpdate(const ns::Ref<AppUpdateInfo>& item);
    void removeUpdates(const AppList& items);
    // Empties the update list; whether it held entries.
    bool removeAllUpdates();
    // Removes the first entry of the item's appId whose version is the same as or newer than the item's;
    // whether one was removed.
    bool removeFirstUpdateNotOlderThan(const AppUpdateInfo& item);

    // An installation finished: the item (its cmpVersion defaulting to its version, its folderSize its
    // appSize) becomes the installed application of its identifier and enters installedArray, replacing the
    // entry of the same identifier when the application was known; installedArray is sorted again. An item
    // of category 5006 or 5007 also takes the first not older update entry of its app off the update list.
    RecordedInstallation recordInstallation(const ns::Ref<AppUpdateInfo>& item);

    // The application was uninstalled: its identifier leaves installApps; an update entry (one with an
    // oldVersion) leaves the update list, any other entry leaves installedApps and installedArray.
    void removeUninstalled(const ns::Ref<AppUpdateInfo>& item);

    // The folder sizes.
    std::string installedPathOf(const AppUpdateInfo& item) const;
    std::string folderSizeOf(const AppUpdateInfo& item) const;
    void setFolderSize(AppUpdateInfo& item, std::uint64_t totalSize, std::string folderSize);
    // installedArray, largest totalSize first (stable).
    void sortInstalledBySize();

private:
    void sortInstalledBySizeLocked();
    bool removeFirstUpdateNotOlderThanLocked(const AppUpdateInfo& item);

    mutable std::mutex m_lock; // guards everything below, and the record fields named at the top
    AppDictionary m_installApps;
    AppList m_toUpdateApps;
    AppDictionary m_installedApps;
    AppList m_installedArray;
    bool m_updateFinished = false;
    bool m_isFistRun = true;
};
