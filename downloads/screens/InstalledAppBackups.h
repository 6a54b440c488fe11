#pragma once
// The backups of installed applications for the installed-apps list, and their hand-over to wireless
// sharing. A backup has the simulated phone archive the application (device::ApplicationArchiver), places
// the package in the download engine's local list in state 6 (ImportIPAManager::moveIpaToCache, which posts
// "App_Archive_Finished" with the entry) and removes the phone's archive again.
//
// One backup runs at a time, on a thread of its own. The archive list holds the entries waiting, in request
// order, and the running one in its place until its end; a request while a backup runs (or others wait) waits
// there and is announced with "App_Archive_Queue". A request for the running entry itself (a backup made again
// over the one just made) waits as any other: the running backup's end takes only its own place.
// When a backup ends the next entry starts, those marked for sharing (isReadyToShare) first. A share request
// for an application not backed up yet backs it up first and remembers the chosen device (a device entry);
// once the archive is placed, "App_Share_Start" hands the local item to wireless sharing and the device entry
// goes.
//
// Decisions of this class:
// - The archive list, the running flag and the device entries live on the main thread only: the backup thread
//   posts its end to the main loop, and the "App_Archive_Finished" handlers carry their work there.
// - A backup that fails (an identifier that cannot name an archive, an application the phone does not list,
//   a file or folder that cannot be read, a full disk, a package that cannot be placed) is logged and told to
//   the delegate with its reason; its entry leaves the archive list and the next one starts. It leaves nothing
//   behind: no temporary file, no package, no row.
// - A new backup of an application's version replaces the one made before (its file, its row and its
//   local-list entry) only once the new package is in place; until then the earlier one stays whole.
// - A backup stops at its next piece (of the archive, or of its copy into the download folder) once the
//   stop predicate answers true, by default when the process ends; it then removes what it made and tells the
//   delegate nothing, and no further backup starts (the waiting entries stay in the list). A package that is in
//   place already is recorded in full.
// - An entry marked for sharing whose package is already in the local list is shared at once; it leaves the
//   archive list and the next entry starts, so the queue never stalls behind it.
//
// Main thread only, except archiveFinished (any thread).

#include "device/ArchiveResult.h"
#include "foundation/Object.h"
#include "foundation/ProcessEnd.h"

#include <string>
#include <utility>
#include <vector>

class AppUpdateInfo;
class ImportIPAManager;

namespace ns {
class Notification;
}

// Told of the backups that failed, on the main thread.
class InstalledAppBackupsDelegate {
public:
    virtual ~InstalledAppBackupsDelegate() = default;
    // The backup of the entry failed for the reason given (never Stopped).
    virtual void backupFailed(const ns::Ref<AppUpdateInfo>& entry, const device::ArchiveResult& failure) = 0;
};

class InstalledAppBackups : public ns::Object {
public:
    // A device chosen for sharing an application that is being backed up.
    struct DeviceEntry {
        std::string appIdentify; // the application's bundle identifier
        std::string servieceName; // the name of the device's network service
        bool operator==(const DeviceEntry&) const = default;
    };
    using EntryList = std::vector<ns::Ref<AppUpdateInfo>>;

    // Observes "App_Archive_Finished".
    ns::Ref<InstalledAppBackups> init();

    // The delegate is not retained.
    void setDelegate(const ns::Ref<InstalledAppBackupsDelegate>& delegate) { m_delegate = delegate; }
    // Replaces the stop predicate (ns::isProcessEnding), for the backups that start from now on.
    void setShouldStop(device::ShouldStop shouldStop) { m_shouldStop = std::move(shouldStop); }

    // A backup of the entry: it is not marked for sharing, joins the archive list unless it waits there (its
    // running backup does not count), and starts at once when nothing runs and nothing else waits.
    void requestBackup(const ns::Ref<AppUpdateInfo>& entry);
    // A share of the entry to the device: it is marked for sharing, joins the archive list (even when it is
    // there already) with its device entry, and starts as a backup request does.
    void requestShare(const ns::Ref<AppUpdateInfo>& entry, const std::string& serviceName);

    // "App_Archive_Finished" (any thread): carries startToShare and then archiverOtherApp with the notice's
    // item to the main loop.
    void archiveFinished(const ns::Notification& notification);
    // The archived item, when marked for sharing: its local item (shareApp) goes to the first device entry of
    // its identifier (sendIpa), and that device entry goes.
    void startToShare(const ns::Ref<AppUpdateInfo>& item);
    // The archived item, when it is the running entry, leaves its place in the archive list; unless a backup
    // runs, the next entry starts.
    void archiverOtherApp(const ns::Ref<AppUpdateInfo>& item);
    // Hands shareApp to wireless sharing ("App_Share_Start"); the device is not reached further.
    void sendIpa(const std::string& serviceName);

    bool isArchiving() const { return m_isArchiving; }
    const EntryList& archiveArray() const { return m_archiveArray; }
    const std::vector<DeviceEntry>& netServiceArray() const { return m_netServiceArray; }
    const ns::Ref<AppUpdateInfo>& shareApp() const { return m_shareApp; }

private:
    // Step 3 of a request: starts the entry when nothing runs and it is alone in the list, else announces
    // that it waits.
    void startOrQueue(const ns::Ref<AppUpdateInfo>& entry);
    // Shares an entry whose package is local already, or starts its backup.
    void readyToArchive(const ns::Ref<AppUpdateInfo>& entry);
    // The next entry of the list (marked for sharing first), unless a backup runs or none waits.
    void startNext();
    // Takes the first device entry of the identifier and shares shareApp to it; nothing when there is none.
    void shareToFirstDevice(const std::string& identifier);
    // The backup thread's work: the archive, its copy into the local list, and the removal of an earlier
    // backup of the same version that had another file.
    static device::ArchiveResult backUpIpa(ImportIPAManager& importer, const ns::Ref<AppUpdateInfo>& entry,
        const std::string& identifier, const device::ShouldStop& shouldStop);
    // After a new backup of the item (any thread): the earlier local items of its identifier and version go.
    // One of the same id, whose file and row the new package has replaced, leaves the list for the item; one
    // under another id leaves it with its own file and row.
    static void replaceEarlierBackups(const ns::Ref<AppUpdateInfo>& item);
    // Main loop: the backup of the entry ended, placed or not.
    void backupEnded(const ns::Ref<AppUpdateInfo>& entry, const device::ArchiveResult& result);
    // Main loop: an entry that will not be backed up (refused, or shared at once) leaves its first place in the
    // list and the next one starts.
    void dropAndStartNext(const ns::Ref<AppUpdateInfo>& entry);
    // Whether the entry waits in the list, apart from the place of its running backup.
    bool isWaiting(const ns::Ref<AppUpdateInfo>& entry) const;
    // The running entry's place leaves the list, once: its "App_Archive_Finished" and its end both ask.
    void releaseRunningPlace(const ns::Ref<AppUpdateInfo>& entry);
    void removeFirstPlace(const ns::Ref<AppUpdateInfo>& entry);

    EntryList m_archiveArray;
    bool m_isArchiving = false;
    ns::Ref<AppUpdateInfo> m_running; // the entry whose backup runs, until its place in the list is released
    std::vector<DeviceEntry> m_netServiceArray;
    ns::Ref<AppUpdateInfo> m_shareApp;
    ns::Weak<InstalledAppBackupsDelegate> m_delegate;
    device::ShouldStop m_shouldStop = ns::isProcessEnding;
};
