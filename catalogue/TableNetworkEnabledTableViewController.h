#pragma once
// What a list screen may tell its TableViewNetworkEnabledDelegate: when to load more rows. A screen that
// is not this protocol leaves the delegate's own rule (load when the scroll ratio passes 0.5).
// Main thread only.

class TableNetworkEnabledTableViewController {
public:
    virtual ~TableNetworkEnabledTableViewController() = default;

    // Whether to load more rows now, at this place in the scroll range (0 at the top, 1 at the end).
    virtual bool shouldLoadAtScrollRatio(double ratio) = 0;
};
