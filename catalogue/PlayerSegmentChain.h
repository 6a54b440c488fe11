#pragma once
// Plays a video's list of segments one after the other, for the detail page. The player screen that played
// segment N - 1 tells the page that N may follow, and the page hands that on here: segment N opens
// kNextSegmentDelay later in a new player screen of the same kind as the one that ended, presented from the
// page with the page as its delegate (so that its end comes back the same way), when N lies within the
// segments the resolver holds at that moment (a negative N never does). A new video drops the opening still
// due (cancel()); so does a later end, which replaces it.
//
// The page is not retained: once it is gone nothing opens. The resolver is shared with the page. Main thread
// only (the page checks it at its entry points).

#include "foundation/Object.h"
#include "foundation/ScopedTimer.h"

#include <cstdint>

class PlayerAddressResolver;
namespace ui {
class ViewController;
}

class PlayerSegmentChain : public ns::Object {
public:
    // Seconds between the end of a segment and the opening of the next one.
    static constexpr double kNextSegmentDelay = 1.0;

    PlayerSegmentChain(const ns::Ref<ui::ViewController>& page, ns::Ref<PlayerAddressResolver> resolver);

    // Opens segment `next` after the delay, in the screen with the interstitial advert when `controlFull`,
    // else in the one with the full-screen advert; replaces an opening still due.
    void scheduleNext(std::int64_t next, bool controlFull);
    // Opens the segment now, in the screen of that kind; nothing when it lies outside the segments.
    void open(std::int64_t segment, bool controlFull);
    // Drops the opening still due.
    void cancel();

private:
    ns::Weak<ui::ViewController> m_page;
    ns::Ref<PlayerAddressResolver> m_resolver;
    ns::ScopedTimer m_nextSegment;
};
