#pragma once
// The download engine's item lists (AppUpdateInfo records) and the lock that guards them:
// - the queue list ("downloading"): items in state 2 (downloading), 3 (waiting) or 4 (paused), in start order;
// - the installing list: transfers ended and not yet moved by their install step, and items handed over for
//   a re-install;
// - the local list: finished items (8 for a cached video, 6 for a package);
// - the sharing list: items marked for wireless sharing.
//
// Nothing outside the store reaches the lists themselves: readers take copies, and every query and move below
// holds the lock for its whole work. The lock also guards the download state of the queued items: the
// engine's collaborators hold mutex() around a decision that reads or changes a list and an item's state
// together (a start, a promotion, a transfer that starts or ends), and take no other engine lock around it.
// A move answers whether it changed anything; telling the delegate is the caller's part.
//
// Threads: any thread; the lock is recursive.

#include "foundation/Object.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class AppUpdateInfo;

class DownloadListStore : public ns::Object {
public:
    using ItemList = std::vector<ns::Ref<AppUpdateInfo>>;

    // The lock, for a decision over the lists and the items' state in one step.
    std::recursive_mutex& mutex() const { return m_lock; }

    // Copies of the lists, taken under the lock.
    ItemList downloadingItems() const;
    ItemList installingItems() const;
    ItemList localItems() const;
    ItemList sharingItems() const;

    // The queue list.
    bool isQueued(const ns::Ref<AppUpdateInfo>& item) const;
    // An item of the id is queued or installing.
    bool holdsQueuedOrInstallingId(std::uint64_t appId) const;
    // A queued item downloads or waits.
    bool isDownloadingAppExistDownloadingStatue() const;
    // Queued items downloading (with an address), waiting, paused.
    int getDownloadingCount() const;
    int getWaittingCount() const;
    int getPausingCount() const;
    // NO when a queued item has the id (the version is not consulted), YES otherwise.
    bool checkInDownloadQueue(std::uint64_t appId, const std::string& version) const;
    // YES when an installing item, or else a queued item, has the bundle identifier (both trimmed).
    bool checkDownloadingState(const std::string& identifier) const;

    // The installing and local lists.
    // An installing item with the same appId and version.
    bool isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item) const;
    // The local item with the same appId and cmpVersion (in state 6 only, for the second).
    ns::Ref<AppUpdateInfo> localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item) const;
    bool isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item) const;
    ns::Ref<AppUpdateInfo> localAppWithIdentifier(const std::string& identifier) const;
    // A local item with the item's identifier and its old or new version.
    ns::Ref<AppUpdateInfo> localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item) const;

    // Moves.
    // To the end of the queue list, of the installing list, of the local list.
    void appendQueued(const ns::Ref<AppUpdateInfo>& item);
    void appendInstalling(const ns::Ref<AppUpdateInfo>& item);
    void appendLocal(const ns::Ref<AppUpdateInfo>& item);
    // Out of the queue list; NO when it is not there.
    bool removeQueued(const ns::Ref<AppUpdateInfo>& item);
    // From the queue list to the end of the installing list; NO when it is not queued.
    bool moveQueuedToInstalling(const ns::Ref<AppUpdateInfo>& item);
    // To the front of the installing list; NO for null or an item already there.
    bool putInstallingFirst(const ns::Ref<AppUpdateInfo>& item);
    // From the installing list to the end of the local list (out of it first when there), with its final
    // state (6 stored, or 8 in memory when unverified); NO when it is not installing.
    bool moveInstallingToLocal(const ns::Ref<AppUpdateInfo>& item, bool verified);
    // Out of the local list; NO for null or an item not there.
    bool removeLocal(const ns::Ref<AppUpdateInfo>& item);
    // Takes the local item with the item's id and cmpVersion out of the local list; null when there is none.
    ns::Ref<AppUpdateInfo> takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item);
    // Takes every local item not marked for sharing out of the local list, and answers them.
    ItemList takeUnsharedLocal();
    // Marks the item for sharing (again: each mark is an entry).
    void addShareMark(const ns::Ref<AppUpdateInfo>& item);
    // Ends the sharing of the first marked item with the id, or the name: every mark of that item goes.
    void removeShareMarksWithId(std::uint64_t appId);
    void removeShareMarksWithName(const std::string& appName);

private:
    mutable std::recursive_mutex m_lock;
    ItemList m_downloadingArray;
    ItemList m_installingArray;
    ItemList m_localAppIpaArray;
    ItemList m_shareingArray;
};
