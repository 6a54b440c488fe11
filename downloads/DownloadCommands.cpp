#include "downloads/DownloadCommands.h"

#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "core/DeviceMoniter.h"
#include "core/NetModule.h"
#include "downloads/DownloadEngineAnnouncer.h"
#include "downloads/DownloadListStore.h"
#include "downloads/DownloadTransferRunner.h"
#include "downloads/TransferAttempts.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "sdk/StatusBarOverlay.h"
#include "store/RLinkRequestHandler.h"

#include <utility>

namespace {

constexpr const char* kAlreadyCachedMessage = "该视频已缓存";
constexpr double kAlreadyCachedMessageSeconds = 2;

// Tells the user that a start was refused because the item is cached already. The start's other observers
// hand their word on it to the main loop while the start is posted there (the installer's "… 开始下载",
// which replaces whatever the status bar shows and drops what waits behind it), and this thread may decide
// before they do: the message is handed on from the main loop itself, so that it comes behind their word and
// is shown after it.
void tellAlreadyCached()
{
    ns::RunLoop::main()->post([] {
        ns::RunLoop::main()->post([] {
            sdk::StatusBarOverlay::sharedInstance().postErrorMessage(kAlreadyCachedMessage, kAlreadyCachedMessageSeconds);
        });
    });
}

// Fetches the item's reference link once, with its agent (one of more than a character). Main thread.
void pingReferenceLink(const ns::Ref<AppUpdateInfo>& item)
{
    auto ping = ns::alloc<RLinkRequestHandler>()->initWithURL(item->refrenceLink);
    if (!ping)
        return;
    if (item->httpAgent.size() > 1)
        ping->addRequestHeader("User-Agent", item->httpAgent);
    ping->startContentRequest();
}

} // namespace

ns::Ref<DownloadCommands> DownloadCommands::init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
    ns::Ref<DownloadTransferRunner> runner, ns::Ref<DownloadEngineAnnouncer> announcer, ns::Weak<NetModule> scheduled)
{
    m_lists = std::move(lists);
    m_attempts = std::move(attempts);
    m_runner = std::move(runner);
    m_announcer = std::move(announcer);
    m_scheduled = std::move(scheduled);
    m_lastNetwork = DeviceMoniter::getInstance().getNetworkState();

    const auto me = self<DownloadCommands>();
    ns::observeNotification(me, notice::kUpdateAllStartDownload, &DownloadCommands::updateAllStartDownload);
    ns::observeNotification(me, notice::kStartDownload, &DownloadCommands::appFileStartDownload);
    ns::observeNotification(me, notice::kResumeDownload, &DownloadCommands::appFileResumeDownload);
    ns::observeNotification(me, notice::kPauseDownload, &DownloadCommands::appFilePauseDownload);
    ns::observeNotification(me, notice::kNetworkStateNotify, &DownloadCommands::onNetworkStateNotify);
    ns::observeNotification(me, notice::kShareStart, &DownloadCommands::appFileStartShare);
    ns::observeNotification(me, notice::kShareEnd, &DownloadCommands::appFileEndShare);
    return me;
}

void DownloadCommands::checkSchedulerThread([[maybe_unused]] const NetModule& module, [[maybe_unused]] ns::CallSite where)
{
#ifndef NDEBUG
    const auto thread = module.moniterThread();
    if (thread && thread->runLoop()->isCurrent())
        return;
    ns::checkMainThread(where);
#endif
}

void DownloadCommands::checkCommandThread(ns::CallSite where) const
{
    if (const auto scheduled = m_scheduled.lock())
        checkSchedulerThread(*scheduled, where);
}

void DownloadCommands::performCommand(std::function<void()> command)
{
    const auto scheduled = m_scheduled.lock();
    if (const auto thread = scheduled ? scheduled->moniterThread() : nullptr)
        ns::performOn(thread, std::move(command), ns::Wait::No);
    else
        ns::RunLoop::main()->post(std::move(command));
}

void DownloadCommands::carryItemCommand(const ns::Notification& notification, ItemCommand command)
{
    // Start, pause and resume carry the same payload.
    auto item = notification.object().asObject<AppUpdateInfo>();
    if (!item || item->state() == DownloadItemStateFrozen)
        return;
    performCommand([me = self<DownloadCommands>(), item, command] { ((*me).*command)(item); });
}

void DownloadCommands::appFileStartDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadCommands::onAppFileStartDownload);
}

void DownloadCommands::appFilePauseDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadCommands::onAppFilePauseDownload);
}

void DownloadCommands::appFileResumeDownload(const ns::Notification& notification)
{
    carryItemCommand(notification, &DownloadCommands::onAppFileResumeDownload);
}

void DownloadCommands::updateAllStartDownload(const ns::Notification& notification)
{
    if (!notification.object().isArray())
        return;
    for (const ns::Value& value : notification.object().asArray()) {
        auto item = value.asObject<AppUpdateInfo>();
        if (!item)
            continue;
        if (item->state() == DownloadItemStateFrozen)
            break; // the batch ends at a frozen item
        performCommand([me = self<DownloadCommands>(), item] { me->onAppFileStartDownload(item); });
    }
}

void DownloadCommands::appFileStartShare(const ns::Notification& notification)
{
    if (auto item = ns::noticeObject(notice::kShareStart, notification))
        m_lists->addShareMark(item);
}

void DownloadCommands::appFileEndShare(const ns::Notification& notification)
{
    if (auto item = ns::noticeObject(notice::kShareEnd, notification))
        m_lists->removeShareMarksWithId(item->appId);
    else if (notification.object().isText())
        m_lists->removeShareMarksWithName(notification.object().asText());
}

void DownloadCommands::onNetworkStateNotify(const ns::Notification& notification)
{
    ns::checkMainThread();
    if (!DeviceMoniter::getInstance().getNetworkState()) {
        m_lastNetwork = false;
        return;
    }
    if (m_lastNetwork)
        return;
    m_lastNetwork = true;
    DownloadListStore::ItemList starts;
    {
        std::lock_guard guard(m_lists->mutex());
        for (const auto& item : m_lists->downloadingItems()) {
            m_attempts->forgiveFailures(item); // failures while offline do not count against the item
            if (item->state() != DownloadItemStatePaused && !m_attempts->isTransferring(item))
                scheduleTransfer(item, starts);
        }
    }
    m_runner->startTransfers(starts);
}

void DownloadCommands::promoteWaitingItems()
{
    checkCommandThread();
    DownloadListStore::ItemList starts;
    {
        std::lock_guard guard(m_lists->mutex());
        const auto queued = m_lists->downloadingItems();
        for (const auto& item : m_attempts->dueInTurnOrder(queued, ns::Clock::monotonicNow())) {
            if (m_lists->getDownloadingCount() >= DownloadTransferRunner::kConcurrentTransfers)
                break;
            scheduleTransfer(item, starts);
        }
        // Forget the bookkeeping of items that left the queue list.
        m_attempts->forgetAllExcept(queued);
    }
    for (std::size_t i = 0; i < starts.size(); ++i)
        DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    ns::RunLoop::main()->post([runner = m_runner, starts = std::move(starts)] { runner->startTransfersAndRelease(starts); });
}

void DownloadCommands::scheduleTransfer(const ns::Ref<AppUpdateInfo>& item, DownloadListStore::ItemList& starts)
{
    m_attempts->setTransferring(item, true);
    item->updateState(DownloadItemStateDownloading);
    starts.push_back(item);
}

void DownloadCommands::onAppFileStartDownload(const ns::Ref<AppUpdateInfo>& item)
{
    checkCommandThread();
    {
        std::lock_guard guard(m_lists->mutex());
        if (m_lists->holdsQueuedOrInstallingId(item->appId))
            return;
        // Another version of a cached item (an app's update beside its backup) downloads.
        if (m_lists->localAppSameIDVersion(item)) {
            ns::logFormat("DownloadManager: item %@ version %@ is cached already", item->appId, item->cmpVersion);
            tellAlreadyCached();
            return;
        }
        item->isInvalidUrl = false;
        item->isDownloadFailed = false;
        item->setDownloadSize(0);
        m_attempts->restart(item);
        // A row of the same item left by an earlier start that never got going (it was not loaded) goes
        // first, so that (AppID, Version) stays one row.
        DownloadInfoTable::remove(item->appId, item->version);
        item->updateState(DownloadItemStateRecorded);
        item->updateState(DownloadItemStateWaiting);
        m_lists->appendQueued(item);
    }
    m_announcer->listsChanged();
    DownloadEngineAnnouncer::post(notice::kDownloadingInfoUpdate, item);
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
    if (item->refrenceLink.starts_with("http"))
        ns::RunLoop::main()->post([item] { pingReferenceLink(item); });
}

void DownloadCommands::onAppFilePauseDownload(const ns::Ref<AppUpdateInfo>& item)
{
    checkCommandThread();
    {
        std::lock_guard guard(m_lists->mutex());
        item->updateState(DownloadItemStatePaused);
    }
    ns::RunLoop::main()->post([runner = m_runner, item] { runner->stopTransferOf(item); });
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}

void DownloadCommands::onAppFileResumeDownload(const ns::Ref<AppUpdateInfo>& item)
{
    checkCommandThread();
    {
        std::lock_guard guard(m_lists->mutex());
        item->isDownloadFailed = false;
        item->isInvalidUrl = false;
        m_attempts->forgiveFailures(item);
        m_attempts->forgetRedirects(item);
        // An item whose transfer runs keeps it; any other waits for the next tick. A paused item waits even
        // while its transfer is still marked as running: the main thread has yet to stop it for the pause.
        if (item->state() == DownloadItemStatePaused || !m_attempts->isTransferring(item))
            item->updateState(DownloadItemStateWaiting);
    }
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}
