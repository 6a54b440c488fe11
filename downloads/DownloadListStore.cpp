/*
 * Holds the engine's four lists (queued downloads, installing items, local packages and share
 * marks) behind one mutex, and answers lookups, counts and moves on them. Every method takes the
 * lock for its whole body, so a move between two lists is seen by others as one step. The list
 * getters hand back copies that callers can walk without the lock. Membership tests compare the
 * Refs themselves, while lookups match on appId, cmpVersion, version or identifier, as each one
 * states.
 */
#include "downloads/DownloadListStore.h"

#include "foundation/LockedCopy.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"

#include <algorithm>

namespace {

using ItemList = DownloadListStore::ItemList;

template <class Predicate>
ns::Ref<AppUpdateInfo> firstListed(const ItemList& list, Predicate predicate)
{
    // Returns the first item the predicate accepts, or null when none does, which includes an
    // empty list.
    const auto found = std::find_if(list.begin(), list.end(), predicate);
    return found == list.end() ? nullptr : *found;
}

template <class Predicate>
int countListed(const ItemList& list, Predicate predicate)
{
    // The count is narrowed from the iterator difference type to int.
    return static_cast<int>(std::count_if(list.begin(), list.end(), predicate));
}

bool isListed(const ItemList& list, const ns::Ref<AppUpdateInfo>& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool listsId(const ItemList& list, std::uint64_t appId)
{
    // Matches on appId alone, so any version of the app counts.
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item->appId == appId; });
}

// Erases every entry of the first item that matches (an item may be listed more than once).
template <class Predicate>
void eraseEntriesOfFirst(ItemList& list, Predicate predicate)
{
    // Example: marks [A, B, A], where A and B both have appId 7. The first match is A, so both
    // entries of A go and B stays.
    if (const auto found = firstListed(list, predicate))
        std::erase(list, found);
}

auto sameIdAndCmpVersion(const ns::Ref<AppUpdateInfo>& item)
{
    // This matcher is shared by the local-list lookups. It requires the same appId and the same
    // cmpVersion; version and identifier are not consulted.
    return [item](const ns::Ref<AppUpdateInfo>& local) { return local->appId == item->appId && local->cmpVersion == item->cmpVersion; };
}

} // namespace

ItemList DownloadListStore::downloadingItems() const
{
    return ns::lockedCopy(m_lock, m_downloadingArray);
}

ItemList DownloadListStore::installingItems() const
{
    return ns::lockedCopy(m_lock, m_installingArray);
}

ItemList DownloadListStore::localItems() const
{
    return ns::lockedCopy(m_lock, m_localAppIpaArray);
}

ItemList DownloadListStore::sharingItems() const
{
    return ns::lockedCopy(m_lock, m_shareingArray);
}

bool DownloadListStore::isQueued(const ns::Ref<AppUpdateInfo>& item) const
{
    std::lock_guard guard(m_lock);
    return isListed(m_downloadingArray, item);
}

bool DownloadListStore::holdsQueuedOrInstallingId(std::uint64_t appId) const
{
    std::lock_guard guard(m_lock);
    return listsId(m_downloadingArray, appId) || listsId(m_installingArray, appId);
}

bool DownloadListStore::isDownloadingAppExistDownloadingStatue() const
{
    std::lock_guard guard(m_lock);
    return countListed(m_downloadingArray, [](const auto& item) {
        // True when at least one queued item is downloading or waiting; paused items do not count.
        return item->state() == DownloadItemStateDownloading || item->state() == DownloadItemStateWaiting;
    }) > 0;
}

int DownloadListStore::getDownloadingCount() const
{
    std::lock_guard guard(m_lock);
    // A downloading item with an empty downloadUrl is not counted, so it does not fill one of the
    // kConcurrentTransfers slots that the tick compares against.
    return countListed(m_downloadingArray,
        [](const auto& item) { return item->state() == DownloadItemStateDownloading && !item->downloadUrl.empty(); });
}

int DownloadListStore::getWaittingCount() const
{
    std::lock_guard guard(m_lock);
    return countListed(m_downloadingArray, [](const auto& item) { return item->state() == DownloadItemStateWaiting; });
}

int DownloadListStore::getPausingCount() const
{
    std::lock_guard guard(m_lock);
    return countListed(m_downloadingArray, [](const auto& item) { return item->state() == DownloadItemStatePaused; });
}

bool DownloadListStore::checkInDownloadQueue(std::uint64_t appId, const std::string& version) const
{
    std::lock_guard guard(m_lock);
    return !firstListed(m_downloadingArray, [&](const auto& item) { return item->appId == appId; });
}

bool DownloadListStore::checkDownloadingState(const std::string& identifier) const
{
    // The wanted identifier is trimmed once, before locking; each listed identifier is trimmed at
    // every comparison. The installing list is searched before the queue.
    const std::string wanted = ns::trim(identifier);
    auto matches = [&](const auto& item) { return ns::trim(item->identifier) == wanted; };
    std::lock_guard guard(m_lock);
    return firstListed(m_installingArray, matches) || firstListed(m_downloadingArray, matches);
}

bool DownloadListStore::isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item) const
{
    std::lock_guard guard(m_lock);
    // A null item answers false without searching. The match uses appId and version, not
    // cmpVersion.
    return item && firstListed(m_installingArray, [&](const auto& installing) {
        return installing->appId == item->appId && installing->version == item->version;
    });
}

ns::Ref<AppUpdateInfo> DownloadListStore::localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item) const
{
    std::lock_guard guard(m_lock);
    return item ? firstListed(m_localAppIpaArray, sameIdAndCmpVersion(item)) : nullptr;
}

bool DownloadListStore::isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item) const
{
    std::lock_guard guard(m_lock);
    return item && firstListed(m_localAppIpaArray, [&](const auto& local) {
        // Only a local item in DownloadItemStateLocalPackage counts. One with the same id and
        // cmpVersion in another state, such as unverified, answers false.
        return sameIdAndCmpVersion(item)(local) && local->state() == DownloadItemStateLocalPackage;
    });
}

ns::Ref<AppUpdateInfo> DownloadListStore::localAppWithIdentifier(const std::string& identifier) const
{
    std::lock_guard guard(m_lock);
    return firstListed(m_localAppIpaArray, [&](const auto& local) { return local->identifier == identifier; });
}

ns::Ref<AppUpdateInfo> DownloadListStore::localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item) const
{
    std::lock_guard guard(m_lock);
    return item ? firstListed(m_localAppIpaArray, [&](const auto& local) {
        // A local package matches when its version equals either the item's oldVersion or its
        // version, and its identifier is the same.
        return local->identifier == item->identifier && (local->version == item->oldVersion || local->version == item->version);
    }) : nullptr;
}

void DownloadListStore::appendQueued(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // No duplicate check is made here. The start command checks holdsQueuedOrInstallingId first,
    // under the list mutex.
    m_downloadingArray.push_back(item);
}

void DownloadListStore::appendInstalling(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    m_installingArray.push_back(item);
}

void DownloadListStore::appendLocal(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    m_localAppIpaArray.push_back(item);
}

bool DownloadListStore::removeQueued(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    if (!item || !isListed(m_downloadingArray, item))
        return false;
    std::erase(m_downloadingArray, item);
    return true;
}

bool DownloadListStore::moveQueuedToInstalling(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // Only the first entry found is erased, unlike removeQueued, which erases every entry equal to
    // the item. The item then goes to the end of the installing list.
    const auto queued = std::find(m_downloadingArray.begin(), m_downloadingArray.end(), item);
    if (queued == m_downloadingArray.end())
        return false;
    m_downloadingArray.erase(queued);
    m_installingArray.push_back(item);
    return true;
}

bool DownloadListStore::putInstallingFirst(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    if (!item || isListed(m_installingArray, item))
        return false;
    // The item goes ahead of the items already installing. A second call for the same item answers
    // false and changes nothing.
    m_installingArray.insert(m_installingArray.begin(), item);
    return true;
}

bool DownloadListStore::moveInstallingToLocal(const ns::Ref<AppUpdateInfo>& item, bool verified)
{
    std::lock_guard guard(m_lock);
    if (!isListed(m_installingArray, item))
        return false;
    // Erasing any earlier entry before appending keeps the item listed once, at the end of the
    // local list. The installing entry goes in the same locked step.
    std::erase(m_localAppIpaArray, item);
    m_localAppIpaArray.push_back(item);
    std::erase(m_installingArray, item);
    // The state is set while the lock is still held, so no copy taken under the lock shows the
    // item local but not yet in its final state.
    if (verified)
        item->updateState(DownloadItemStateLocalPackage);
    else
        item->setState(DownloadItemStateUnverified);
    return true;
}

bool DownloadListStore::removeLocal(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    if (!item || !isListed(m_localAppIpaArray, item))
        return false;
    std::erase(m_localAppIpaArray, item);
    return true;
}

ns::Ref<AppUpdateInfo> DownloadListStore::takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // Only the first match is taken out; any other local item with the same id and cmpVersion
    // stays.
    const auto local = item ? firstListed(m_localAppIpaArray, sameIdAndCmpVersion(item)) : nullptr;
    if (local)
        std::erase(m_localAppIpaArray, local);
    return local;
}

ItemList DownloadListStore::takeUnsharedLocal()
{
    std::lock_guard guard(m_lock);
    ItemList taken;
    // Example: local [A, B, C] with B marked for sharing leaves local [B] and answers [A, C], in
    // their order.
    std::erase_if(m_localAppIpaArray, [&](const ns::Ref<AppUpdateInfo>& item) {
        if (isListed(m_shareingArray, item))
            return false;
        taken.push_back(item);
        return true;
    });
    return taken;
}

void DownloadListStore::addShareMark(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // Marks may repeat: an item shared twice is listed twice, and a later removal by id or name
    // takes all of its entries.
    m_shareingArray.push_back(item);
}

void DownloadListStore::removeShareMarksWithId(std::uint64_t appId)
{
    std::lock_guard guard(m_lock);
    eraseEntriesOfFirst(m_shareingArray, [&](const auto& marked) { return marked->appId == appId; });
}

void DownloadListStore::removeShareMarksWithName(const std::string& appName)
{
    std::lock_guard guard(m_lock);
    // Matches on appName. Only the entries of the first marked item with that name are removed.
    eraseEntriesOfFirst(m_shareingArray, [&](const auto& marked) { return marked->appName == appName; });
}
