#pragma once
// The state code of a download item (AppUpdateInfo::state and the column UpdateState). 1 is never used;
// 5 (frozen) and 7 (unsupported) are only read, never written by the system itself.

#include <cstdint>

enum DownloadItemState : std::int32_t {
    // Made by its creator, not yet queued.
    DownloadItemStateNew = 0,
    // Has a transfer in the download queue, or finished it and waits in the engine's installing list.
    DownloadItemStateDownloading = 2,
    // Queued, waiting for one of the engine's two transfer slots.
    DownloadItemStateWaiting = 3,
    DownloadItemStatePaused = 4,
    // Start, pause and resume leave it alone; an update-all batch stops at it.
    DownloadItemStateFrozen = 5,
    // Placed into the cache by package import.
    DownloadItemStateLocalPackage = 6,
    DownloadItemStateUnsupported = 7,
    // Transfer finished without a matching package digest: the end state of every cached video.
    DownloadItemStateUnverified = 8,
    // Transient: storing it inserts the whole row.
    DownloadItemStateRecorded = 9,
};
