#pragma once
// The download engine's transfers, on the main thread, where the HTTP client and its callbacks live: the
// download queue (2 wide, created suspended; one failure cancels nothing else), the running transfers' tasks
// (one DownloadTask per transfer, with its request and the install step queued behind it), their ends and
// the stall check.
//
// A transfer starts from what the item's file holds (never more than the stored count), stores that count
// first, and ends in one of these ways; each drops the task, so an item has a task exactly while a transfer
// of it is under way:
// - finished whole: the item moves from the queue list to the installing list, where its install step takes
//   it over; the delegate hears updateModal and listsChanged;
// - a redirect: the item moves to the new address (stored with its row) and waits for the next tick; the
//   sixth redirect since the last start or resume gives the item up;
// - a dead link (404, 410, a tiny file): the item is paused in memory and marked isInvalidUrl;
// - a failure, or nothing received for 30 s once the request has started: the attempt is counted
//   (TransferAttempts) and the item waits behind the others for its retry, or is given up: paused in memory
//   and marked isDownloadFailed. A failure that trying again cannot mend gives it up at once.
// An item given up, or with a dead link, is paused in memory only: its row keeps state 2 or 3, so that a
// restart tries it once more.
//
// Threads: main thread, every member (checked in debug builds). The lists and the items' state are read and
// changed under the list store's lock.

#include "downloads/DownloadListStore.h"
#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class AppUpdateInfo;
class DownloadEngineAnnouncer;
class DownloadTask;
class TransferAttempts;
struct DownloadReply;

namespace http {
class Queue;
class QueueDelegate;
class Request;
}

namespace ns {
class Timer;
}

class DownloadTransferRunner : public ns::Object {
public:
    using ItemList = DownloadListStore::ItemList;

    // At most this many transfers at a time.
    static constexpr int kConcurrentTransfers = 2;
    // A transfer whose request has started and then receives nothing for this long (clock seconds) fails;
    // time spent waiting in the download queue does not count.
    static constexpr double kStallSeconds = 30;

    // Makes the download queue, whose callbacks go to the queue delegate (the engine, held weakly), which
    // hands them to requestDidFinish and requestDidFail.
    ns::Ref<DownloadTransferRunner> init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
        ns::Ref<DownloadEngineAnnouncer> announcer, const std::shared_ptr<http::QueueDelegate>& queueDelegate);

    // Starts a transfer of each item still queued in state 2 and not yet transferring; the requests wait in
    // the queue while it is suspended.
    void startTransfers(const ItemList& items);
    // The same with the queue held while they are added, then released: the tick's part.
    void startTransfersAndRelease(const ItemList& items);
    // Ends the item's transfer, if one runs, without callbacks, and cancels its install step.
    void stopTransferOf(const ns::Ref<AppUpdateInfo>& item);
    // The running transfers' tasks.
    std::vector<ns::Ref<DownloadTask>> tasks() const;

    // The download queue's callbacks.
    void requestDidFinish(const std::shared_ptr<http::Request>& request);
    void requestDidFail(const std::shared_ptr<http::Request>& request);

    // Stops every transfer and the queue (a reset for tests).
    void shutdown();

private:
    // How a transfer attempt failed: too slow (the HTTP client's rate floor or the stall limit), which counts
    // whatever bytes it brought; cut off by the phone's loss of its network, which does not count; or otherwise.
    enum class Failure { TooSlow, Broken, Offline };

    void startTransfer(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<DownloadTask> taskForItem(const ns::Ref<AppUpdateInfo>& item) const;
    ns::Ref<DownloadTask> taskForRequest(const std::shared_ptr<http::Request>& request) const;
    // Ends the task's request without callbacks and drops the task (and, unless kept, its install step).
    void stopTask(const ns::Ref<DownloadTask>& task, bool cancelInstallStep);
    void handleReply(DownloadTask& task, const DownloadReply& reply);
    void followRedirect(const ns::Ref<AppUpdateInfo>& item, const std::string& location);
    void markDeadLink(const ns::Ref<AppUpdateInfo>& item, const std::string& reason);
    void finishTransfer(const ns::Ref<DownloadTask>& task);
    void failTransfer(const ns::Ref<DownloadTask>& task, const std::string& reason, Failure failure = Failure::Broken);
    void giveUp(const ns::Ref<AppUpdateInfo>& item, const std::string& reason);
    void checkStalledTransfers();

    ns::Ref<DownloadListStore> m_lists;
    ns::Ref<TransferAttempts> m_attempts;
    ns::Ref<DownloadEngineAnnouncer> m_announcer;
    std::shared_ptr<http::Queue> m_networkQueue;
    std::vector<ns::Ref<DownloadTask>> m_downloadTaskArray;
    ns::Ref<ns::Timer> m_stallTimer;
};
