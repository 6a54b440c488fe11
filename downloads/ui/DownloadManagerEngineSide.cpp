// The my-videos screen's side of the download engine: the engine's and the install step's notices, a finished
// download, the queue's edit button, re-installs, clearing all cached videos and the update-all of installer
// items.

#include "downloads/ui/DownloadManagerController.h"

#include "downloads/InstallationManager.h"
#include "downloads/ui/DownloadedTableView.h"
#include "downloads/ui/DownloadingTableView.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/TracCategory.h"
#include "uikit/Button.h"

void DownloadManagerController::freshLoadingTable(const ns::Notification&)
{
    performOnMain(&DownloadManagerController::loadingTableReload);
}

void DownloadManagerController::reloadAllWhenEnterForeground()
{
    performOnMain(&DownloadManagerController::loadingTableReload);
    performOnMain(&DownloadManagerController::loadedTableReload);
}

void DownloadManagerController::toggleEdit(const ns::Ref<ns::Object>&)
{
    if (!m_downloadingTable)
        return;
    const bool editing = !m_downloadingTable->isEditing();
    m_downloadingTable->setEditing(editing, true);
    m_editButton->setTitle(std::string(editing ? "完 成" : "编 辑"), ui::ControlStates::Normal);
    performOnMain(&DownloadManagerController::loadingTableReload);
}

void DownloadManagerController::updateModal()
{
    appInstalledStart(nullptr);
}

void DownloadManagerController::appInstalledStart(const ns::Ref<ns::Object>&)
{
    auto& engine = DownloadManager::getInstance();
    const bool queueEmpty = isListEmpty(engine, &DownloadManager::downloadingArray);
    if (queueEmpty)
        choosePane(kCachedVideosPane, true);
    performOnMain(&DownloadManagerController::loadingTableReload);
    performOnMain(&DownloadManagerController::loadedTableReload);
}

void DownloadManagerController::appFromWifiReceivedFinish(const ns::Notification&)
{
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadManagerController>(self<DownloadManagerController>())] {
        if (auto screen = weak.lock())
            screen->appInstalledStart(nullptr);
    });
}

void DownloadManagerController::appReInstalledStart(const ns::Notification& notification)
{
    const auto item = notification.object().asObject<AppUpdateInfo>();
    if (!item)
        return;
    auto& engine = DownloadManager::getInstance();
    {
        std::lock_guard lock(engine.lock());
        if (const auto local = engine.localAppSameIDVersion(item)) {
            std::erase(engine.localAppIpaArray(), local);
            performOnMain(&DownloadManagerController::loadedTableReload);
            if (m_downloadedTable)
                m_downloadedTable->setContentOffset(ui::Point { 0, 0 }, false);
        }
    }
    auto thread = ns::alloc<ns::Thread>()->initWithBlock([item] { installIpaApp(item); });
    thread->setName("re-install");
    thread->start();
}

void DownloadManagerController::installIpaApp(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard lock(item->lock());
        item->categoryID = TracCategoryReinstall;
    }
    InstallationManager::getInstance().newAppInstall(item);
}

void DownloadManagerController::installedSucceed(const ns::Notification& notification)
{
    if (notification.object().asObject<AppUpdateInfo>())
        performOnMain(&DownloadManagerController::loadedTableReload);
}

void DownloadManagerController::installedError(const ns::Notification& notification)
{
    const auto item = notification.object().asObject<AppUpdateInfo>();
    if (!item)
        return;
    performOnMain(&DownloadManagerController::loadedTableReload);
    ns::NotificationCenter::defaultCenter().postNotificationName(DownloadManager::kInfoUpdateNotification, ns::Value(item));
}

void DownloadManagerController::showDownloaded()
{
    choosePane(kCachedVideosPane, false);
    loadedTableReload();
}

void DownloadManagerController::deleteAllIpa(const ns::Ref<ns::Object>&)
{
    auto& engine = DownloadManager::getInstance();
    const bool sharing = !isListEmpty(engine, &DownloadManager::shareingArray);
    if (sharing)
        showAlert(AlertKind::Notice, "正在分享的影片无法一键删除", "", std::string("取消"), { "确定" });
    else
        showAlert(AlertKind::ClearCached, "管理", "确定清空所有影片", std::string("取消"), { "确定" });
}

void DownloadManagerController::updateAll(const ns::Ref<ns::Object>&)
{
    const ns::Dictionary lists = InstallationManager::getInstance().toUpdateAppsCDNAndWeb();
    const auto listOf = [&lists](const char* key) {
        const auto found = lists.find(key);
        return found == lists.end() ? ns::Array {} : found->second.asArray();
    };
    const ns::Array cdn = listOf(InstallationManager::kArrayCDNKey);
    const ns::Array web = listOf(InstallationManager::kArrayWebKey);
    auto& center = ns::NotificationCenter::defaultCenter();
    if (cdn.size() == 1)
        center.postNotificationName(DownloadManager::kStartDownloadNotification, cdn.front());
    else if (cdn.size() > 1)
        center.postNotificationName(DownloadManager::kUpdateAllNotification, ns::Value(cdn));
    if (!web.empty())
        showAlert(AlertKind::Notice, "", ns::format("有%ld款应用不支持一键更新，请单独更新", static_cast<long>(web.size())), std::nullopt, { "确定" });
}
