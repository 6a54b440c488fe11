#pragma once
// Paces the looks a terminal console takes at a screen that changes by itself (replies, timers, downloads
// under way), so that it reprints at most once a second and a person can read what it shows: after a look,
// the next one waits until the second is over. Work that arrives in between is not lost: the pacer then
// keeps a timer on the main loop for the end of the second, which wakes the loop, and the look it allows
// there shows the last state. Seconds are the installed clock's (ns::Clock). Main thread only.

#include "foundation/ScopedTimer.h"

namespace console {

class ReprintPacer {
public:
    // The shortest span between two looks, in seconds.
    static constexpr double kInterval = 1.0;

    // Whether the screen may be looked at now. When not, the main loop is woken when it may.
    bool mayLook();
    // The screen was looked at (and printed when it had changed), by the pacer's owner or by a command.
    void looked();

private:
    double m_lastLook = 0;
    bool m_hasLooked = false;
    ns::ScopedTimer m_wakeUp;
};

} // namespace console
