#pragma once
// The panes of the my-videos screen, as the screen's tableFlag holds them.

#include <cstdint>

enum DownloadPane : std::int64_t {
    kDownloadQueuePane = 0,
    kCachedVideosPane = 1,
    kPlaylistPane = 2,
};
