#pragma once
// The commands that the screens and the install step give the download engine on its lists. Each changes the
// lists through the list store, does what goes with the change (a stopped transfer, a deleted file and row,
// the queue's notices) and tells the delegate that the lists changed.
//
// Threads: removeQueuedItem and deleteDownloader on the main thread, where the transfers run (checked in
// debug builds); the others on any thread (the install step calls moveToLocalList on its own).

#include "foundation/Object.h"

class AppUpdateInfo;
class DownloadEngineAnnouncer;
class DownloadListStore;
class DownloadTransferRunner;
class TransferAttempts;

class DownloadListCommands : public ns::Object {
public:
    ns::Ref<DownloadListCommands> init(ns::Ref<DownloadListStore> lists, ns::Ref<TransferAttempts> attempts,
        ns::Ref<DownloadTransferRunner> runner, ns::Ref<DownloadEngineAnnouncer> announcer);

    // Removes a queued item: its transfer stops, its file and row are deleted, and the queue's notices go out.
    // NO when the item is not in the queue list.
    bool removeQueuedItem(const ns::Ref<AppUpdateInfo>& item);
    // Removes a cached item with its file and row; NO when it is not in the local list.
    bool removeLocalItem(const ns::Ref<AppUpdateInfo>& item);
    // For a re-install: takes the local item with the item's id and cmpVersion out of the local list (its
    // file stays, for the install step) and answers it; null when there is none.
    ns::Ref<AppUpdateInfo> takeLocalSameIDVersion(const ns::Ref<AppUpdateInfo>& item);
    // Stops the item's transfer and install step (no callbacks); the lists, the file and the row stay.
    void deleteDownloader(const ns::Ref<AppUpdateInfo>& item);
    // Removes every local item that is not marked for sharing, with its file and row.
    void deleteAllIPA();
    // Puts the item at the front of the installing list for a re-install; NO for null or an item already
    // there.
    bool addApp2InstallingArray(const ns::Ref<AppUpdateInfo>& item);
    // For an archived or imported package already in its file: appends the item to the end of the local list
    // unless a local item has its id and cmpVersion, in one step under the lock; NO (and nothing changed) then.
    bool addLocalPackage(const ns::Ref<AppUpdateInfo>& item);
    // For the install step: when the item (this very record) is still installing, moves it to the end of the
    // local list with its final state (6, or 8 when unverified) in one step under the lock, and answers YES;
    // NO when it has left the installing list. A copy of the local list never shows the item still downloading.
    bool moveToLocalList(const ns::Ref<AppUpdateInfo>& item, bool verified);

private:
    ns::Ref<DownloadListStore> m_lists;
    ns::Ref<TransferAttempts> m_attempts;
    ns::Ref<DownloadTransferRunner> m_runner;
    ns::Ref<DownloadEngineAnnouncer> m_announcer;
};
