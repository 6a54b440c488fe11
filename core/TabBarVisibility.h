#pragma once
// What screens below the shell ask of the root screen's tab buttons: slide them off or back. The shell's tab
// bar controller answers it; a screen reaches that controller through the navigator's "tt://tabBar" route
// and tells it through this interface, so it needs no knowledge of the shell. Main thread only.

class TabBarVisibility {
public:
    virtual ~TabBarVisibility() = default;

    // Shows (true) or hides (false) the tab buttons.
    virtual void showTabBar(bool show) = 0;
};
