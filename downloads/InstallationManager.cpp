#include "downloads/InstallationManager.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallNotifications.h"
#include "downloads/InstallOperation.h"
#include "foundation/NotificationCenter.h"
#include "foundation/OperationQueue.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/UpdateInfoRequestHandler.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kSelectInstalledSQL = "select AppID,AppName,Version,CmpVersion,Indentifier,UpdateDate from InstalledInfo";
constexpr const char* kUpdateInstalledSQL
    = "update InstalledInfo set AppName = ?,Version = ?,CmpVersion = ?,UpdateDate = ? where Indentifier = ?";
constexpr const char* kInsertInstalledSQL
    = "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion,UpdateDate) values(?,?,?,?,?,?)";

} // namespace

InstallationManager& InstallationManager::getInstance()
{
    return ns::SharedInstance<InstallationManager>::get(&InstallationManager::shutdown);
}

ns::Ref<InstallationManager> InstallationManager::init()
{
    auto me = self<InstallationManager>();
    m_installTaskQueue = ns::alloc<ns::OperationQueue>();
    m_installTaskQueue->setMaxConcurrentOperationCount(1);
    m_folderSizeQueue = ns::alloc<ns::OperationQueue>();
    m_folderSizeQueue->setMaxConcurrentOperationCount(1);
    m_moniterThread = ns::alloc<ns::Thread>()->init();
    m_moniterThread->setName("InstallationManager");
    m_moniterThread->start();
    ns::performOn(m_moniterThread, ns::weakTask(me, [](InstallationManager& manager) { manager.initInstallation(); }),
        ns::Wait::No);
    return me;
}

void InstallationManager::initInstallation()
{
    AppDictionary stored;
    if (const ns::Ref<DBResultSet> rows = SQLiteHelper::getInstance().syncExecuteQuery(kSelectInstalledSQL)) {
        while (rows->next()) {
            auto item = ns::alloc<AppUpdateInfo>()->init();
            item->appId = static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID"));
            item->appName = rows->stringForColumn("AppName");
            item->version = rows->stringForColumn("Version");
            item->cmpVersion = rows->stringForColumn("CmpVersion");
            item->identifier = rows->stringForColumn("Indentifier");
            item->updateDate = rows->stringForColumn("UpdateDate");
            stored[item->identifier] = item;
        }
        rows->close();
    }
    {
        std::lock_guard guard(m_lock);
        m_isFistRun = true;
        m_updateFinished = false;
        m_installApps = std::move(stored);
        m_toUpdateApps.clear();
        m_installedApps.clear();
        m_installedArray.clear();
    }

    const auto me = self<InstallationManager>();
    auto& center = ns::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, void (InstallationManager::*handler)(const ns::Notification&)) {
        center.addObserver(
            me,
            [weak = ns::Weak<InstallationManager>(me), handler](const ns::Notification& notification) {
                if (const auto manager = weak.lock())
                    ((*manager).*handler)(notification);
            },
            name);
    };
    observe(install_notice::kAppInstalledStart, &InstallationManager::newAppInstallStart);
    observe(install_notice::kAppInstalledFinished, &InstallationManager::AppInstalledSucceed);
    observe(install_notice::kAppInstalledError, &InstallationManager::AppInstalledFailed);
    observe(DownloadManager::kStartDownloadNotification, &InstallationManager::appFileStartDownload);
    observe(DownloadManager::kUpdateAllNotification, &InstallationManager::allUpdateStartDownload);
    observe(install_notice::kStartScannAppVersion, &InstallationManager::startScannAppVersion);

    onStartScannAppVersion();
}

void InstallationManager::newAppInstall(const ns::Ref<AppUpdateInfo>& item)
{
    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(item);
    m_installTaskQueue->addOperation(step);
}

void InstallationManager::newAppInstallStart(const ns::Notification& notification)
{
    if (const auto item = notification.object().asObject<AppUpdateInfo>())
        newAppInstall(item);
}

void InstallationManager::startScannAppVersion(const ns::Notification&)
{
    ns::performOn(m_moniterThread, [me = self<InstallationManager>()] { me->onStartScannAppVersion(); }, ns::Wait::Yes);
}

// An installer reports the item installed: the step still queued for its address is cancelled; the item is
// written into "InstalledInfo" (the row updated when the application was known, else inserted), becomes the
// installed application of its identifier and enters the installed list (replacing the entry of the same
// identifier), which is sorted again; the lists are announced. An item of category 5006 or 5007 also leaves
// the update list. An object that is not an item only asks for the lock-screen decision; an item without a
// bundle identifier is ignored.
void InstallationManager::AppInstalledSucceed(const ns::Notification& notification)
{
    auto& center = ns::NotificationCenter::defaultCenter();
    const auto item = notification.object().asObject<AppUpdateInfo>();
    if (!item) {
        center.postNotificationName(DownloadManager::kLockScreenNotification);
        return;
    }
    if (item->identifier.empty())
        return;
    for (const auto& operation : m_installTaskQueue->operations()) {
        const auto step = std::dynamic_pointer_cast<InstallOperation>(operation);
        const auto stepItem = step ? step->appInfo() : nullptr;
        if (stepItem && stepItem->downloadUrl == item->downloadUrl) {
            step->cancel();
            break;
        }
    }

    bool known = false;
    bool removedUpdate = false;
    ns::Array row;
    {
        std::lock_guard guard(m_lock);
        if (item->cmpVersion.empty())
            item->cmpVersion = item->version;
        item->folderSize = item->appSize();
        known = m_installApps.contains(item->identifier);
        const auto same = std::find_if(m_installedArray.begin(), m_installedArray.end(),
            [&](const ns::Ref<AppUpdateInfo>& entry) { return entry->identifier == item->identifier; });
        if (known && same != m_installedArray.end())
            *same = item;
        else
            m_installedArray.push_back(item);
        m_installApps[item->identifier] = item;
        sortInstalledBySizeLocked();
        if (item->categoryID == TracCategoryUnlisted1 || item->categoryID == TracCategoryUnlisted2)
            removedUpdate = removeFirstUpdateNotOlderThanLocked(*item);
        row = known ? ns::Array { item->appName, item->version, item->cmpVersion, item->updateDate, item->identifier }
                    : ns::Array { item->identifier, static_cast<std::int64_t>(item->appId), item->appName, item->version, item->cmpVersion,
                          item->updateDate };
    }
    if (known)
        (void)SQLiteHelper::getInstance().syncExecuteUpdate(kUpdateInstalledSQL, row);
    else
        SQLiteHelper::getInstance().asynExecuteUpdate(kInsertInstalledSQL, row);

    postToMainThread(1);
    center.postNotificationName(DownloadManager::kInfoUpdateNotification, ns::Value(item));
    if (removedUpdate)
        postUpdateCountChange();
    center.postNotificationName(DownloadManager::kLockScreenNotification);
}

void InstallationManager::AppInstalledFailed(const ns::Notification&)
{
    ns::performOn(m_moniterThread,
        ns::weakTask(self<InstallationManager>(), [](InstallationManager& manager) { manager.onAppInstalledFailed(); }),
        ns::Wait::No);
}

void InstallationManager::onAppInstalledFailed()
{
    ns::NotificationCenter::defaultCenter().postNotificationName(DownloadManager::kLockScreenNotification);
}

void InstallationManager::post2MainThread(ns::Value object)
{
    ns::performOnMainThread(
        [object = std::move(object)] {
            ns::NotificationCenter::defaultCenter().postNotificationName(install_notice::kUpdateAppListFinished, object);
        },
        ns::Wait::No);
}

void InstallationManager::postToMainThread(ns::Value object)
{
    ns::performOnMainThread(
        [object = std::move(object)] {
            ns::NotificationCenter::defaultCenter().postNotificationName(install_notice::kInstalledAppListFinished, object);
        },
        ns::Wait::No);
}

void InstallationManager::postUpdateCountChange()
{
    ns::NotificationCenter::defaultCenter().postNotificationName(install_notice::kAppUpdateCountChange);
}

void InstallationManager::shutdown()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    ns::Ref<ItunesIDRequestHandler> idHandler;
    ns::Ref<UpdateInfoRequestHandler> updateHandler;
    {
        std::lock_guard guard(m_lock);
        idHandler = std::move(m_IDhandler);
        updateHandler = std::move(m_updateHandler);
    }
    detachRequest(idHandler, ItunesIDRequestHandler::kResultKey);
    detachRequest(updateHandler, UpdateInfoRequestHandler::kResultKey);
    // Steps not started finish without running; a waiting step breaks off its wait and ends. The folder pass
    // is waited for, so that the manager is never released on one of its own queues' threads.
    for (const auto& operation : m_installTaskQueue->operations()) {
        operation->cancel();
        if (const auto step = std::dynamic_pointer_cast<InstallOperation>(operation))
            step->stopWaiting();
    }
    m_installTaskQueue->waitUntilAllOperationsAreFinished();
    m_folderSizeQueue->waitUntilAllOperationsAreFinished();
    ns::Ref<ns::Thread> thread = std::move(m_moniterThread);
    thread->cancel();
    // The last reference: destroying the thread object joins the thread.
    thread.reset();
}
