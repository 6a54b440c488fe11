#pragma once
// The download engine: brings each download item (a cached video, or a store package) to its file under
// Caches/IPA, at most two transfers at a time, resuming an interrupted transfer with a byte-range request
// from what the file holds, and keeps every item and its progress in the table "DownloadInfo" of the
// download database so that the queue survives a restart (or a kill). A finished transfer goes to the
// installing list, where the install step queued behind it (InstallOperation) takes it over and ends it
// in the local list.
//
// Lists (items are AppUpdateInfo records):
// - downloadingArray: the queue list, items in state 2 (downloading), 3 (waiting) or 4 (paused), in start order;
// - installingArray: transfers ended and not yet moved by their install step, and items handed over for a
//   re-install;
// - localAppIpaArray: finished items (8 for a cached video, 6 for a package);
// - shareingArray: items marked for wireless sharing.
// Every read and change of the lists holds lock() (recursive), on whatever thread; callers that walk a
// list take it too. Each started transfer has one DownloadTask, which holds its request and the install
// step queued behind it; a task leaves the task list whenever its request ends (finished, failed,
// cancelled, dead link, redirect), so an item has a task exactly while a transfer of it is under way.
//
// Commands arrive as notifications of the download bus ("AppFile_Start_Download", "AppFile_Pause_Download",
// "AppFile_Resume_Download", "UpdateAll_Start_Download", "App_Share_Start", "App_Share_End",
// "NetworkState_Notify") and the scheduler's tick (NetManager, every 3 s). Start, pause, resume and the
// tick decide on the scheduler thread under the lock; what touches the HTTP client (making, queueing and
// cancelling requests) is carried to the main thread, where the client and its callbacks live.
//
// Threads: as each member says; lists under lock() on any thread.

#include "core/NetModule.h"
#include "foundation/Object.h"
#include "http/QueueDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AppUpdateInfo;
class DownloadTask;
struct DownloadReply;

namespace ns {
class Notification;
}

// What the engine tells the my-videos screen. Main thread.
class DownloadManagerDelegate {
public:
    virtual ~DownloadManagerDelegate() = default;
    // After every finished request.
    virtual void updateModal() {}
    // An item joined a list, left it or moved to another: the screen reloads from fresh copies.
    virtual void listsChanged() {}
};

class DownloadManager : public NetModule, public http::QueueDelegate {
public:
    using ItemList = std::vector<ns::Ref<AppUpdateInfo>>;

    // The bus and the engine's notices.
    static constexpr const char* kStartDownloadNotification = "AppFile_Start_Download";
    static constexpr const char* kPauseDownloadNotification = "AppFile_Pause_Download";
    static constexpr const char* kResumeDownloadNotification = "AppFile_Resume_Download";
    static constexpr const char* kUpdateAllNotification = "UpdateAll_Start_Download";
    static constexpr const char* kShareStartNotification = "App_Share_Start";
    static constexpr const char* kShareEndNotification = "App_Share_End";
    static constexpr const char* kWaitCountNotification = "Wait_Download_Count_Update";
    static constexpr const char* kInfoUpdateNotification = "Downloading_Info_Update";
    static constexpr const char* kLockScreenNotification = "Decide_Lock_Screen";
    static constexpr const char* kInvalidURLNotification = "App_Download_Invalid_URL";

    // At most this many transfers at a time.
    static constexpr int kConcurrentTransfers = 2;
    // A start-up resume writes this many bytes of the file again.
    static constexpr std::uint64_t kResumeBackOffBytes = 20480;
    // A transfer whose request has started and then receives nothing for this long (clock seconds) fails;
    // time spent waiting in the download queue does not count.
    static constexpr double kStallSeconds = 30;
    // A failed transfer gives its place back: the item waits (state 3) behind the items already waiting and
    // is tried again no sooner than 3, 6, 12, 24 s later. The fifth failure in a row without progress leaves
    // the item paused and marked failed (isDownloadFailed) until the user resumes it. An attempt ended by the
    // HTTP client's rate floor or by the stall limit counts whatever bytes it brought; failures while the
    // phone has no network do not count.
    static constexpr double kRetryBaseDelaySeconds = 3;
    static constexpr int kMaximumFailures = 5;
    // Redirects followed for one item before it is marked failed.
    static constexpr int kMaximumRedirects = 5;

    // The engine, made on the first call. A shared instance: a reset for tests cancels its transfers and
    // forgets its lists.
    static DownloadManager& getInstance();

    // The start-up load (main thread, right after the download database is opened, before registering the
    // engine with the scheduler): drops unfinished rows without an address, reads every row, files items in
    // state 2 (queue list, with a task and a request waiting in the suspended queue), 3 or 4 (queue list),
    // 5 to 8 (local list). A stored byte count is backed off by 20480 bytes, so the first request writes the
    // end of what the file held again.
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

    // The bus handlers: check the object and carry the command to the scheduler thread without waiting
    // (to the main thread while the engine is not registered with the scheduler).
    void appFileStartDownload(const ns::Notification& notification);
    void appFilePauseDownload(const ns::Notification& notification);
    void appFileResumeDownload(const ns::Notification& notification);
    void updateAllStartDownload(const ns::Notification& notification);
    void appFileStartShare(const ns::Notification& notification);
    void appFileEndShare(const ns::Notification& notification);
    // A network change (main thread): only a change from no network to a network starts the items that are
    // not paused and have no transfer.
    void onNetworkStateNotify(const ns::Notification& notification);

    // The commands (scheduler thread; the bus handlers carry them there). A start of an item whose id is
    // queued, installing or already cached is refused (a cached one with a message to the user). A resume
    // of a paused item always leaves it waiting for the next tick, even when the main thread has not yet
    // stopped the transfer its pause ended.
    void onAppFileStartDownload(const ns::Ref<AppUpdateInfo>& item);
    void onAppFilePauseDownload(const ns::Ref<AppUpdateInfo>& item);
    void onAppFileResumeDownload(const ns::Ref<AppUpdateInfo>& item);

    // Copies of the lists for the screens, taken under the lock (any thread).
    ItemList downloadingItems() const;
    ItemList installingItems() const;
    ItemList localItems() const;
    ItemList sharingItems() const;

    // The screens' commands (main thread). Each changes the lists on the engine's side and tells the delegate.
    // Removes a queue item: its transfer stops, its file and row are deleted, and the queue's notices go out.
    // NO when the item is not in the queue list.
    bool removeQueuedItem(const ns::Ref<AppUpdateInfo>& item);
    // Removes a cached item with its file and row; NO when it is not in the local list.
    bool removeLocalItem(const ns::Ref<AppUpdateInfo>& item);
    // For a re-install: takes the local item with the item's id and cmpVersion out of the local list (its
    // file stays, for the install step) and answers it; null when there is none.
    ns::Ref<AppUpdateInfo> takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item);

    // Operations for the screens (any thread unless said).
    // Stops the item's transfer and install step (no callbacks); the caller removes the item from its list
    // and deletes its file and row. Main thread.
    void deleteDownloader(const ns::Ref<AppUpdateInfo>& item);
    // Removes every local item that is not marked for sharing, with its file and row.
    void deleteAllIPA();
    // Puts the item at the front of the installing list for a re-install; NO for null or an item already
    // there.
    bool addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item);
    bool isDownloadingAppExistDownloadingStatue();
    int getDownloadingCount();
    int getWaittingCount();
    int getPausingCount();
    // An installing item with the same appId and version.
    bool isInstallingAppExist(const ns::Ref<AppUpdateInfo>& item);
    // A local item with the same appId and cmpVersion (in state 6 only, for the second).
    bool isLocalAppExist(const ns::Ref<AppUpdateInfo>& item);
    bool isLocalAppExistInstalledStatue(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<AppUpdateInfo> localAppSameIDVersion(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<AppUpdateInfo> localAppWithIdentifier(const std::string& identifier);
    ns::Ref<AppUpdateInfo> localAppWithIdentifierAndVersion(const ns::Ref<AppUpdateInfo>& item);
    // NO when a queue-list item has the id (the version is not consulted), YES otherwise.
    bool checkInDownloadQueue(std::uint64_t appId, const std::string& version);
    // YES when an installing item, or else a queue-list item, has the bundle identifier (both trimmed).
    bool checkDownloadingState(const std::string& identifier);

    // For the install step (its thread): under the lock, when the item (this very record) is still in the
    // installing list, moves it to the end of the local list (out of it first when there) with its final
    // state (6, or 8 when unverified), and answers YES; NO when it has left the installing list. A screen
    // that copies the local list never sees the item there still downloading.
    bool moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified);

    // The live lists: hold lock() while reading or changing them.
    ItemList& downloadingArray() { return m_downloadingArray; }
    ItemList& installingArray() { return m_installingArray; }
    ItemList& localAppIpaArray() { return m_localAppIpaArray; }
    ItemList& shareingArray() { return m_shareingArray; }
    std::recursive_mutex& lock() const { return m_lock; }

    std::shared_ptr<DownloadManagerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate);

    // The running transfers' tasks (main thread).
    std::vector<ns::Ref<DownloadTask>> downloadTaskArray() const;
    // Whether a transfer of the item is under way or about to start (under the lock).
    bool isTransferring(const ns::Ref<AppUpdateInfo>& item);

    // http::QueueDelegate (main thread).
    void requestDidFinish(const std::shared_ptr<http::Request>& request) override;
    void requestDidFail(const std::shared_ptr<http::Request>& request) override;

    DownloadManager();
    ~DownloadManager() override;
    // Makes the download queue (suspended, 2 wide, a failure cancels nothing else) and observes the bus.
    ns::Ref<DownloadManager> init();

private:
    struct State;
    struct Attempts;
    // How a transfer attempt failed: too slow (the HTTP client's rate floor or the engine's stall limit),
    // which counts whatever bytes it brought; cut off by the phone's loss of its network, which does not
    // count; or otherwise.
    enum class Failure { TooSlow, Broken, Offline };

    // The tear-down of a reset for tests (main thread).
    void shutdown();
    // Tells the delegate that the lists changed, on the main thread (any thread).
    void announceListsChanged();
    using ItemCommand = void (DownloadManager::*)(const ns::Ref<AppUpdateInfo>&);
    // Carries a command to the scheduler thread, or the main thread before registration.
    void performCommand(std::function<void()> command);
    // The same for the command of a notification's item (not a frozen one).
    void carryItemCommand(const ns::Notification& notification, ItemCommand command);
    // Under the lock: the bookkeeping of the item's transfers; a new entry takes the next turn.
    Attempts& attemptsFor(const ns::Ref<AppUpdateInfo>& item);
    // Under the lock: new bookkeeping for an item that starts anew.
    void resetAttempts(const ns::Ref<AppUpdateInfo>& item);
    std::uint64_t nextTurn();
    // Under the lock: marks the item as transferring, stores state 2 and has the main thread start it.
    void scheduleTransfer(const ns::Ref<AppUpdateInfo>& item, std::vector<ns::Ref<AppUpdateInfo>>& starts);
    void startTransfers(const std::vector<ns::Ref<AppUpdateInfo>>& items);

    // Main thread: the transfers.
    void startTransfer(const ns::Ref<AppUpdateInfo>& item);
    ns::Ref<DownloadTask> taskForItem(const ns::Ref<AppUpdateInfo>& item) const;
    ns::Ref<DownloadTask> taskForRequest(const std::shared_ptr<http::Request>& request) const;
    // Ends the task's request without callbacks and drops the task (and, unless kept, its install step).
    void stopTask(const ns::Ref<DownloadTask>& task, bool cancelInstallStep);
    void handleReply(DownloadTask& task, const DownloadReply& reply);
    void finishTransfer(const ns::Ref<DownloadTask>& task);
    void failTransfer(const ns::Ref<DownloadTask>& task, const std::string& reason, Failure failure = Failure::Broken);
    void giveUp(const ns::Ref<AppUpdateInfo>& item, const std::string& reason);
    void checkStalledTransfers();

    std::unique_ptr<State> m_state;
    mutable std::recursive_mutex m_lock;
    ItemList m_downloadingArray;
    ItemList m_installingArray;
    ItemList m_localAppIpaArray;
    ItemList m_shareingArray;
};
