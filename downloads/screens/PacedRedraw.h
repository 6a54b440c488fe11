#pragma once
// Paces a redraw that would otherwise follow every piece of a download's progress (the HTTP client reports
// many a second, while the download task stores its count once a second): a redraw asked for runs once, at the
// next whole second of the clock, however often it was asked for meanwhile, and shows the state of that
// moment. All the paced rows of a screen so redraw at the same moments, and the screen changes at most once a
// second. cancel, or the pacer's end, drops the redraw still to come. Main thread only.

#include "foundation/ScopedTimer.h"

#include <functional>

class PacedRedraw {
public:
    // Has the redraw run at the next whole second; nothing while one is still to come. The redraw holds its
    // owner weakly.
    void request(std::function<void()> redraw);
    // Drops the redraw to come, if any (its owner has drawn a newer state itself).
    void cancel() { m_timer.reset(); }
    bool isPending() const { return static_cast<bool>(m_timer); }

private:
    ns::ScopedTimer m_timer;
};
