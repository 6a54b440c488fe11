/*
 * Keeps the phone's installed-app and update lists and queues the install steps. init builds a
 * one-at-a-time install queue, a monitor thread, and the shared lists with their folder-size and
 * scan helpers; then, on that thread, it loads InstalledInfoTable, subscribes to the install and
 * download notices and runs the first scan. The list accessors only delegate to m_lists, while the
 * notice handlers edit the lists, write installed rows and post the count and list notices.
 * shutdown, run for a reset, removes the observers, cancels or speeds up the queued steps, waits
 * for them and for the folder passes, and joins the monitor thread.
 */
#include "downloads/InstallationManager.h"

#include "downloads/InstallListNotices.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstalledAppScan.h"
#include "downloads/InstalledFolderSizes.h"
#include "downloads/InstalledInfoTable.h"
#include "downloads/InstallingItems.h"
#include "foundation/NoticeName.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/OperationQueue.h"
#include "foundation/ProcessEnd.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <utility>

InstallationManager& InstallationManager::getInstance()
{
    // shutdown is handed to the shared instance as its tear-down for a reset.
    return ns::SharedInstance<InstallationManager>::get(&InstallationManager::shutdown);
}

ns::Ref<InstallationManager> InstallationManager::init()
{
    auto me = self<InstallationManager>();
    m_installTaskQueue = ns::alloc<ns::OperationQueue>();
    // One step at a time, so the checks of two items never overlap.
    m_installTaskQueue->setMaxConcurrentOperationCount(1);
    m_moniterThread = ns::alloc<ns::Thread>()->init();
    m_moniterThread->setName("InstallationManager");
    m_lists = ns::alloc<InstalledAppLists>();
    m_folderSizes = ns::alloc<InstalledFolderSizes>()->initWithLists(m_lists);
    m_scan = ns::alloc<InstalledAppScan>()->initWithLists(m_lists, m_folderSizes, m_moniterThread);
    // Started only once every collaborator is built, so initInstallation finds them all.
    m_moniterThread->start();
    // Queued without waiting, so init returns before the table is loaded.
    ns::performOn(m_moniterThread, ns::weakTask(me, [](InstallationManager& manager) { manager.initInstallation(); }),
        ns::Wait::No);
    return me;
}

void InstallationManager::initInstallation()
{
    // The lists are filled before the observers are added, so no handler runs against lists that
    // are still to be loaded.
    m_lists->reset(InstalledInfoTable::load());

    const auto me = self<InstallationManager>();
    ns::observeNotification(me, notice::kAppInstalledStart, &InstallationManager::newAppInstallStart);
    ns::observeNotification(me, notice::kAppInstalledFinished, &InstallationManager::AppInstalledSucceed);
    ns::observeNotification(me, notice::kAppInstalledError, &InstallationManager::AppInstalledFailed);
    ns::observeNotification(me, notice::kStartDownload, &InstallationManager::appFileStartDownload);
    ns::observeNotification(me, notice::kUpdateAllStartDownload, &InstallationManager::allUpdateStartDownload);
    ns::observeNotification(me, notice::kStartScannAppVersion, &InstallationManager::startScannAppVersion);

    // Called directly, since this already runs on the monitor thread.
    m_scan->onStartScannAppVersion();
}

void InstallationManager::newAppInstall(const ns::Ref<AppUpdateInfo>& item)
{
    // Each call queues a new step, even for an item that already has one queued.
    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(item);
    m_installTaskQueue->addOperation(step);
}

int InstallationManager::checkAppStateWithBID(const std::string& identifier, const std::string& version)
{
    // The trimmed identifier is used for both lookups; the version is passed as given.
    const std::string trimmed = ns::trim(identifier);
    const InstalledAppLists::InstalledVersion installed = m_lists->installedVersion(trimmed);
    // The state starts as unknown when the list is not known yet, else as not installed; a known
    // version then chooses update available (when compareVersions answers 1) or installed, and a
    // download in progress overrides all of these.
    int state = installed.listUnknown ? AppStateUnknown : AppStateNotInstalled;
    if (installed.cmpVersion)
        state = compareVersions(version, *installed.cmpVersion) == 1 ? AppStateUpdateAvailable : AppStateInstalled;
    if (InstallingItems::engine().checkDownloadingState(trimmed))
        state = AppStateDownloading;
    return state;
}

void InstallationManager::addApp2UpdateArray(const ns::Ref<AppUpdateInfo>& item)
{
    // The count notice goes out only when the lists took the item.
    if (item && m_lists->addUpdateIfNewerThanInstalled(item))
        ns::postNotice(notice::kAppUpdateCountChange);
}

void InstallationManager::addUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item)
{
    if (!item)
        return;
    m_lists->addUpdate(item);
    // Posted for every non-null item, whether or not the list changed.
    ns::postNotice(notice::kAppUpdateCountChange);
}

void InstallationManager::removeUpdateAppsObject(const ns::Ref<AppUpdateInfo>& item)
{
    // Unlike adding, removing posts no count notice.
    m_lists->removeUpdate(item);
}

void InstallationManager::removeAllUpdateAppsObjects()
{
    m_lists->removeAllUpdates();
}

ns::Ref<AppUpdateInfo> InstallationManager::updateAppsObjectAtIndex(std::size_t index) const
{
    return m_lists->updateAt(index);
}

std::int64_t InstallationManager::updateAppsCount() const
{
    return static_cast<std::int64_t>(m_lists->updateCount());
}

ns::Dictionary InstallationManager::toUpdateAppsCDNAndWeb() const
{
    ns::Array cdn;
    ns::Array web;
    for (const auto& entry : m_lists->toUpdateApps())
        (entry->isCDN && !entry->downloadUrl.empty() ? cdn : web).push_back(ns::Value(entry));
    return ns::Dictionary { { kArrayCDNKey, std::move(cdn) }, { kArrayWebKey, std::move(web) } };
}

void InstallationManager::uninstallApp(const ns::Ref<AppUpdateInfo>& item)
{
    // Ignores a null item and lists that have not been made.
    if (!item || !m_lists)
        return;
    m_lists->removeUninstalled(item);
    ns::postNotice(notice::kDownloadingInfoUpdate, item);
}

std::string InstallationManager::folderSizeOf(const AppUpdateInfo& item) const
{
    // Empty text when the lists have not been made.
    return m_lists ? m_lists->folderSizeOf(item) : std::string();
}

InstallationManager::AppDictionary InstallationManager::installApps() const
{
    return m_lists->installApps();
}

InstallationManager::AppList InstallationManager::toUpdateApps() const
{
    return m_lists->toUpdateApps();
}

InstallationManager::AppDictionary InstallationManager::installedApps() const
{
    return m_lists->installedApps();
}

InstallationManager::AppList InstallationManager::installedArray() const
{
    return m_lists->installedArray();
}

bool InstallationManager::updateFinished() const
{
    return m_lists->updateFinished();
}

bool InstallationManager::isFistRun() const
{
    return m_lists->isFistRun();
}

void InstallationManager::newAppInstallStart(const ns::Notification& notification)
{
    // An object that is not an item queues nothing.
    if (const auto item = ns::noticeObject(notice::kAppInstalledStart, notification))
        newAppInstall(item);
}

void InstallationManager::startScannAppVersion(const ns::Notification&)
{
    // Waits for the scan on the monitor thread, so the posting thread is held until the scan ends;
    // the scan is captured by value, so the block does not need the manager.
    ns::performOn(m_moniterThread, [scan = m_scan] { scan->onStartScannAppVersion(); }, ns::Wait::Yes);
}

void InstallationManager::appFileStartDownload(const ns::Notification& notification)
{
    const auto item = ns::noticeObject(notice::kStartDownload, notification);
    // Only the first update entry that is not older than the started item is removed, and the
    // notice follows only when one was removed.
    if (item && m_lists->removeFirstUpdateNotOlderThan(*item))
        ns::postNotice(notice::kAppUpdateCountChange);
}

void InstallationManager::allUpdateStartDownload(const ns::Notification& notification)
{
    // An object that is not an array is ignored, and array elements that are not items are
    // skipped.
    if (!notification.object().isArray())
        return;
    AppList started;
    for (const ns::Value& element : notification.object().asArray()) {
        if (const auto item = element.asObject<AppUpdateInfo>())
            started.push_back(item);
    }
    m_lists->removeUpdates(started);
    // The count notice goes out even when no element matched.
    ns::postNotice(notice::kAppUpdateCountChange);
}

// An installer reports the item installed: the step still queued for its address is cancelled; the item is
// written into "InstalledInfo" (the row updated when the application was known, else inserted) and recorded
// in the lists; the lists are announced. An object that is not an item only asks for the lock-screen
// decision; an item without a bundle identifier is ignored.
void InstallationManager::AppInstalledSucceed(const ns::Notification& notification)
{
    const auto item = ns::noticeObject(notice::kAppInstalledFinished, notification);
    if (!item) {
        ns::postNotice(notice::kDecideLockScreen);
        return;
    }
    if (item->identifier.empty())
        return;
    // Only the first step whose item has the same download address is cancelled.
    for (const auto& operation : m_installTaskQueue->operations()) {
        const auto step = std::dynamic_pointer_cast<InstallOperation>(operation);
        const auto stepItem = step ? step->appInfo() : nullptr;
        if (stepItem && stepItem->downloadUrl == item->downloadUrl) {
            step->cancel();
            break;
        }
    }

    // recordInstallation answers whether the application was known, the row to write and whether
    // an update entry was dropped.
    const InstalledAppLists::RecordedInstallation recorded = m_lists->recordInstallation(item);
    if (recorded.wasKnown)
        InstalledInfoTable::update(recorded.row);
    else
        InstalledInfoTable::insert(recorded.row);

    // 1: the number for an installation.
    postInstalledListFinished(1);
    ns::postNotice(notice::kDownloadingInfoUpdate, item);
    if (recorded.removedUpdate)
        ns::postNotice(notice::kAppUpdateCountChange);
    // Asked for last, once the lists and the table are written.
    ns::postNotice(notice::kDecideLockScreen);
}

void InstallationManager::AppInstalledFailed(const ns::Notification&)
{
    // Handled on the monitor thread without waiting, so the poster is not held; the notice's
    // contents are not used.
    ns::performOn(m_moniterThread,
        ns::weakTask(self<InstallationManager>(), [](InstallationManager& manager) { manager.onAppInstalledFailed(); }),
        ns::Wait::No);
}

void InstallationManager::onAppInstalledFailed()
{
    ns::postNotice(notice::kDecideLockScreen);
}

ns::Ref<InstallationManager> InstallationManager::existingInstance()
{
    return ns::SharedInstance<InstallationManager>::existing();
}

void InstallationManager::shutdown()
{
    ns::checkMainThread();
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    // The scan stops before the steps and the folder passes are waited for.
    m_scan->shutdown();
    // Steps whose transfer still runs finish without running (at the process's end their rows stay as they
    // are, and the next start's load gives an item whose file is whole its step again). The running step breaks
    // off its wait and ends; but at the process's end it checks at once instead, and so does every step whose
    // transfer has ended (the item shows as being processed): each is short, and it stores its item's end. The
    // folder pass is waited for, so that no collaborator is released on one of its own queues' threads.
    const bool processEnding = ns::isProcessEnding();
    for (const auto& operation : m_installTaskQueue->operations()) {
        const auto step = std::dynamic_pointer_cast<InstallOperation>(operation);
        // A step whose wait has not begun yet still sees checkNow, since the flag is kept.
        if (processEnding && step && (step->isExecuting() || step->isReady())) {
            step->checkNow();
            continue;
        }
        operation->cancel();
        if (step)
            step->stopWaiting();
    }
    // Includes the steps sped up by checkNow, so their items' ends are stored before the thread
    // goes.
    m_installTaskQueue->waitUntilAllOperationsAreFinished();
    m_folderSizes->waitUntilAllPassesAreFinished();
    // Moved out, so m_moniterThread is null from here on.
    ns::Ref<ns::Thread> thread = std::move(m_moniterThread);
    // Cancelled before its last reference goes, since that release joins the thread.
    thread->cancel();
    // The last reference: destroying the thread object joins the thread.
    thread.reset();
}

