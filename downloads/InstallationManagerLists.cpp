// The update list, the installed-list order and the state answered for the store screens.

#include "downloads/InstallationManager.h"

#include "downloads/DownloadManager.h"
#include "foundation/Notification.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"

#include <algorithm>

// The identifier is trimmed before every lookup, so "com.a.b\n" matches "com.a.b". Later steps
// override earlier ones. First comes Unknown, while a check runs with nothing stored. Then the
// installed entry's comparison: offered "2.0" against installed "1.5" gives 1, so UpdateAvailable,
// and the same or an older version gives Installed. Last comes the download manager, asked after
// the lock is released.
int InstallationManager::checkAppStateWithBID(const std::string& identifier, const std::string& version)
{
    const std::string trimmed = ns::trim(identifier);
    int state = AppStateNotInstalled;
    {
        std::lock_guard guard(m_lock);
        if (!m_updateFinished && m_installApps.empty())
            state = AppStateUnknown;
        if (const auto found = m_installApps.find(trimmed); found != m_installApps.end())
            state = compareVersions(version, found->second->cmpVersion) == 1 ? AppStateUpdateAvailable : AppStateInstalled;
    }
    if (DownloadManager::getInstance().checkDownloadingState(trimmed))
        state = AppStateDownloading;
    return state;
}

// The tests run under one holding of the lock and the insertion under another, because
// addUpdateAppsObject takes the lock again and posts the count notice outside it. An item whose
// identifier is not installed, or whose version is the same or older, is left out.
void InstallationManager::addApp2UpdateArray(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return;
    {
        std::lock_guard guard(m_lock);
        if (std::find(m_toUpdateApps.begin(), m_toUpdateApps.end(), item) != m_toUpdateApps.end())
            return;
        const auto installed = m_installApps.find(item->identifier);
        if (installed == m_installApps.end() || compareVersions(item->cmpVersion, installed->second->cmpVersion) != 1)
            return;
    }
    addUpdateAppsObject(item);
}

void InstallationManager::addUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return;
    {
        std::lock_guard guard(m_lock);
        m_toUpdateApps.push_back(item);
    }
    postUpdateCountChange();
}

// Removes every occurrence and, unlike adding, posts no count notice.
void InstallationManager::removeUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item)
{
    std::lock_guard guard(m_lock);
    std::erase(m_toUpdateApps, item);
}

void InstallationManager::removeAllUpdateAppsObjects()
{
    std::lock_guard guard(m_lock);
    m_toUpdateApps.clear();
}

ns::Ref<AppUpdateInfo> InstallationManager::updateAppsObjectAtIndex(std::size_t index) const
{
    std::lock_guard guard(m_lock);
    return index < m_toUpdateApps.size() ? m_toUpdateApps[index] : nullptr;
}

std::int64_t InstallationManager::updateAppsCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<std::int64_t>(m_toUpdateApps.size());
}

// An entry marked isCDN but with an empty download address goes to the web array.
ns::Dictionary InstallationManager::toUpdateAppsCDNAndWeb() const
{
    ns::Array cdn;
    ns::Array web;
    {
        std::lock_guard guard(m_lock);
        for (const auto& entry : m_toUpdateApps)
            (entry->isCDN && !entry->downloadUrl.empty() ? cdn : web).push_back(ns::Value(entry));
    }
    return ns::Dictionary { { kArrayCDNKey, std::move(cdn) }, { kArrayWebKey, std::move(web) } };
}

bool InstallationManager::updateFinished() const
{
    std::lock_guard guard(m_lock);
    return m_updateFinished;
}

bool InstallationManager::isFistRun() const
{
    std::lock_guard guard(m_lock);
    return m_isFistRun;
}

void InstallationManager::appFileStartDownload(const ns::Notification& notification)
{
    const auto item = notification.object().asObject<AppUpdateInfo>();
    if (!item)
        return;
    bool removed = false;
    {
        std::lock_guard guard(m_lock);
        removed = removeFirstUpdateNotOlderThanLocked(*item);
    }
    if (removed)
        postUpdateCountChange();
}

// A non-array object is ignored; for an array the count notice is posted even when no element was
// in the list.
void InstallationManager::allUpdateStartDownload(const ns::Notification& notification)
{
    if (!notification.object().isArray())
        return;
    {
        std::lock_guard guard(m_lock);
        for (const ns::Value& element : notification.object().asArray()) {
            if (const auto item = element.asObject<AppUpdateInfo>())
                std::erase(m_toUpdateApps, item);
        }
    }
    postUpdateCountChange();
}

// Largest first; the stable sort keeps equal sizes in their previous order. The caller holds the
// lock.
void InstallationManager::sortInstalledBySizeLocked()
{
    std::stable_sort(m_installedArray.begin(), m_installedArray.end(),
        [](const ns::Ref<AppUpdateInfo>& a, const ns::Ref<AppUpdateInfo>& b) { return a->totalSize > b->totalSize; });
}

// Matches by appId, not identifier, and takes only the first match. With the started item at
// "2.0", an entry at "2.1" or "2.0" is dropped and one at "1.9" stays. The caller holds the lock.
bool InstallationManager::removeFirstUpdateNotOlderThanLocked(const AppUpdateInfo& item)
{
    const auto found = std::find_if(m_toUpdateApps.begin(), m_toUpdateApps.end(), [&](const ns::Ref<AppUpdateInfo>& entry) {
        return entry->appId == item.appId && compareVersions(entry->cmpVersion, item.cmpVersion) >= 0;
    });
    if (found == m_toUpdateApps.end())
        return false;
    m_toUpdateApps.erase(found);
    return true;
}
