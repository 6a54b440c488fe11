#pragma once
// What the my-videos screen offers the side that answers the download engine and the installer
// (DownloadManagerEngineSide): choosing a pane and reloading the two lists. The side holds the screen weakly.
// Main thread only.

#include "downloads/screens/DownloadPane.h"

class DownloadPaneChooser {
public:
    virtual ~DownloadPaneChooser() = default;
    // Shows the pane, its caption under the switch's marker; the marker moves in a 0.2 s ease-in animation
    // when animated.
    virtual void choosePane(DownloadPane pane, bool animated) = 0;
    // Reload the download queue's and the cached videos' lists from fresh copies of the engine's lists (only
    // while the application is active).
    virtual void loadingTableReload() = 0;
    virtual void loadedTableReload() = 0;
    // Scrolls the cached videos' list back to its top, without animation.
    virtual void scrollCachedPaneToTop() = 0;
};
