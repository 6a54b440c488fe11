/*
 * Keeps the my-videos screen's lists in step with the download engine's and installer's notices,
 * and carries the clear-all and update-all commands. Notice handlers do no screen work themselves.
 * Each posts a member to the main run loop through performOnMain, which holds the side weakly.
 * Those members reach the screen through a weak DownloadPaneChooser, so a destroyed side or screen
 * turns each step into nothing. Clearing takes two steps: deleteAllIpa shows an alert remembered
 * weakly, and clickedButtonAtIndex acts only for that alert.
 */
#include "downloads/ui/DownloadManagerEngineSide.h"

#include "downloads/DownloadManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/screens/ReinstallHandOver.h"
#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <optional>
#include <string>

namespace {

// An alert with no delegate, so its buttons only dismiss it; a nullopt cancel leaves only the
// confirm button.
void showNotice(const std::string& title, const std::string& message, const std::optional<std::string>& cancel)
{
    ns::alloc<ui::AlertView>()->initWithTitle(title, message, nullptr, cancel, { "确定" })->show();
}

} // namespace

ns::Ref<DownloadManagerEngineSide> DownloadManagerEngineSide::initWithScreen(const ns::Ref<DownloadPaneChooser>& screen)
{
    // Stored weakly before any observation starts, so every handler finds the screen set.
    m_screen = screen;
    const auto me = self<DownloadManagerEngineSide>();
    ns::observeNotification(me, notice::kWaitDownloadCountUpdate, &DownloadManagerEngineSide::freshLoadingTable);
    ns::observeNotification(me, notice::kAppFromWifiReceivedFinish, &DownloadManagerEngineSide::appFromWifiReceivedFinish);
    ns::observeNotification(me, notice::kAppReInstalledStart, &DownloadManagerEngineSide::appReInstalledStart);
    ns::observeNotification(me, notice::kAppInstalledFinished, &DownloadManagerEngineSide::installedSucceed);
    ns::observeNotification(me, notice::kAppInstalledError, &DownloadManagerEngineSide::installedError);
    return me;
}

void DownloadManagerEngineSide::performOnMain(void (DownloadManagerEngineSide::*member)())
{
    // If the side is gone when the main loop runs the closure, nothing happens.
    ns::RunLoop::main()->post([weak = ns::Weak<DownloadManagerEngineSide>(self<DownloadManagerEngineSide>()), member] {
        if (auto side = weak.lock())
            ((*side).*member)();
    });
}

void DownloadManagerEngineSide::reloadQueuePane()
{
    // A screen already gone turns the reload into nothing.
    if (const auto screen = m_screen.lock())
        screen->loadingTableReload();
}

void DownloadManagerEngineSide::reloadCachedPane()
{
    if (const auto screen = m_screen.lock())
        screen->loadedTableReload();
}

void DownloadManagerEngineSide::reloadBothPanes()
{
    reloadQueuePane();
    reloadCachedPane();
}

void DownloadManagerEngineSide::freshLoadingTable(const ns::Notification&)
{
    performOnMain(&DownloadManagerEngineSide::reloadQueuePane);
}

void DownloadManagerEngineSide::appFromWifiReceivedFinish(const ns::Notification&)
{
    performOnMain(&DownloadManagerEngineSide::showFinishedDownloads);
}

void DownloadManagerEngineSide::installedSucceed(const ns::Notification& notification)
{
    // A notice without its item object is ignored.
    if (ns::noticeObject(notice::kAppInstalledFinished, notification))
        performOnMain(&DownloadManagerEngineSide::reloadCachedPane);
}

void DownloadManagerEngineSide::installedError(const ns::Notification& notification)
{
    const auto item = ns::noticeObject(notice::kAppInstalledError, notification);
    if (!item)
        return;
    // The reload is only posted, but the info-update notice goes out at once, on whatever thread
    // called this.
    performOnMain(&DownloadManagerEngineSide::reloadCachedPane);
    ns::postNotice(notice::kDownloadingInfoUpdate, item);
}

void DownloadManagerEngineSide::appInstalledStart(const ns::Ref<ns::Object>&)
{
    showFinishedDownloads();
}

void DownloadManagerEngineSide::showFinishedDownloads()
{
    ns::checkMainThread();
    const auto screen = m_screen.lock();
    // The cached pane comes forward, animated, only when nothing is downloading. Both lists reload
    // on a later pass whether or not the pane changed.
    if (screen && DownloadManager::getInstance().downloadingItems().empty())
        screen->choosePane(kCachedVideosPane, true);
    performOnMain(&DownloadManagerEngineSide::reloadBothPanes);
}

void DownloadManagerEngineSide::appReInstalledStart(const ns::Notification& notification)
{
    ns::checkMainThread();
    const auto item = ns::noticeObject(notice::kAppReInstalledStart, notification);
    if (!item)
        return;
    // The engine tells the screen that its local list changed, and the lists reload then.
    if (DownloadManager::getInstance().takeLocalSameIDVersion(item)) {
        // The scroll happens only when the engine reports it took the item from its local list.
        if (const auto screen = m_screen.lock())
            screen->scrollCachedPaneToTop();
    }
    // The re-install starts even when the engine took nothing.
    ReinstallHandOver::startReinstall(item);
}

void DownloadManagerEngineSide::deleteAllIpa(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    // Any item being shared blocks clearing; that notice offers only dismissal.
    if (!DownloadManager::getInstance().sharingItems().empty()) {
        showNotice("正在分享的影片无法一键删除", "", std::string("取消"));
        return;
    }
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle("管理", "确定清空所有影片", self<DownloadManagerEngineSide>(),
        std::string("取消"), { "确定" });
    // Kept weakly, so clickedButtonAtIndex can tell this alert from any other it serves without
    // keeping it alive.
    m_clearAlert = alert;
    alert->show();
}

void DownloadManagerEngineSide::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // A null alert, another alert, or this one after its weak reference has lapsed is ignored.
    if (!alertView || alertView != m_clearAlert.lock())
        return;
    // Cleared before acting, so a second callback from the same alert does nothing; cancelling
    // clears it too.
    m_clearAlert.reset();
    // Index 1 is "确定". The engine tells the screen that its local list changed, and the lists reload then.
    if (buttonIndex == 1)
        DownloadManager::getInstance().deleteAllIPA();
}

void DownloadManagerEngineSide::updateAll(const ns::Ref<ns::Object>&)
{
    ns::checkMainThread();
    const ns::Dictionary lists = InstallationManager::getInstance().toUpdateAppsCDNAndWeb();
    const auto listOf = [&lists](const char* key) {
        const auto found = lists.find(key);
        // A missing key gives an empty list.
        return found == lists.end() ? ns::Array {} : found->second.asArray();
    };
    const ns::Array cdn = listOf(InstallationManager::kArrayCDNKey);
    const ns::Array web = listOf(InstallationManager::kArrayWebKey);
    // One CDN update posts a single start-download notice with that item; two or more post the
    // whole array under the update-all name; none posts nothing.
    if (cdn.size() == 1)
        ns::postNotice(notice::kStartDownload, cdn.front().asObject<AppUpdateInfo>());
    else if (cdn.size() > 1)
        ns::NotificationCenter::defaultCenter().postNotificationName(notice::kUpdateAllStartDownload, ns::Value(cdn));
    // Example: a web list of 3 items shows a notice whose message carries 3.
    if (!web.empty())
        showNotice("", ns::format("有%ld款应用不支持一键更新，请单独更新", static_cast<long>(web.size())), std::nullopt);
}
