#pragma once
// A clock that stands still until a test moves it. advance(seconds) moves time forward and wakes every
// run loop and every sleeper; on the calling thread's own run loop (the main loop for a test) the timers
// that fall due within the span fire before advance returns, in due order, stepping time to each due
// date in turn, so a repeating timer fires once per period crossed and timers scheduled during the span
// fire when they come due. Other threads' loops catch up when they wake. Any thread may call it.

#include "foundation/Clock.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace ns {

class ManualClock : public Clock {
public:
    // 2014-05-13 16:53:20 UTC: a fixed start so that tests see the same dates on every run.
    static constexpr double kDefaultStart = 1400000000.0;

    explicit ManualClock(double start = kDefaultStart);

    // Moves time forward; a negative or non-finite span is refused with a log line.
    void advance(double seconds);
    // How many threads are blocked in sleep() on this clock; tests wait for a sleeper before advancing.
    std::size_t sleepingThreadCount() const;

    double currentTime() const override;
    void sleep(double seconds) override;
    std::optional<WakeTime> wakeTimeFor(double date) const override;
    bool replaysMissedPeriods() const override { return true; }

protected:
    void didInstall() override;
    void didUninstall() override;

private:
    // Sets the time (never backwards) and wakes sleepers and run loops.
    void moveTo(double time);

    mutable std::mutex m_mutex; // guards the members below
    std::condition_variable m_sleepers;
    double m_now;
    std::size_t m_sleeping = 0;
    bool m_released = false; // set while uninstalled: sleepers return instead of waiting forever
};

} // namespace ns
