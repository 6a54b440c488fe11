#pragma once
// What the download engine tells the my-videos screen. Main thread.

class DownloadManagerDelegate {
public:
    virtual ~DownloadManagerDelegate() = default;
    // After every finished request.
    virtual void updateModal() {}
    // An item joined a list, left it or moved to another: the screen reloads from fresh copies.
    virtual void listsChanged() {}
};
