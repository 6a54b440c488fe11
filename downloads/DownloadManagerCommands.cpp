// The download engine's commands: the bus handlers, which carry each command to the scheduler thread, the
// network change, the share marks, and start, pause and resume themselves.

#include "downloads/DownloadManager.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/DeviceMoniter.h"
#include "downloads/DownloadManagerState.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "sdk/StatusBarOverlay.h"
#include "store/RLinkRequestHandler.h"

#include <algorithm>

namespace {

// Deletes by the (AppID, Version) pair, which names one item.
constexpr const char* kDeleteStaleRowSQL = "delete from DownloadInfo where AppID=? and Version=?";
// Status-bar text, shown for kAlreadyCachedMessageSeconds seconds.
constexpr const char* kAlreadyCachedMessage = "该视频已缓存";
constexpr double kAlreadyCachedMessageSeconds = 2;

ns::Ref<AppUpdateInfo> itemOf(const ns::Notification& notification)
{
    // Null when the notice's object is not an AppUpdateInfo; callers drop such notices.
    return notification.object().asObject<AppUpdateInfo>();
}

// Matches by appId only; the version is not consulted.
bool holdsId(const DownloadManager::ItemList& list, std::uint64_t appId)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item->appId == appId; });
}

} // namespace

void DownloadManager::performCommand(std::function<void()> command)
{
    // Runs the command on the monitor thread when there is one, and otherwise posts it to the main
    // run loop. Neither path waits, so the bus handler returns before the command runs.
    if (const auto thread = moniterThread())
        ns::performOn(thread, std::move(command), ns::Wait::No);
    else
        ns::RunLoop::main()->post(std::move(command));
}

void DownloadManager::carryItemCommand(const ns::Notification& notification, ItemCommand command)
{
    auto item = itemOf(notification);
    // Null and frozen items are dropped here, before the hop to another thread.
    if (!item || item->state() == DownloadItemStateFrozen)
        return;
    // The held self reference keeps the engine alive until the command runs.
    auto self = this->self<DownloadManager>();
    performCommand([self, item, command] { ((*self).*command)(item); });
}

void DownloadManager::appFileStartDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFileStartDownload);
}

void DownloadManager::appFilePauseDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFilePauseDownload);
}

void DownloadManager::appFileResumeDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadManager::onAppFileResumeDownload);
}

void DownloadManager::updateAllStartDownload(const ns::Notification& notification)
{
    if (!notification.object().isArray())
        return;
    auto self = this->self<DownloadManager>();
    for (const ns::Value& value : notification.object().asArray()) {
        auto item = value.asObject<AppUpdateInfo>();
        if (!item)
            continue;
        // Example: for [A, null, B(frozen), C], only A starts. The null entry is skipped, and C is
        // never reached.
        if (item->state() == DownloadItemStateFrozen)
            break; // the batch ends at a frozen item
        performCommand([self, item] { self->onAppFileStartDownload(item); });
    }
}

void DownloadManager::appFileStartShare(const ns::Notification& notification)
{
    if (auto item = itemOf(notification)) {
        // There is no duplicate check, so marking an item twice adds two entries.
        std::lock_guard guard(m_lock);
        m_shareingArray.push_back(item);
    }
}

void DownloadManager::appFileEndShare(const ns::Notification& notification)
{
    std::lock_guard guard(m_lock);
    ns::Ref<AppUpdateInfo> found;
    // An item is matched by appId and a text by appName; any other object removes nothing.
    if (auto item = itemOf(notification)) {
        for (const auto& shared : m_shareingArray) {
            if (shared->appId == item->appId) {
                found = shared;
                break;
            }
        }
    } else if (notification.object().isText()) {
        for (const auto& shared : m_shareingArray) {
            if (shared->appName == notification.object().asText()) {
                found = shared;
                break;
            }
        }
    }
    if (found)
        std::erase(m_shareingArray, found); // every entry of that item
}

void DownloadManager::onNetworkStateNotify(const ns::Notification& notification)
{
    // Going offline only records the state; running transfers are left alone.
    if (!DeviceMoniter::getInstance().getNetworkState()) {
        m_state->lastNetwork = false;
        return;
    }
    // Only the change from offline to online resets the items; repeated online notices do nothing.
    if (m_state->lastNetwork)
        return;
    m_state->lastNetwork = true;
    std::vector<ns::Ref<AppUpdateInfo>> starts;
    {
        std::lock_guard guard(m_lock);
        for (const auto& item : m_downloadingArray) {
            Attempts& attempts = attemptsFor(item);
            attempts.failures = 0; // failures while offline do not count against the item
            attempts.retryNotBefore = 0;
            // Paused items and items already transferring are skipped. The rest are gathered under
            // the lock and started after it is released.
            if (item->state() != DownloadItemStatePaused && !attempts.transferring)
                scheduleTransfer(item, starts);
        }
    }
    startTransfers(starts);
}

// The commands.

void DownloadManager::onAppFileStartDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        // A start for an id that is already queued or installing is ignored silently, with no
        // notice.
        if (holdsId(m_downloadingArray, item->appId) || holdsId(m_installingArray, item->appId))
            return;
        if (holdsId(m_localAppIpaArray, item->appId)) {
            ns::logFormat("DownloadManager: item %@ is cached already", item->appId);
            // The status-bar message is posted on the main thread.
            ns::RunLoop::main()->post([] {
                sdk::StatusBarOverlay::sharedInstance().postErrorMessage(kAlreadyCachedMessage, kAlreadyCachedMessageSeconds);
            });
            return;
        }
        item->isInvalidUrl = false;
        item->isDownloadFailed = false;
        // A fresh start downloads from byte 0 with cleared failure marks and attempts.
        item->setDownloadSize(0);
        resetAttempts(item);
        // A row of the same item left by an earlier start that never got going (it was not loaded) goes
        // first, so that (AppID, Version) stays one row.
        SQLiteHelper::getInstance().asynExecuteUpdate(
            kDeleteStaleRowSQL, ns::Array { ns::Value(static_cast<std::int64_t>(item->appId)), ns::Value(item->version) });
        item->updateState(DownloadItemStateRecorded);
        item->updateState(DownloadItemStateWaiting);
        // The item is only appended as waiting; a later tick promotes it to a transfer.
        m_downloadingArray.push_back(item);
    }
    announceListsChanged();
    postDownloadNotice(kInfoUpdateNotification, ns::Value(item));
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
    // Only reference links beginning with "http" are pinged, on the main thread. The custom
    // User-Agent is sent only when httpAgent is longer than one character.
    if (item->refrenceLink.starts_with("http")) {
        ns::RunLoop::main()->post([item] {
            auto ping = ns::alloc<RLinkRequestHandler>()->initWithURL(item->refrenceLink);
            if (!ping)
                return;
            if (item->httpAgent.size() > 1)
                ping->addRequestHeader("User-Agent", item->httpAgent);
            ping->startContentRequest();
        });
    }
}

void DownloadManager::onAppFilePauseDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        // The state changes under the lock at once, but the task is stopped later on the main
        // thread. When no task exists yet, there is nothing to stop.
        item->updateState(DownloadItemStatePaused);
    }
    auto self = this->self<DownloadManager>();
    ns::RunLoop::main()->post([self, item] {
        if (auto task = self->taskForItem(item))
            self->stopTask(task, true);
    });
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
}

void DownloadManager::onAppFileResumeDownload(const ns::Ref<AppUpdateInfo>& item)
{
    {
        std::lock_guard guard(m_lock);
        // Resuming clears the failure marks, the retry delay and the redirect count, so a tick
        // treats the item as a fresh candidate.
        item->isDownloadFailed = false;
        item->isInvalidUrl = false;
        Attempts& attempts = attemptsFor(item);
        attempts.failures = 0;
        attempts.retryNotBefore = 0;
        attempts.redirects = 0;
        // An item whose transfer runs keeps it; any other waits for the next tick. A paused item waits even
        // while its transfer is still marked as running: the main thread has yet to stop it for the pause.
        if (item->state() == DownloadItemStatePaused || !attempts.transferring)
            item->updateState(DownloadItemStateWaiting);
    }
    postDownloadNotice(kWaitCountNotification);
    postDownloadNotice(kLockScreenNotification);
}
