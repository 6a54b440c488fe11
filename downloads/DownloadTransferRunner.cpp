#include "downloads/DownloadTransferRunner.h"

#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "core/AppFilePathHelper.h"
#include "core/DeviceMoniter.h"
#include "device/Settings.h"
#include "downloads/DownloadEngineAnnouncer.h"
#include "downloads/DownloadReply.h"
#include "downloads/DownloadTask.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstallationManager.h"
#include "downloads/TransferAttempts.h"
#include "foundation/Clock.h"
#include "foundation/FileHandle.h"
#include "foundation/FileManager.h"
#include "foundation/Format.h"
#include "foundation/OperationQueue.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Timer.h"
#include "http/Queue.h"
#include "http/Request.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"

#include <algorithm>

namespace {

constexpr double kRequestTimeOutSeconds = 30;
constexpr double kStallCheckSeconds = 1;
// The fields that the file-hosting site's confirmation pages expect of a browser.
constexpr const char* kBrowserUserAgent = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)";
constexpr const char* kBrowserAccept = "text/html, application/xhtml+xml, */*";

// The bytes the item's file holds, at most the stored count: a resume never leaves a hole.
std::uint64_t resumeOffset(const AppUpdateInfo& item, const std::string& path)
{
    ns::FileManager& files = ns::FileManager::defaultManager();
    const std::uint64_t held = files.fileExistsAtPath(path) ? files.fileSizeAtPath(path) : 0;
    return std::min(item.downloadSize(), held);
}

// Pauses an item the engine gave up on, in memory only: its row keeps the state it had (2 or 3), so that a
// restart tries the item once more instead of showing it as the user's pause.
void setAside(AppUpdateInfo& item)
{
    item.setState(DownloadItemStatePaused);
}

} // namespace

ns::Ref<DownloadTransferRunner> DownloadTransferRunner::init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
    ns::Ref<DownloadEngineAnnouncer> announcer, const std::shared_ptr<http::QueueDelegate>& queueDelegate)
{
    m_lists = std::move(lists);
    m_attempts = std::move(attempts);
    m_announcer = std::move(announcer);
    m_networkQueue = ns::alloc<http::Queue>()->init();
    m_networkQueue->setMaxConcurrentOperationCount(kConcurrentTransfers);
    // One failed transfer must not cancel the healthy ones.
    m_networkQueue->setShouldCancelAllRequestsOnFailure(false);
    m_networkQueue->setDelegate(queueDelegate);
    return self<DownloadTransferRunner>();
}

void DownloadTransferRunner::shutdown()
{
    ns::checkMainThread();
    for (const auto& task : tasks())
        stopTask(task, true);
    if (m_stallTimer)
        m_stallTimer->invalidate();
    m_networkQueue->setDelegate(nullptr);
    m_networkQueue->cancelAllOperations();
}

void DownloadTransferRunner::startTransfers(const ItemList& items)
{
    ns::checkMainThread();
    for (const auto& item : items)
        startTransfer(item);
}

void DownloadTransferRunner::startTransfersAndRelease(const ItemList& items)
{
    ns::checkMainThread();
    m_networkQueue->setSuspended(true);
    startTransfers(items);
    m_networkQueue->go();
}

void DownloadTransferRunner::startTransfer(const ns::Ref<AppUpdateInfo>& item)
{
    if (taskForItem(item))
        return;
    std::string url;
    std::optional<std::string> path;
    {
        std::lock_guard guard(m_lists->mutex());
        if (!m_lists->isQueued(item) || item->state() != DownloadItemStateDownloading) {
            m_attempts->setTransferring(item, false); // paused or removed in the meantime
            return;
        }
        // Marked again: a pause's stop that ran after this start was scheduled has cleared the mark.
        m_attempts->setTransferring(item, true);
        url = item->downloadUrl;
        path = AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->version);
    }
    if (!path || !isDownloadAddress(url)) {
        giveUp(item, !path ? "no file can be named for it" : "its address is not http or https");
        return;
    }
    const std::uint64_t offset = resumeOffset(*item, *path);
    // The stored count becomes what the file surely holds before the client cuts the file back to it.
    item->updateDownloadInfo(offset);
    auto task = ns::alloc<DownloadTask>()->initWithAppUpdateInfo(item, offset);
    const ns::Weak<DownloadTransferRunner> weak = self<DownloadTransferRunner>();
    task->setReplyHandler([weak](DownloadTask& replying, const DownloadReply& reply) {
        if (const auto runner = weak.lock())
            runner->handleReply(replying, reply);
    });

    auto request = ns::alloc<http::Request>()->initWithURL(url);
    request->setTimeOutSeconds(kRequestTimeOutSeconds);
    request->setNumberOfTimesToRetryOnTimeout(0);
    request->setShouldRedirect(false);
    request->setResumeOffset(offset);
    request->setDelegate(task);
    request->setDownloadProgressDelegate(task);
    request->setShouldContinueWhenAppEntersBackground(true);
    request->setDownloadDestinationPath(*path);
    request->setBodyFileGate(task->bodyFileGate());
    request->setUserInfo(ns::Dictionary { { "name", ns::Value(std::string("request1")) } });
    const std::string webDisk = device::Settings::shared().text("WebDiskSiteDomain");
    if (!webDisk.empty() && item->downloadName.starts_with(webDisk)) {
        request->addRequestHeader("User-Agent", kBrowserUserAgent);
        request->addRequestHeader("Accept", kBrowserAccept);
        request->addRequestHeader("Referer", item->downloadUrlReal);
    }
    task->setRequest(request);

    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(item);
    step->addDependency(request);
    task->setInstallStep(step);

    m_downloadTaskArray.push_back(task);
    m_networkQueue->addOperation(request);
    InstallationManager::getInstance().installTaskQueue()->addOperation(step);
    if (!m_stallTimer) {
        m_stallTimer = ns::Timer::scheduledTimer(kStallCheckSeconds, ns::Timer::Repeats::Yes, [weak](ns::Timer&) {
            if (const auto runner = weak.lock())
                runner->checkStalledTransfers();
        });
    }
}

ns::Ref<DownloadTask> DownloadTransferRunner::taskForItem(const ns::Ref<AppUpdateInfo>& item) const
{
    for (const auto& task : m_downloadTaskArray) {
        if (task->appInfo() == item)
            return task;
    }
    return nullptr;
}

ns::Ref<DownloadTask> DownloadTransferRunner::taskForRequest(const std::shared_ptr<http::Request>& request) const
{
    for (const auto& task : m_downloadTaskArray) {
        if (task->request() == request)
            return task;
    }
    return nullptr;
}

std::vector<ns::Ref<DownloadTask>> DownloadTransferRunner::tasks() const
{
    ns::checkMainThread();
    return m_downloadTaskArray;
}

void DownloadTransferRunner::stopTransferOf(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    if (auto task = taskForItem(item))
        stopTask(task, true);
}

void DownloadTransferRunner::stopTask(const ns::Ref<DownloadTask>& task, bool cancelInstallStep)
{
    if (const auto& request = task->request())
        request->clearDelegatesAndCancel();
    task->endBody();
    if (cancelInstallStep && task->installStep())
        task->installStep()->cancel();
    std::erase(m_downloadTaskArray, task);
    {
        std::lock_guard guard(m_lists->mutex());
        m_attempts->setTransferring(task->appInfo(), false);
    }
    if (m_downloadTaskArray.empty() && m_stallTimer) {
        m_stallTimer->invalidate();
        m_stallTimer = nullptr;
    }
}

void DownloadTransferRunner::handleReply(DownloadTask& replying, const DownloadReply& reply)
{
    ns::checkMainThread();
    const ns::Ref<DownloadTask> task = replying.self<DownloadTask>();
    const ns::Ref<AppUpdateInfo>& item = task->appInfo();
    switch (reply.kind) {
    case DownloadReply::Kind::Redirect:
        stopTask(task, true);
        followRedirect(item, reply.location);
        break;
    case DownloadReply::Kind::DeadLink:
        stopTask(task, true);
        markDeadLink(item, reply.reason);
        break;
    case DownloadReply::Kind::Complete:
        // The file holds every byte already: the transfer is over. The install step behind it stays.
        if (const auto& request = task->request())
            request->clearDelegatesAndCancel();
        finishTransfer(task);
        break;
    case DownloadReply::Kind::Failure:
        if (reply.permanent) {
            stopTask(task, true);
            giveUp(item, reply.reason);
        } else {
            failTransfer(task, reply.reason);
        }
        break;
    case DownloadReply::Kind::Continue:
    case DownloadReply::Kind::Restart:
        break;
    }
}

void DownloadTransferRunner::followRedirect(const ns::Ref<AppUpdateInfo>& item, const std::string& location)
{
    bool tooMany = false;
    {
        std::lock_guard guard(m_lists->mutex());
        tooMany = m_attempts->countRedirect(item);
        if (!tooMany) {
            // The item moves to the new address, kept with its row, and waits for the next tick.
            item->downloadUrl = location;
            DownloadInfoTable::setDownloadUrl(item->appId, item->version, location);
            if (item->state() == DownloadItemStateDownloading)
                item->updateState(DownloadItemStateWaiting);
        }
    }
    if (tooMany)
        giveUp(item, "too many redirects");
    else
        DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
}

void DownloadTransferRunner::markDeadLink(const ns::Ref<AppUpdateInfo>& item, const std::string& reason)
{
    {
        std::lock_guard guard(m_lists->mutex());
        item->isInvalidUrl = true;
        // The dead link gives its download place back; a resume, or a restart, tries the address again.
        if (item->state() == DownloadItemStateDownloading)
            setAside(*item);
    }
    ns::logFormat("DownloadManager: item %@ has a dead link (%@)", item->appId, reason);
    DownloadEngineAnnouncer::post(notice::kDownloadInvalidURL, item);
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}

void DownloadTransferRunner::requestDidFinish(const std::shared_ptr<http::Request>& request)
{
    ns::checkMainThread();
    const auto task = taskForRequest(request);
    if (!task)
        return;
    const std::uint64_t total = task->appInfo()->totalSize;
    if (!task->isWritingBody()) {
        failTransfer(task, "the reply ended without a head read as the file's");
        return;
    }
    if (total > 0 && task->currentFileSize() != total) {
        failTransfer(task, ns::format("the body ended at %@ of %@ bytes", task->currentFileSize(), total));
        return;
    }
    finishTransfer(task);
}

void DownloadTransferRunner::finishTransfer(const ns::Ref<DownloadTask>& task)
{
    const ns::Ref<AppUpdateInfo>& item = task->appInfo();
    task->endBody();
    const std::uint64_t size = task->currentFileSize();
    // A file that held more than the transfer ends with (a changed file on the server) is cut to it.
    if (const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->version)) {
        if (ns::FileManager::defaultManager().fileSizeAtPath(*path) > size) {
            if (auto file = ns::FileHandle::fileHandleForUpdatingAtPath(*path); !file || !file->truncateFileAtOffset(size)) {
                failTransfer(task, "the file cannot be cut to its length");
                return;
            }
        }
    }
    std::erase(m_downloadTaskArray, task);
    {
        std::lock_guard guard(m_lists->mutex());
        if (item->totalSize == 0)
            item->totalSize = size;
        item->updateDownloadInfo(size);
        m_attempts->setTransferring(item, false);
        m_lists->moveQueuedToInstalling(item);
    }
    m_announcer->transferFinished();
    m_announcer->listsChanged();
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}

void DownloadTransferRunner::requestDidFail(const std::shared_ptr<http::Request>& request)
{
    ns::checkMainThread();
    const auto task = taskForRequest(request);
    if (!task)
        return;
    const auto& error = request->error();
    // A download times out only by crawling below the client's rate floor or by stalling. A transfer the
    // phone's loss of its network ended is no failure of the item, even when the network is back by now.
    Failure failure = Failure::Broken;
    if (error && error->kind == http::ErrorKind::TimedOut)
        failure = Failure::TooSlow;
    else if (error && error->kind == http::ErrorKind::NotConnectedToInternet)
        failure = Failure::Offline;
    failTransfer(task, error ? error->message : std::string("the transfer failed"), failure);
}

void DownloadTransferRunner::failTransfer(const ns::Ref<DownloadTask>& task, const std::string& reason, Failure failure)
{
    const ns::Ref<AppUpdateInfo>& item = task->appInfo();
    const std::uint64_t offsetBefore = task->request() ? task->request()->resumeOffset() : 0;
    stopTask(task, true);
    // A few bytes before the rate floor or the stall limit is no progress: two trickling transfers would
    // otherwise never reach the limit and hold both places for ever.
    const bool progressed = failure == Failure::Broken && task->currentFileSize() > offsetBefore;
    // Failures while the phone has no network do not count: the network's return starts the item again.
    const bool counts = failure != Failure::Offline && DeviceMoniter::getInstance().getNetworkState();
    bool exhausted = false;
    {
        std::lock_guard guard(m_lists->mutex());
        exhausted = m_attempts->countFailure(item, progressed, counts);
        // The place goes to the items already waiting; this one waits behind them.
        if (!exhausted && item->state() == DownloadItemStateDownloading) {
            item->updateState(DownloadItemStateWaiting);
            m_attempts->takeNextTurn(item);
        }
    }
    ns::logFormat("DownloadManager: a transfer of item %@ failed: %@", item->appId, reason);
    if (exhausted)
        giveUp(item, "it failed again and again");
    else
        DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
    DownloadEngineAnnouncer::post(notice::kDecideLockScreen);
}

void DownloadTransferRunner::giveUp(const ns::Ref<AppUpdateInfo>& item, const std::string& reason)
{
    {
        std::lock_guard guard(m_lists->mutex());
        m_attempts->setTransferring(item, false);
        item->isDownloadFailed = true;
        if (item->state() == DownloadItemStateDownloading || item->state() == DownloadItemStateWaiting)
            setAside(*item);
    }
    ns::logFormat("DownloadManager: gave up item %@: %@", item->appId, reason);
    DownloadEngineAnnouncer::post(notice::kDownloadUpdate, item);
    DownloadEngineAnnouncer::post(notice::kWaitDownloadCountUpdate);
}

void DownloadTransferRunner::checkStalledTransfers()
{
    ns::checkMainThread();
    const double now = ns::Clock::monotonicNow();
    for (const auto& task : tasks()) {
        const auto moved = task->lastActivity();
        if (moved && now - *moved >= kStallSeconds)
            failTransfer(task, "nothing arrived for 30 s", Failure::TooSlow);
    }
}
