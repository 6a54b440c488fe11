/*
 * Runs backups of installed applications one at a time. Requests enter m_archiveArray, and
 * startOrQueue starts one only when nothing runs and it is alone there. readyToArchive either
 * shares an already local package at once or hands backUpIpa to a detached thread. That thread
 * posts backupEnded to the main loop, while the "App_Archive_Finished" notice arrives separately
 * through archiveFinished. Both paths call releaseRunningPlace, and only the first to arrive finds
 * m_running set, so the running entry's place leaves the list once; each path then calls
 * startNext, which prefers entries marked for sharing. Device entries are consumed by
 * shareToFirstDevice when a package is shared.
 */
#include "downloads/screens/InstalledAppBackups.h"

#include "device/ApplicationArchiver.h"
#include "device/PhoneMedia.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "foundation/Log.h"
#include "foundation/NoticeName.h"
#include "foundation/ObserveNotification.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <algorithm>
#include <optional>

ns::Ref<InstalledAppBackups> InstalledAppBackups::init()
{
    auto me = self<InstalledAppBackups>();
    ns::observeNotification(me, notice::kAppArchiveFinished, &InstalledAppBackups::archiveFinished);
    return me;
}

void InstalledAppBackups::requestBackup(const ns::Ref<AppUpdateInfo>& entry)
{
    ns::checkMainThread();
    if (!entry)
        return;
    // The mark lives on the entry object, so every place of this entry still in the list counts as
    // unmarked in startNext from now on.
    entry->isReadyToShare = false;
    if (!isWaiting(entry))
        m_archiveArray.push_back(entry);
    startOrQueue(entry);
}

void InstalledAppBackups::requestShare(const ns::Ref<AppUpdateInfo>& entry, const std::string& serviceName)
{
    ns::checkMainThread();
    if (!entry)
        return;
    entry->isReadyToShare = true;
    // Pushed even when already waiting, so each share request keeps its own place beside its own
    // device entry.
    m_archiveArray.push_back(entry);
    m_netServiceArray.push_back({ entry->identifier, serviceName });
    startOrQueue(entry);
}

bool InstalledAppBackups::isWaiting(const ns::Ref<AppUpdateInfo>& entry) const
{
    const auto places = std::count(m_archiveArray.begin(), m_archiveArray.end(), entry);
    // The running entry's own place is discounted. With A running and list [A], the count is 1,
    // and 1 > 1 is false, so a second backup of A queues behind it. With list [A, A], 2 > 1 is
    // true, and nothing more is added.
    return places > (entry == m_running ? 1 : 0);
}

void InstalledAppBackups::startOrQueue(const ns::Ref<AppUpdateInfo>& entry)
{
    // Size 1 means the entry is alone. With B running, adding A gives size 2, so A only gets the
    // queue notice and startNext picks it later.
    if (!m_isArchiving && m_archiveArray.size() == 1)
        readyToArchive(entry);
    else
        ns::postNotice(notice::kAppArchiveQueue, entry);
}

void InstalledAppBackups::readyToArchive(const ns::Ref<AppUpdateInfo>& entry)
{
    if (entry->isReadyToShare) {
        // A share whose exact version is already local skips the backup: it is shared and dropped
        // without m_isArchiving ever being set.
        if (auto local = DownloadManager::getInstance().localAppWithIdentifierAndVersion(entry)) {
            m_shareApp = local;
            shareToFirstDevice(entry->identifier);
            dropAndStartNext(entry);
            return;
        }
    }
    const std::string identifier = entry->identifier;
    if (!device::ApplicationArchiver::isArchivableIdentifier(identifier)) {
        ns::log("InstalledAppBackups: no backup of \"" + identifier + "\": it cannot name an archive");
        if (const auto delegate = m_delegate.lock())
            delegate->backupFailed(entry, { device::ArchiveFailure::Unavailable });
        dropAndStartNext(entry);
        return;
    }
    // Once the backups are to stop, no other starts; the entry stays in the list.
    if (m_shouldStop && m_shouldStop())
        return;
    // Set before the thread starts, so a request arriving meanwhile queues instead of starting a
    // second backup.
    m_isArchiving = true;
    m_running = entry;
    const auto importer = ImportIPAManager::getInstance().self<ImportIPAManager>();
    // The thread holds only a weak reference to this object, with the entry, identifier and stop
    // predicate current at start. If the object is gone when the result arrives, backupEnded is
    // skipped.
    const auto started = ns::detachNewThread(
        [weak = ns::Weak<InstalledAppBackups>(self<InstalledAppBackups>()), importer, entry, identifier, shouldStop = m_shouldStop] {
            const device::ArchiveResult result = backUpIpa(*importer, entry, identifier, shouldStop);
            ns::performOnMainThread(
                [weak, entry, result] {
                    if (auto me = weak.lock())
                        me->backupEnded(entry, result);
                },
                ns::Wait::No);
        });
    // When no thread could start, the end is reported at once as a write failure, so the entry
    // leaves the list and the next one starts.
    if (!started)
        backupEnded(entry, { device::ArchiveFailure::CannotWrite });
}

device::ArchiveResult InstalledAppBackups::backUpIpa(
    ImportIPAManager& importer, const ns::Ref<AppUpdateInfo>& entry, const std::string& identifier, const device::ShouldStop& shouldStop)
{
    device::ArchiveResult result = device::ApplicationArchiver::archive(identifier, shouldStop);
    if (result) {
        const auto phonePath = device::ApplicationArchiver::archivePath(identifier);
        const auto path = phonePath ? device::PhoneMedia::localPath(*phonePath) : std::nullopt;
        // A missing archive path, on the phone or locally, counts as Unavailable.
        result = path ? importer.moveIpaToCache(*path, entry, shouldStop) : device::ArchiveResult { device::ArchiveFailure::Unavailable };
    }
    // The phone's archive is removed whatever the outcome, since the copy into the cache is
    // finished or abandoned by then.
    device::ApplicationArchiver::removeArchive(identifier);
    // Earlier backups go only after a successful placement, so a failed new backup leaves them
    // intact.
    if (result)
        replaceEarlierBackups(entry);
    return result;
}

void InstalledAppBackups::replaceEarlierBackups(const ns::Ref<AppUpdateInfo>& item)
{
    DownloadManager& engine = DownloadManager::getInstance();
    for (const auto& local : engine.localItems()) {
        if (local == item || local->identifier != item->identifier || local->version != item->version)
            continue;
        if (local->appId != item->appId) {
            engine.removeLocalItem(local);
            continue;
        }
        // Its file and row were replaced by the new package's: the new item takes its place in the list.
        engine.takeLocalSameIDVersion(item);
        engine.addLocalPackage(item);
    }
}

void InstalledAppBackups::backupEnded(const ns::Ref<AppUpdateInfo>& entry, const device::ArchiveResult& result)
{
    m_isArchiving = false;
    // A stop is logged but never reported to the delegate. startNext below then reaches
    // readyToArchive, which starts nothing while the stop predicate answers true.
    if (result.failure == device::ArchiveFailure::Stopped) {
        ns::log("InstalledAppBackups: the backup of \"" + entry->identifier + "\" was stopped");
    } else if (!result) {
        ns::log("InstalledAppBackups: the backup of \"" + entry->identifier + "\" failed");
        if (const auto delegate = m_delegate.lock())
            delegate->backupFailed(entry, result);
    }
    releaseRunningPlace(entry);
    startNext();
}

void InstalledAppBackups::releaseRunningPlace(const ns::Ref<AppUpdateInfo>& entry)
{
    // The later of the two callers (notice or end) finds m_running cleared and removes nothing, so
    // one backup never takes two places.
    if (!m_running || entry != m_running)
        return;
    m_running = nullptr;
    removeFirstPlace(entry);
}

void InstalledAppBackups::removeFirstPlace(const ns::Ref<AppUpdateInfo>& entry)
{
    const auto place = std::find(m_archiveArray.begin(), m_archiveArray.end(), entry);
    if (place != m_archiveArray.end())
        m_archiveArray.erase(place);
}

void InstalledAppBackups::dropAndStartNext(const ns::Ref<AppUpdateInfo>& entry)
{
    removeFirstPlace(entry);
    startNext();
}

void InstalledAppBackups::startNext()
{
    if (m_isArchiving || m_archiveArray.empty())
        return;
    // An entry marked for sharing goes ahead of earlier unmarked ones: [A, B(share), C] starts B.
    const auto marked = std::find_if(m_archiveArray.begin(), m_archiveArray.end(), [](const auto& entry) { return entry->isReadyToShare; });
    readyToArchive(marked != m_archiveArray.end() ? *marked : m_archiveArray.front());
}

void InstalledAppBackups::archiveFinished(const ns::Notification& notification)
{
    const auto item = ns::noticeObject(notice::kAppArchiveFinished, notification);
    if (!item)
        return;
    // The handlers touch main-thread state, so the work is posted without waiting; a destroyed
    // object drops it.
    ns::performOnMainThread(
        [weak = ns::Weak<InstalledAppBackups>(self<InstalledAppBackups>()), item] {
            if (auto me = weak.lock()) {
                me->startToShare(item);
                me->archiverOtherApp(item);
            }
        },
        ns::Wait::No);
}

void InstalledAppBackups::startToShare(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (!item || !item->isReadyToShare)
        return;
    // Looked up by identifier alone, not by version.
    m_shareApp = DownloadManager::getInstance().localAppWithIdentifier(item->identifier);
    if (m_shareApp)
        shareToFirstDevice(m_shareApp->identifier);
}

void InstalledAppBackups::shareToFirstDevice(const std::string& identifier)
{
    const auto device = std::find_if(m_netServiceArray.begin(), m_netServiceArray.end(),
        [&](const DeviceEntry& entry) { return entry.appIdentify == identifier; });
    if (device == m_netServiceArray.end())
        return;
    // The name is copied before erase, which invalidates the iterator.
    const std::string serviceName = device->servieceName;
    m_netServiceArray.erase(device);
    sendIpa(serviceName);
}

void InstalledAppBackups::archiverOtherApp(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    // While the backup thread has not yet posted its end, m_isArchiving still holds and startNext
    // does nothing; backupEnded then starts the next entry.
    releaseRunningPlace(item);
    startNext();
}

void InstalledAppBackups::sendIpa(const std::string&)
{
    if (m_shareApp)
        ns::postNotice(notice::kShareStart, m_shareApp);
}
