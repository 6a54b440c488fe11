#pragma once
// What the tablet manager view's two tables ask of the view they stand in (DownloadManagerView): each count of
// their rows has it show or hide its header buttons, a pull of a table moves that table's button with the header,
// and a removal from the queue has it reload the queue. The tables find it as their superview.
//
// Main thread.

class TabletListParent {
public:
    virtual ~TabletListParent() = default;

    // Shows each header button while its table's copy of the list has items, hides it otherwise.
    virtual void displayButton() = 0;
    // The queue table's, the loaded table's header button follows that table's pull (its content offset).
    virtual void followQueuePull(double contentOffsetY) = 0;
    virtual void followLoadedPull(double contentOffsetY) = 0;
    // The queue table's reload on the main loop, without waiting.
    virtual void reloadQueueLater() = 0;
};
