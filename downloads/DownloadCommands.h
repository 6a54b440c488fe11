#pragma once
// The download engine's commands from the bus (models/Notices.h): start, pause and resume of an item, the
// start of a batch, the share marks, and the network change.
//
// The bus handlers run on the posting thread. A start, pause or resume is carried to the scheduler thread
// (the engine's NetModule thread) without waiting, or to the main thread while the engine is not registered
// with the scheduler; a notice without an item, or with a frozen one (state 5), is ignored, and a batch ends
// at its first frozen item. The commands decide under the list store's lock; what touches a transfer is
// carried to the main thread.
//
// - A start of an item whose id is queued or installing is refused, and so is a start of an item cached
//   already in the same version (same id and cmpVersion), with a message to the user; another version of a
//   cached item downloads beside it. Otherwise the item starts anew (no byte, no mark, fresh bookkeeping), replaces a
//   row of it that an earlier start left, is stored waiting (state 3) at the end of the queue list, and its
//   reference link (an http address) is fetched once with its agent.
// - A pause stores state 4 and stops the item's transfer.
// - A resume clears the item's marks, failures and redirects and leaves it waiting for the next tick, even
//   when the main thread has not yet stopped the transfer its pause ended; an item whose transfer runs keeps it.
// - The scheduler's tick promotes the waiting items whose retry delay has passed, by their turn, while fewer
//   than 2 download, and has the main thread start them and release the download queue.
// - Only a change from no network to a network starts the queued items that are not paused and have no
//   transfer, their failures forgiven.
//
// Threads: the bus handlers on any thread, the share marks under the list store's lock; start, pause,
// resume and the tick's promotion on the scheduler thread, or on the main thread before the engine is
// registered with the scheduler (checked in debug builds); the network change on the main thread (checked).

#include "foundation/Object.h"
#include "foundation/ThreadCheck.h"

#include <functional>
#include <vector>

class AppUpdateInfo;
class DownloadEngineAnnouncer;
class DownloadListStore;
class DownloadTransferRunner;
class NetModule;
class TransferAttempts;

namespace ns {
class Notification;
}

class DownloadCommands : public ns::Object {
public:
    // `scheduled`: the engine as the scheduler knows it (not retained), whose thread the commands go to.
    // Observes the bus and the network state.
    ns::Ref<DownloadCommands> init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
        ns::Ref<DownloadTransferRunner> runner, ns::Ref<DownloadEngineAnnouncer> announcer, ns::Weak<NetModule> scheduled);

    // The bus handlers.
    void appFileStartDownload(const ns::Notification& notification);
    void appFilePauseDownload(const ns::Notification& notification);
    void appFileResumeDownload(const ns::Notification& notification);
    void updateAllStartDownload(const ns::Notification& notification);
    void appFileStartShare(const ns::Notification& notification);
    void appFileEndShare(const ns::Notification& notification);
    void onNetworkStateNotify(const ns::Notification& notification);

    // The commands.
    void onAppFileStartDownload(const ns::Ref<AppUpdateInfo>& item);
    void onAppFilePauseDownload(const ns::Ref<AppUpdateInfo>& item);
    void onAppFileResumeDownload(const ns::Ref<AppUpdateInfo>& item);
    // The scheduler's tick.
    void promoteWaitingItems();

    // Debug builds: stops the process unless the caller is on the module's scheduler thread or on the main
    // thread (where the commands and ticks run before the module is registered with the scheduler).
    static void checkSchedulerThread(const NetModule& module, ns::CallSite where = ns::CallSite::here());

private:
    using ItemCommand = void (DownloadCommands::*)(const ns::Ref<AppUpdateInfo>&);

    // Carries a command to the scheduler thread, or the main thread before registration.
    void performCommand(std::function<void()> command);
    // The same for the command of a notification's item.
    void carryItemCommand(const ns::Notification& notification, ItemCommand command);
    void checkCommandThread(ns::CallSite where = ns::CallSite::here()) const;
    // Under the list store's lock: marks the item as transferring, stores state 2 and adds it to the starts
    // for the main thread.
    void scheduleTransfer(const ns::Ref<AppUpdateInfo>& item, std::vector<ns::Ref<AppUpdateInfo>>& starts);

    ns::Ref<DownloadListStore> m_lists;
    ns::Ref<TransferAttempts> m_attempts;
    ns::Ref<DownloadTransferRunner> m_runner;
    ns::Ref<DownloadEngineAnnouncer> m_announcer;
    ns::Weak<NetModule> m_scheduled;
    // Main thread: whether the phone had a network at the last change.
    bool m_lastNetwork = false;
};
