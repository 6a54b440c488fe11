/*
 * Each pending redraw is one non-repeating timer aimed at the next whole second.
 */
#include "downloads/screens/PacedRedraw.h"

#include "foundation/Clock.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Timer.h"

#include <cmath>
#include <utility>

void PacedRedraw::request(std::function<void()> redraw)
{
    ns::checkMainThread();
    if (isPending())
        return;
    const double now = ns::Clock::now();
    // At now 12.3 the delay is 12 + 1 - 12.3 = 0.7, so it fires at 13.0.
    m_timer.reset(ns::Timer::scheduledTimer(std::floor(now) + 1 - now, ns::Timer::Repeats::No,
        [redraw = std::move(redraw)](ns::Timer&) { redraw(); }));
}
