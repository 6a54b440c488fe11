#pragma once
// Makes the download engine the taker of the detail page's offline-cache requests (OfflineCacheRequest): a
// requested record is posted on the download bus as notice::kStartDownload, which the engine observes and
// carries to its scheduler thread. The process entry calls it once, on the main thread, before the start-up.

void registerOfflineCache();
