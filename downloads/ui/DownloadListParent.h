#pragma once
// What the my-videos screen offers the lists it holds (the download queue and the cached videos): the pane
// chosen now, the right bar item that follows the lists, and the screen itself, which presents the player
// and in whose window the lists' sheets open. The lists hold their parent weakly. Main thread only.

#include <cstdint>

namespace ui {
class ViewController;
}

// The panes of the my-videos screen, as the screen's tableFlag holds them.
enum DownloadPane : std::int64_t {
    kDownloadQueuePane = 0,
    kCachedVideosPane = 1,
    kPlaylistPane = 2,
};

class DownloadListParent {
public:
    virtual ~DownloadListParent() = default;
    // Sets the right bar item for the chosen pane; a list sends it each time it counts its rows.
    virtual void switchBarButton() = 0;
    // The chosen pane (a DownloadPane value).
    virtual std::int64_t tableFlag() const = 0;
    // The screen.
    virtual ui::ViewController& parentViewController() = 0;
};
