/*
 * Loads the engine's items from the DownloadInfo table at start-up, and passes the public queries,
 * commands, delegate calls and queue ends to its collaborators. The constructor makes the list
 * store, the attempts and the announcer. init() must follow it to build the runner and the two
 * command objects, which share those same instances and reference the engine itself.
 * initDownloadFromDB files each row into the installing, queue or local list under the store's
 * lock. After releasing the lock it announces the change, hands whole transfers to installation
 * and starts the transfers. Queries go straight to the store, and list commands go through
 * DownloadListCommands.
 */
#include "downloads/DownloadManager.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "core/AppFilePathHelper.h"
#include "downloads/DownloadCommands.h"
#include "downloads/DownloadEngineAnnouncer.h"
#include "downloads/DownloadListCommands.h"
#include "downloads/InstallationManager.h"
#include "foundation/FileManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/TracCategory.h"

#include <set>
#include <utility>

namespace {

// Clamps at zero so the subtraction never wraps. For example, 50000 stored bytes resume from
// 29520, while 10000 stored bytes resume from 0.
std::uint64_t backedOff(std::uint64_t bytes)
{
    return bytes > DownloadManager::kResumeBackOffBytes ? bytes - DownloadManager::kResumeBackOffBytes : 0;
}

// Whether the item's file holds every byte of it already, as its stored count says: a transfer that ended
// whole and whose install step did not get to store the item's end (the process ended first).
bool holdsAllItsBytes(const AppUpdateInfo& item)
{
    // A total of 0 means the size is unknown, so no count can prove the item complete; such an
    // item takes the normal resume path.
    if (item.totalSize == 0 || item.downloadSize() != item.totalSize)
        return false;
    // The path may be absent. Both the file's existence and its exact size must match, so a
    // missing or short file falls back to the backed-off resume.
    const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(item.appId, item.version);
    ns::FileManager& files = ns::FileManager::defaultManager();
    return path && files.fileExistsAtPath(*path) && files.fileSizeAtPath(*path) == item.totalSize;
}

} // namespace

// These three collaborators are the instances that init() hands to the runner and the commands.
// Until init() runs, m_runner, m_commands and m_listCommands are null.
DownloadManager::DownloadManager()
    : m_lists(ns::alloc<DownloadListStore>())
    , m_attempts(ns::alloc<TransferAttempts>())
    , m_announcer(ns::alloc<DownloadEngineAnnouncer>())
{
}

DownloadManager::~DownloadManager() = default;

// The install step reaches the engine through InstallingItems; this returns the shared instance
// and creates it on first use.
InstallingItems& InstallingItems::engine()
{
    return DownloadManager::getInstance();
}

DownloadManager& DownloadManager::getInstance()
{
    // shutdown is registered as the tear-down that runs when the shared instance is reset.
    return ns::SharedInstance<DownloadManager>::get(&DownloadManager::shutdown);
}

ns::Ref<DownloadManager> DownloadManager::init()
{
    const auto me = self<DownloadManager>();
    // The runner is made first because both command objects take it. The commands receive the
    // engine only as a weak NetModule reference.
    m_runner = ns::alloc<DownloadTransferRunner>()->init(m_lists, m_attempts, m_announcer, me);
    m_commands = ns::alloc<DownloadCommands>()->init(m_lists, m_attempts, m_runner, m_announcer, ns::Weak<NetModule>(me));
    m_listCommands = ns::alloc<DownloadListCommands>()->init(m_lists, m_attempts, m_runner, m_announcer);
    return me;
}

void DownloadManager::shutdown()
{
    ns::checkMainThread();
    // The commands' bus observers are removed before the runner stops, so no bus notice reaches
    // them during or after the tear-down.
    ns::NotificationCenter::defaultCenter().removeObserver(m_commands.get());
    m_runner->shutdown();
}

// Start-up.

void DownloadManager::initDownloadFromDB()
{
    ns::checkMainThread();
    // Rows without an address are deleted before the read, so they never reach any list.
    DownloadInfoTable::removeUnaddressed();
    const ns::Ref<DBResultSet> rows = DownloadInfoTable::selectAll();
    // A null result set loads nothing, and the delegate is not told.
    if (!rows)
        return;
    ItemList starts;
    ItemList installs;
    // Only the first row of each (AppID, Version) pair in result order is filed; later duplicates
    // are skipped, but their rows are not deleted.
    std::set<std::pair<std::uint64_t, std::string>> seen;
    {
        // The store's own methods lock again inside this guard, which works because the lock is
        // recursive. Another thread copying a list waits until every row has been filed.
        std::lock_guard guard(m_lists->mutex());
        while (rows->next()) {
            auto item = ns::alloc<AppUpdateInfo>()->initWithDownloadInfoRow(*rows);
            if (!item || !seen.insert({ item->appId, item->version }).second)
                continue; // (AppID, Version) names one item
            if (item->categoryID == 0)
                item->categoryID = TracCategoryTopic;
            switch (item->state()) {
            case DownloadItemStateDownloading:
            case DownloadItemStateWaiting:
            case DownloadItemStatePaused:
                // Example: totalSize 1000, stored count 1000 and a 1000-byte file. The item goes
                // to the installing list in state 2 with no back-off and no queue entry.
                if (holdsAllItsBytes(*item)) {
                    // Nothing is left to download: the item goes on to its install step, as a transfer that
                    // ends whole does, with or without a network.
                    item->setState(DownloadItemStateDownloading);
                    m_lists->appendInstalling(item);
                    installs.push_back(item);
                    break;
                }
                item->setDownloadSize(backedOff(item->downloadSize()));
                m_lists->appendQueued(item);
                // Restarting in row order gives the queued items their turns in the queue list's
                // order.
                m_attempts->restart(item); // turns in the queue list's order
                if (item->state() == DownloadItemStateDownloading) {
                    // The transfer mark is set under the lock before any request exists, so
                    // isTransferring answers yes and a tick does not promote the item a second
                    // time. Waiting and paused items get no mark and wait for a tick or the user.
                    m_attempts->setTransferring(item, true);
                    starts.push_back(item);
                }
                break;
            case DownloadItemStateFrozen:
            case DownloadItemStateLocalPackage:
            case DownloadItemStateUnsupported:
            case DownloadItemStateUnverified:
                m_lists->appendLocal(item);
                break;
            default:
                // States not listed here, such as a recorded item, are neither loaded nor deleted.
                break; // not loaded; the row stays
            }
        }
    }
    // The result set is closed and the delegate told only after the lock is released; telling the
    // delegate is this caller's part, not the store's.
    rows->close();
    m_announcer->listsChanged();
    // Installs begin after the lists are announced and outside the lock.
    for (const auto& item : installs)
        InstallationManager::getInstance().newAppInstall(item);
    // The requests wait in the suspended queue until the first tick.
    m_runner->startTransfers(starts);
}

// The scheduler.

bool DownloadManager::checkNetModule(double seconds)
{
    // Checks that the tick arrives on the scheduler thread.
    DownloadCommands::checkSchedulerThread(*this);
    // Example: with lastTime 10.00, a tick at 10.04 answers no and leaves lastTime unchanged; a
    // tick at 10.06 answers yes and sets lastTime to 10.06. Because rejected ticks do not move
    // lastTime, a rapid stream still passes about every 0.05 s.
    if (seconds - lastTime <= 0.05)
        return false;
    lastTime = seconds;
    return true;
}

void DownloadManager::updateNetModule()
{
    // Promotion uses each item's turn and retry delay, as kept by TransferAttempts.
    m_commands->promoteWaitingItems();
}

// The lists.

DownloadManager::ItemList DownloadManager::downloadingItems() const
{
    return m_lists->downloadingItems();
}

DownloadManager::ItemList DownloadManager::installingItems() const
{
    return m_lists->installingItems();
}

DownloadManager::ItemList DownloadManager::localItems() const
{
    return m_lists->localItems();
}

DownloadManager::ItemList DownloadManager::sharingItems() const
{
    return m_lists->sharingItems();
}

bool DownloadManager::removeQueuedItem(const ns::Ref<AppUpdateInfo>& item)
{
    return m_listCommands->removeQueuedItem(item);
}

bool DownloadManager::removeLocalItem(const ns::Ref<AppUpdateInfo>& item)
{
    return m_listCommands->removeLocalItem(item);
}

ns::Ref<AppUpdateInfo> DownloadManager::takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    return m_listCommands->takeLocalSameIDVersion(item);
}

void DownloadManager::deleteDownloader(const ns::Ref<AppUpdateInfo>& item)
{
    m_listCommands->deleteDownloader(item);
}

void DownloadManager::deleteAllIPA()
{
    m_listCommands->deleteAllIPA();
}

bool DownloadManager::addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item)
{
    return m_listCommands->addApp2InstallingArray(item);
}

bool DownloadManager::addLocalPackage(const ns::Ref<AppUpdateInfo>& item)
{
    return m_listCommands->addLocalPackage(item);
}

bool DownloadManager::moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified)
{
    return m_listCommands->moveToLocalList(item, verified);
}

bool DownloadManager::isDownloadingAppExistDownloadingStatue()
{
    return m_lists->isDownloadingAppExistDownloadingStatue();
}

int DownloadManager::getDownloadingCount()
{
    return m_lists->getDownloadingCount();
}

int DownloadManager::getWaittingCount()
{
    return m_lists->getWaittingCount();
}

int DownloadManager::getPausingCount()
{
    return m_lists->getPausingCount();
}

bool DownloadManager::isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item)
{
    return m_lists->isInstallingAppExist(item);
}

bool DownloadManager::isLocalAppExist(const ns::Ref<AppUpdateInfo>& item)
{
    // Yes exactly when localAppSameIDVersion finds an item, so it follows the same matching rule.
    return m_lists->localAppSameIDVersion(item) != nullptr;
}

bool DownloadManager::isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item)
{
    return m_lists->isLocalAppExistInstalledStatue(item);
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item)
{
    return m_lists->localAppSameIDVersion(item);
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppWithIdentifier(const std::string& identifier)
{
    return m_lists->localAppWithIdentifier(identifier);
}

ns::Ref<AppUpdateInfo> DownloadManager::localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item)
{
    return m_lists->localAppWithIdentifierAndVersion(item);
}

bool DownloadManager::checkInDownloadQueue(std::uint64_t appId, const std::string& version)
{
    return m_lists->checkInDownloadQueue(appId, version);
}

bool DownloadManager::checkDownloadingState(const std::string& identifier)
{
    return m_lists->checkDownloadingState(identifier);
}

// The delegate and the transfers.

void DownloadManager::addDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate)
{
    m_announcer->addDelegate(delegate);
}

void DownloadManager::removeDelegate(DownloadManagerDelegate& delegate)
{
    m_announcer->removeDelegate(delegate);
}

std::vector<ns::Ref<DownloadTask>> DownloadManager::downloadTaskArray() const
{
    return m_runner->tasks();
}

bool DownloadManager::isTransferring(const ns::Ref<AppUpdateInfo>& item)
{
    // The transfer mark is guarded by the list lock, so this read takes the lock just as the
    // writers do.
    std::lock_guard guard(m_lists->mutex());
    return m_attempts->isTransferring(item);
}

void DownloadManager::requestDidFinish(const std::shared_ptr<http::Request>& request)
{
    // The queue's ends go to the runner, which owns the tasks and requests.
    m_runner->requestDidFinish(request);
}

void DownloadManager::requestDidFail(const std::shared_ptr<http::Request>& request)
{
    m_runner->requestDidFail(request);
}
