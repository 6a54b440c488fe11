#pragma once
// The download engine: brings each download item (a cached video, or a store package) to its file under
// Caches/IPA, at most two transfers at a time, resuming an interrupted transfer with a byte-range request
// from what the file holds, and keeps every item and its progress in the table "DownloadInfo" of the
// download database so that the queue survives a restart (or a kill). A finished transfer goes to the
// installing list, where the install step queued behind it (InstallOperation) takes it over and ends it
// in the local list.
//
// This class is the face the rest of the system sees (the scheduler's module, the download queue's delegate,
// the start-up load, the screens' copies, queries and commands); the work is done by its collaborators:
// - DownloadListStore: the four lists (queue, installing, local, sharing) and their lock;
// - TransferAttempts: each queued item's failures, retry delay, turn, redirects and transfer mark;
// - DownloadTransferRunner: the transfers on the main thread (download queue, tasks, ends, stall check);
// - DownloadCommands: the bus (start, pause, resume, batch start, share marks), the network change and the
//   scheduler's tick, decided on the scheduler thread;
// - DownloadListCommands: the screens' and the install step's commands on the lists;
// - DownloadEngineAnnouncer: the delegate and the engine's notices, on the main thread.
//
// Screens read the lists through copies and change them through the commands: every change of a list's
// membership (a start, a finish, a removal, a move to the local list, a re-install, a delete-all, the
// start-up load) tells the delegate listsChanged on the main thread.
//
// Threads: as each member says; the queries and copies on any thread.

#include "core/NetModule.h"
#include "downloads/DownloadListStore.h"
#include "downloads/DownloadManagerDelegate.h"
#include "downloads/DownloadTransferRunner.h"
#include "downloads/InstallingItems.h"
#include "downloads/TransferAttempts.h"
#include "http/QueueDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AppUpdateInfo;
class DownloadCommands;
class DownloadEngineAnnouncer;
class DownloadListCommands;
class DownloadTask;

class DownloadManager : public NetModule, public http::QueueDelegate, public InstallingItems {
public:
    using ItemList = DownloadListStore::ItemList;

    static constexpr int kConcurrentTransfers = DownloadTransferRunner::kConcurrentTransfers;
    // A start-up resume writes this many bytes of the file again.
    static constexpr std::uint64_t kResumeBackOffBytes = 20480;
    static constexpr double kStallSeconds = DownloadTransferRunner::kStallSeconds;
    // A failed transfer waits 3, 6, 12, 24 s; the fifth failure in a row without progress leaves the item
    // paused and marked failed (isDownloadFailed) until the user resumes it. An attempt ended by the HTTP
    // client's rate floor or by the stall limit counts whatever bytes it brought; failures while the phone
    // has no network do not count.
    static constexpr double kRetryBaseDelaySeconds = TransferAttempts::kRetryBaseDelaySeconds;
    static constexpr int kMaximumFailures = TransferAttempts::kMaximumFailures;
    static constexpr int kMaximumRedirects = TransferAttempts::kMaximumRedirects;

    // The engine, made on the first call. A shared instance: a reset for tests cancels its transfers and
    // forgets its lists.
    static DownloadManager& getInstance();

    // The start-up load (main thread, right after the download database is opened, before registering the
    // engine with the scheduler): drops unfinished rows without an address, reads every row, files items in
    // state 2 (queue list, with a task and a request waiting in the suspended queue), 3 or 4 (queue list),
    // 5 to 8 (local list), and tells the delegate that the lists changed. A stored byte count is backed off
    // by 20480 bytes, so the first request writes the end of what the file held again. An item in state 2,
    // 3 or 4 whose file and stored count hold all its bytes (its size known) is not cut back: it joins the
    // installing list in state 2 and gets its install step, as a transfer that ends whole does.
    //
    // A dead link and an item given up after repeated failures are paused in memory only: their rows keep
    // state 2 or 3, so that a restart tries them once more (and marks them again when they still fail). A
    // transfer stores the byte count it resumes from as it starts, so a stored count never promises bytes
    // that the file no longer holds.
    void initDownloadFromDB();

    // The scheduler's tick (scheduler thread): YES when more than 0.05 s passed since the last accepted
    // tick; then updateNetModule promotes waiting items whose retry delay has passed, by their turn, while
    // fewer than 2 download, and releases the download queue.
    bool checkNetModule(double seconds) override;
    void updateNetModule() override;

    // Copies of the lists, taken under the lock (any thread).
    ItemList downloadingItems() const;
    ItemList installingItems() const;
    ItemList localItems() const;
    ItemList sharingItems() const;

    // The screens' commands (DownloadListCommands says what each does and on which thread).
    bool removeQueuedItem(const ns::Ref<AppUpdateInfo>& item);
    bool removeLocalItem(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<AppUpdateInfo> takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item);
    void deleteDownloader(const ns::Ref<AppUpdateInfo>& item);
    void deleteAllIPA();
    bool addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item);
    // For the package import and the backups (any thread).
    bool addLocalPackage(const ns::Ref<AppUpdateInfo>& item);
    // For the install step (its thread).
    bool moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified) override;

    // Queries (any thread; DownloadListStore says what each answers).
    bool isDownloadingAppExistDownloadingStatue();
    int getDownloadingCount();
    int getWaittingCount();
    int getPausingCount();
    bool isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item) override;
    bool isLocalAppExist(const ns::Ref<AppUpdateInfo>& item);
    bool isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<AppUpdateInfo> localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<AppUpdateInfo> localAppWithIdentifier(const std::string& identifier);
    ns::Ref<AppUpdateInfo> localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item);
    bool checkInDownloadQueue(std::uint64_t appId, const std::string& version) override;
    bool checkDownloadingState(const std::string& identifier) override;

    // The delegates, any number, none retained: each hears the engine from its addition until it is destroyed
    // or removed (main thread; DownloadEngineAnnouncer).
    void addDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate);
    void removeDelegate(DownloadManagerDelegate& delegate);

    // The running transfers' tasks (main thread).
    std::vector<ns::Ref<DownloadTask>> downloadTaskArray() const;
    // Whether a transfer of the item is under way or about to start (any thread).
    bool isTransferring(const ns::Ref<AppUpdateInfo>& item);

    // http::QueueDelegate (main thread).
    void requestDidFinish(const std::shared_ptr<http::Request>& request) override;
    void requestDidFail(const std::shared_ptr<http::Request>& request) override;

    DownloadManager();
    ~DownloadManager() override;
    // Makes the collaborators: the download queue (suspended, 2 wide, a failure cancels nothing else) and
    // the bus's observers.
    ns::Ref<DownloadManager> init();

private:
    // The tear-down of a reset for tests (main thread).
    void shutdown();

    const ns::Ref<DownloadListStore> m_lists;
    const ns::Ref<TransferAttempts> m_attempts;
    const ns::Ref<DownloadEngineAnnouncer> m_announcer;
    ns::Ref<DownloadTransferRunner> m_runner;
    ns::Ref<DownloadCommands> m_commands;
    ns::Ref<DownloadListCommands> m_listCommands;
};
