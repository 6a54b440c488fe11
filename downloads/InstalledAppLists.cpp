/*
 * Keeps the installed applications, the update list, the installed dictionary and array, and the
 * two check flags behind one mutex. Every public method holds the mutex for its whole body.
 * Readers return copies. Writers return what changed (a flag, table rows or an outcome), so the
 * caller can post notices and write the table after the lock is released. Helpers named Locked
 * expect the lock already held.
 */
#include "downloads/InstalledAppLists.h"

#include "foundation/LockedCopy.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/TracCategory.h"
#include "store/VersionCompare.h"

#include <algorithm>
#include <utility>

namespace {

// The table row, built while the caller holds the lock.
InstalledInfoRow installedRowOf(const AppUpdateInfo& app)
{
    return { app.identifier, app.appId, app.appName, app.version, app.cmpVersion, app.updateDate };
}

} // namespace

InstalledAppLists::AppDictionary InstalledAppLists::installApps() const
{
    return ns::lockedCopy(m_lock, m_installApps);
}

InstalledAppLists::AppList InstalledAppLists::toUpdateApps() const
{
    return ns::lockedCopy(m_lock, m_toUpdateApps);
}

InstalledAppLists::AppDictionary InstalledAppLists::installedApps() const
{
    return ns::lockedCopy(m_lock, m_installedApps);
}

InstalledAppLists::AppList InstalledAppLists::installedArray() const
{
    return ns::lockedCopy(m_lock, m_installedArray);
}

bool InstalledAppLists::updateFinished() const
{
    return ns::lockedCopy(m_lock, m_updateFinished);
}

bool InstalledAppLists::isFistRun() const
{
    return ns::lockedCopy(m_lock, m_isFistRun);
}

std::size_t InstalledAppLists::updateCount() const
{
    std::lock_guard guard(m_lock);
    return m_toUpdateApps.size();
}

ns::Ref<AppUpdateInfo> InstalledAppLists::updateAt(std::size_t index) const
{
    std::lock_guard guard(m_lock);
    return index < m_toUpdateApps.size() ? m_toUpdateApps[index] : nullptr;
}

// listUnknown is true only while a check is unfinished and nothing is stored; cmpVersion stays at
// its default when the identifier is not installed.
InstalledAppLists::InstalledVersion InstalledAppLists::installedVersion(const std::string& identifier) const
{
    std::lock_guard guard(m_lock);
    InstalledVersion answer;
    answer.listUnknown = !m_updateFinished && m_installApps.empty();
    if (const auto found = m_installApps.find(identifier); found != m_installApps.end())
        answer.cmpVersion = found->second->cmpVersion;
    return answer;
}

// The stored dictionary is moved in and every derived collection is cleared. m_isFistRun is set
// again, so the next takeLatestRecords reports a first run.
void InstalledAppLists::reset(AppDictionary stored)
{
    std::lock_guard guard(m_lock);
    m_isFistRun = true;
    m_updateFinished = false;
    m_installApps = std::move(stored);
    m_toUpdateApps.clear();
    m_installedApps.clear();
    m_installedArray.clear();
}

void InstalledAppLists::beginCheck()
{
    std::lock_guard guard(m_lock);
    m_updateFinished = false;
}

void InstalledAppLists::endCheck()
{
    std::lock_guard guard(m_lock);
    m_updateFinished = true;
}

// Vanished identifiers leave both dictionaries, and new ones are added as the phone's objects.
// Known ones take each non-empty phone field, and the phone's ID only while theirs is 0. Returns
// one row per application now known, built under the lock, for the caller to write.
std::vector<InstalledInfoRow> InstalledAppLists::mergeDeviceApps(const AppDictionary& device)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_installApps, [&](const auto& entry) { return !device.contains(entry.first); });
    std::erase_if(m_installedApps, [&](const auto& entry) { return !device.contains(entry.first); });
    for (const auto& [identifier, found] : device) {
        const auto known = m_installApps.find(identifier);
        if (known == m_installApps.end()) {
            m_installApps.emplace(identifier, found);
            continue;
        }
        // The phone knows what is installed now: its version, name and folder win over the stored row's.
        AppUpdateInfo& app = *known->second;
        if (!found->version.empty()) {
            app.version = found->version;
            app.cmpVersion = found->cmpVersion;
        }
        if (!found->appName.empty())
            app.appName = found->appName;
        if (!found->installedPath.empty())
            app.installedPath = found->installedPath;
        if (app.appId == 0)
            app.appId = found->appId;
    }
    std::vector<InstalledInfoRow> rows;
    rows.reserve(m_installApps.size());
    for (const auto& entry : m_installApps)
        rows.push_back(installedRowOf(*entry.second));
    return rows;
}

// Identifiers not installed are ignored. Returns every ID in map order, with 0 for those still
// without one.
std::vector<std::uint64_t> InstalledAppLists::assignAppIds(const std::map<std::string, std::uint64_t>& ids)
{
    std::lock_guard guard(m_lock);
    for (const auto& [identifier, appId] : ids) {
        if (const auto known = m_installApps.find(identifier); known != m_installApps.end())
            known->second->appId = appId;
    }
    std::vector<std::uint64_t> appIds;
    appIds.reserve(m_installApps.size());
    for (const auto& entry : m_installApps)
        appIds.push_back(entry.second->appId);
    return appIds;
}

// Rebuilds the update list and the installed array, while the installed dictionary is changed in
// place, so entries absent from the records stay and reach the array. A record newer than its
// installed version and not takenForDownload becomes an update; otherwise it takes the installed
// path and name. The own identifier is dropped, the check is marked finished, and firstRun is
// reported once.
InstalledAppLists::LatestOutcome InstalledAppLists::takeLatestRecords(
    const std::vector<LatestRecord>& records, const std::string& ownIdentifier)
{
    std::lock_guard guard(m_lock);
    LatestOutcome outcome;
    const std::size_t before = m_toUpdateApps.size();
    m_toUpdateApps.clear();
    m_installedArray.clear();
    for (const auto& [record, takenForDownload] : records) {
        const auto found = m_installApps.find(record->identifier);
        if (found == m_installApps.end())
            continue;
        const AppUpdateInfo& installed = *found->second;
        if (compareVersions(record->cmpVersion, installed.cmpVersion) == 1 && !takenForDownload) {
            record->setState(DownloadItemStateDownloading);
            record->oldVersion = installed.version;
            record->categoryID = TracCategoryUpdateList;
            m_toUpdateApps.push_back(record);
            m_installedApps.erase(record->identifier);
            outcome.updateCountChanged = true;
        } else {
            record->installedPath = installed.installedPath;
            record->appName = installed.appName;
            m_installedApps[record->identifier] = record;
        }
    }
    // A shrinking list also counts: 2 updates before and none after report a change.
    outcome.updateCountChanged = outcome.updateCountChanged || before != m_toUpdateApps.size();
    m_installedApps.erase(ownIdentifier);
    for (const auto& entry : m_installedApps)
        m_installedArray.push_back(entry.second);
    m_updateFinished = true;
    outcome.firstRun = std::exchange(m_isFistRun, false);
    return outcome;
}

void InstalledAppLists::addUpdate(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    m_toUpdateApps.push_back(item);
}

// Returns true only when the item was added, so the caller posts the count notice just then.
// Duplicates and items not newer than the installed version are refused.
bool InstalledAppLists::addUpdateIfNewerThanInstalled(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    if (std::find(m_toUpdateApps.begin(), m_toUpdateApps.end(), item) != m_toUpdateApps.end())
        return false;
    const auto installed = m_installApps.find(item->identifier);
    if (installed == m_installApps.end() || compareVersions(item->cmpVersion, installed->second->cmpVersion) != 1)
        return false;
    m_toUpdateApps.push_back(item);
    return true;
}

void InstalledAppLists::removeUpdate(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    std::erase(m_toUpdateApps, item);
}

void InstalledAppLists::removeUpdates(const AppList& items)
{
    std::lock_guard guard(m_lock);
    for (const auto& item : items)
        std::erase(m_toUpdateApps, item);
}

// Returns whether anything was held, so clearing an empty list posts no notice.
bool InstalledAppLists::removeAllUpdates()
{
    std::lock_guard guard(m_lock);
    const bool held = !m_toUpdateApps.empty();
    m_toUpdateApps.clear();
    return held;
}

bool InstalledAppLists::removeFirstUpdateNotOlderThan(const AppUpdateInfo& item)
{
    std::lock_guard guard(m_lock);
    return removeFirstUpdateNotOlderThanLocked(item);
}

// cmpVersion falls back to version, and folderSize is set from appSize(). The item replaces the
// array entry with the same identifier only when that identifier was already installed; otherwise
// it is appended. The array is then re-sorted by size. Only the two unlisted categories also drop
// a matching update, reported in removedUpdate. The returned row is for the table.
InstalledAppLists::RecordedInstallation InstalledAppLists::recordInstallation(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    RecordedInstallation recorded;
    if (item->cmpVersion.empty())
        item->cmpVersion = item->version;
    item->folderSize = item->appSize();
    recorded.wasKnown = m_installApps.contains(item->identifier);
    const auto same = std::find_if(m_installedArray.begin(), m_installedArray.end(),
        [&](const ns::Ref<AppUpdateInfo>& entry) { return entry->identifier == item->identifier; });
    if (recorded.wasKnown && same != m_installedArray.end())
        *same = item;
    else
        m_installedArray.push_back(item);
    m_installApps[item->identifier] = item;
    sortInstalledBySizeLocked();
    if (item->categoryID == TracCategoryUnlisted1 || item->categoryID == TracCategoryUnlisted2)
        recorded.removedUpdate = removeFirstUpdateNotOlderThanLocked(*item);
    recorded.row = installedRowOf(*item);
    return recorded;
}

// A non-empty oldVersion marks an entry from the update list, which leaves installApps and the
// update list only. Any other entry leaves installApps, the installed dictionary and the array,
// where it is matched by object.
void InstalledAppLists::removeUninstalled(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    m_installApps.erase(item->identifier);
    if (!item->oldVersion.empty()) {
        std::erase(m_toUpdateApps, item);
        return;
    }
    m_installedApps.erase(item->identifier);
    std::erase(m_installedArray, item);
}

std::string InstalledAppLists::installedPathOf(const AppUpdateInfo& item) const
{
    std::lock_guard guard(m_lock);
    return item.installedPath;
}

std::string InstalledAppLists::folderSizeOf(const AppUpdateInfo& item) const
{
    std::lock_guard guard(m_lock);
    return item.folderSize;
}

// Both fields are written under the lock, since folderSizeOf reads them under it too.
void InstalledAppLists::setFolderSize(AppUpdateInfo& item, std::uint64_t totalSize, std::string folderSize)
{
    std::lock_guard guard(m_lock);
    item.totalSize = totalSize;
    item.folderSize = std::move(folderSize);
}

void InstalledAppLists::sortInstalledBySize()
{
    std::lock_guard guard(m_lock);
    sortInstalledBySizeLocked();
}

void InstalledAppLists::sortInstalledBySizeLocked()
{
    std::stable_sort(m_installedArray.begin(), m_installedArray.end(),
        [](const ns::Ref<AppUpdateInfo>& a, const ns::Ref<AppUpdateInfo>& b) { return a->totalSize > b->totalSize; });
}

// The caller holds the lock. Matches by appId and drops only the first entry whose version is the
// same as or newer than the item's.
bool InstalledAppLists::removeFirstUpdateNotOlderThanLocked(const AppUpdateInfo& item)
{
    const auto found = std::find_if(m_toUpdateApps.begin(), m_toUpdateApps.end(), [&](const ns::Ref<AppUpdateInfo>& entry) {
        return entry->appId == item.appId && compareVersions(entry->cmpVersion, item.cmpVersion) >= 0;
    });
    if (found == m_toUpdateApps.end())
        return false;
    m_toUpdateApps.erase(found);
    return true;
}
