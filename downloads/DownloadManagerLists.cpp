// The download engine's list operations for the screens and the install step: each holds the engine's lock.

#include "downloads/DownloadManager.h"

#include "downloads/DownloadManagerState.h"
#include "downloads/DownloadTask.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"

#include <algorithm>

namespace {

using ItemList = DownloadManager::ItemList;

// Returns the first element matching the predicate, or a null Ref when none matches or the list is
// empty; callers test the result as a bool.
template <class Predicate>
ns::Ref<AppUpdateInfo> firstOf(const ItemList& list, Predicate predicate)
{
    const auto found = std::find_if(list.begin(), list.end(), predicate);
    return found == list.end() ? nullptr : *found;
}

template <class Predicate>
int countOf(const ItemList& list, Predicate predicate)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), predicate));
}

// Membership by the Ref's ==, used below to refuse duplicates and absent items.
bool contains(const ItemList& list, const ns::Ref<AppUpdateInfo>& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Builds a predicate matching items with the given item's appId and cmpVersion; the Ref is
// captured by copy, and the item must not be null because it is dereferenced on every call.
auto sameIdAndCmpVersion(const ns::Ref<AppUpdateInfo>& item)
{
    return [item](const ns::Ref<AppUpdateInfo>& local) { return local->appId == item->appId && local->cmpVersion == item->cmpVersion; };
}

} // namespace

// A null item does nothing; the lock-screen notice is posted even when the item had no task to
// stop.
void DownloadManager::deleteDownloader(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return;
    if (auto task = taskForItem(item))
        stopTask(task, true);
    postDownloadNotice(kLockScreenNotification);
}

void DownloadManager::deleteAllIPA()
{
    {
        // The lock covers the whole sweep, so removeUpdateApp runs under it for every item
        // dropped.
        std::lock_guard guard(m_lock);
        std::erase_if(m_localAppIpaArray, [this](const ns::Ref<AppUpdateInfo>& item) {
            // Items also in the sharing list stay in the local list untouched.
            if (contains(m_shareingArray, item))
                return false;
            item->removeUpdateApp();
            return true;
        });
    }
    // Announced after the lock is released; the delegate hears it later, from the main loop.
    announceListsChanged();
}

bool DownloadManager::addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return false;
    {
        std::lock_guard guard(m_lock);
        // An item already installing is refused: the list never holds it twice and no notice goes
        // out.
        if (contains(m_installingArray, item))
            return false;
        // The newest item goes to the front of the installing list.
        m_installingArray.insert(m_installingArray.begin(), item);
    }
    postDownloadNotice(kInfoUpdateNotification, ns::Value(item));
    announceListsChanged();
    return true;
}

bool DownloadManager::moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified)
{
    {
        std::lock_guard guard(m_lock);
        // Only an item currently installing can move; any other item returns false and leaves
        // every list as it was.
        if (!contains(m_installingArray, item))
            return false;
        // Erasing first and then appending keeps the item once in the local list, at its end, even
        // if it was already there.
        std::erase(m_localAppIpaArray, item);
        m_localAppIpaArray.push_back(item);
        std::erase(m_installingArray, item);
        // A verified item goes through updateState to the local-package state; an unverified one
        // has its state set directly.
        if (verified)
            item->updateState(DownloadItemStateLocalPackage);
        else
            item->setState(DownloadItemStateUnverified);
    }
    announceListsChanged();
    return true;
}

// Each of these getters returns a copy of its list taken under the lock, so a screen can walk it
// while the engine changes the live list.
DownloadManager::ItemList DownloadManager::downloadingItems() const
{
    std::lock_guard guard(m_lock);
    return m_downloadingArray;
}

DownloadManager::ItemList DownloadManager::installingItems() const
{
    std::lock_guard guard(m_lock);
    return m_installingArray;
}

DownloadManager::ItemList DownloadManager::localItems() const
{
    std::lock_guard guard(m_lock);
    return m_localAppIpaArray;
}

DownloadManager::ItemList DownloadManager::sharingItems() const
{
    std::lock_guard guard(m_lock);
    return m_shareingArray;
}

bool DownloadManager::removeQueuedItem(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        // A null item or one not in the queue is refused with no change.
        if (!item || !contains(m_downloadingArray, item))
            return false;
        std::erase(m_downloadingArray, item);
        // The attempts record is keyed by the item's raw address, so it is erased along with the
        // entry; otherwise its retry and turn data would linger.
        m_state->attempts.erase(item.get());
    }
    // Stopping the task, removing the item's data and posting the notices all happen after the
    // lock is released.
    if (auto task = taskForItem(item))
        stopTask(task, true);
    item->removeUpdateApp();
    postDownloadNotice(kInfoUpdateNotification, ns::Value(item));
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
    announceListsChanged();
    return true;
}

bool DownloadManager::removeLocalItem(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        if (!item || !contains(m_localAppIpaArray, item))
            return false;
        std::erase(m_localAppIpaArray, item);
    }
    item->removeUpdateApp();
    announceListsChanged();
    return true;
}

// Removes and returns the first local item with the same appId and cmpVersion; a null argument or
// no match returns null and announces nothing.
ns::Ref<AppUpdateInfo> DownloadManager::takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    ns::Ref<AppUpdateInfo> local;
    {
        std::lock_guard guard(m_lock);
        if (!item || !(local = firstOf(m_localAppIpaArray, sameIdAndCmpVersion(item))))
            return nullptr;
        std::erase(m_localAppIpaArray, local);
    }
    announceListsChanged();
    return local;
}

void DownloadManager::announceListsChanged()
{
    // Always posted through the main loop, even from the main thread, so the listener hears it
    // after the caller's step ends; if the engine or the delegate is gone by then, nothing
    // happens.
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadManager>(self<DownloadManager>())] {
        if (const auto engine = weak.lock())
            if (const auto delegate = engine->delegate())
                delegate->listsChanged();
    });
}

bool DownloadManager::isDownloadingAppExistDownloadingStatue()
{
    std::lock_guard guard(m_lock);
    // True when at least one queued item is downloading or waiting.
    return countOf(m_downloadingArray, [](const auto& item) {
        return item->state() == DownloadItemStateDownloading || item->state() == DownloadItemStateWaiting;
    }) > 0;
}

int DownloadManager::getDownloadingCount()
{
    std::lock_guard guard(m_lock);
    // Items in the downloading state whose downloadUrl is empty are not counted.
    return countOf(m_downloadingArray,
        [](const auto& item) { return item->state() == DownloadItemStateDownloading && !item->downloadUrl.empty(); });
}

int DownloadManager::getWaittingCount()
{
    std::lock_guard guard(m_lock);
    return countOf(m_downloadingArray, [](const auto& item) { return item->state() == DownloadItemStateWaiting; });
}

int DownloadManager::getPausingCount()
{
    std::lock_guard guard(m_lock);
    return countOf(m_downloadingArray, [](const auto& item) { return item->state() == DownloadItemStatePaused; });
}

bool DownloadManager::isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    // Unlike the local lookups, this compares version rather than cmpVersion; a null item gives
    // false.
    return item && firstOf(m_installingArray, [&](const auto& installing) {
        return installing->appId == item->appId && installing->version == item->version;
    });
}

bool DownloadManager::isLocalAppExist(const ns::Ref<AppUpdateInfo>& item)
{
    // The lock is taken inside localAppSameIDVersion, not here.
    return localAppSameIDVersion(item) != nullptr;
}

bool DownloadManager::isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    return item && firstOf(m_localAppIpaArray, [&](const auto& local) {
        // Besides appId and cmpVersion, the local item must be in the local-package state.
        return sameIdAndCmpVersion(item)(local) && local->state() == DownloadItemStateLocalPackage;
    });
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    return item ? firstOf(m_localAppIpaArray, sameIdAndCmpVersion(item)) : nullptr;
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppWithIdentifier(const std::string& identifier)
{
    std::lock_guard guard(m_lock);
    return firstOf(m_localAppIpaArray, [&](const auto& local) { return local->identifier == identifier; });
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    return item ? firstOf(m_localAppIpaArray, [&](const auto& local) {
        // The local version may equal either the item's oldVersion or its version.
        return local->identifier == item->identifier && (local->version == item->oldVersion || local->version == item->version);
    }) : nullptr;
}

bool DownloadManager::checkInDownloadQueue(std::uint64_t appId, const std::string& version)
{
    std::lock_guard guard(m_lock);
    return !firstOf(m_downloadingArray, [&](const auto& item) { return item->appId == appId; });
}

bool DownloadManager::checkDownloadingState(const std::string& identifier)
{
    // Both sides are trimmed, so whitespace around either identifier does not stop a match;
    // installing items are searched before queued ones.
    const std::string wanted = ns::trim(identifier);
    auto matches = [&](const auto& item) { return ns::trim(item->identifier) == wanted; };
    std::lock_guard guard(m_lock);
    return firstOf(m_installingArray, matches) || firstOf(m_downloadingArray, matches);
}

std::shared_ptr<DownloadManagerDelegate> DownloadManager::delegate() const
{
    // Held weakly: once the delegate is destroyed this returns null. Neither accessor takes the
    // lock; State lists the delegate among the main-thread fields.
    return m_state->delegate.lock();
}

void DownloadManager::setDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate)
{
    m_state->delegate = delegate;
}
