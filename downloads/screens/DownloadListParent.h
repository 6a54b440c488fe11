#pragma once
// What the my-videos screen offers the panes it holds (the download queue, the cached videos and the
// playlist): the pane chosen now, the right bar item that follows what the panes show, and the screen itself,
// which presents the player and in whose window the lists' sheets open. The panes hold their parent weakly.
// Main thread only.

#include "downloads/screens/DownloadPane.h"

#include <cstdint>

namespace ui {
class ViewController;
}

class DownloadListParent {
public:
    virtual ~DownloadListParent() = default;
    // Sets the right bar item for the chosen pane; a list sends it each time it counts its rows, the playlist
    // when its grid begins or ends editing.
    virtual void switchBarButton() = 0;
    // The chosen pane (a DownloadPane value).
    virtual std::int64_t tableFlag() const = 0;
    // The screen.
    virtual ui::ViewController& parentViewController() = 0;
};
