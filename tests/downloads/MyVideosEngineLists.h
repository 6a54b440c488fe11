#pragma once
// The my-videos screens' tests fill and empty the download engine's lists the way the app does, through the
// engine's commands: a start puts an item in the queue, an install step's end moves it to the local list, and
// a re-install takes it out of that list again (its file and row stay). Main thread, on the engine singleton.

#include "downloads/DownloadManager.h"

class AppUpdateInfo;

namespace my_videos_tests {

// Queues the item as a start does (state 3, its row stored; no transfer begins before a scheduler tick).
void queueItem(const ns::Ref<AppUpdateInfo>& item);
// Puts the item at the end of the local list as an install step's end does, keeping the item's state.
void cacheItem(const ns::Ref<AppUpdateInfo>& item);
// Takes the item out of the local list as a re-install does (its file and row stay).
void uncacheItem(const ns::Ref<AppUpdateInfo>& item);
// Removes every queued item (its file and row go), and takes every installing and local item out, each
// keeping its state.
void emptyLists();
bool holds(const DownloadManager::ItemList& list, const ns::Ref<AppUpdateInfo>& item);

} // namespace my_videos_tests
