#pragma once
// The time source of the whole system: every date, timer and delayed perform reads Clock::now().
// By default it is the real clock (seconds since 1970 from the system clock). Tests install a
// ManualClock and move time on with advance(); run loops and sleepers follow whichever clock is
// installed. Every member may be called on any thread.

#include "foundation/Value.h"

#include <chrono>
#include <memory>
#include <optional>

namespace ns {

class Clock {
public:
    using WakeTime = std::chrono::steady_clock::time_point;

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    // Seconds since 1970-01-01 00:00:00 UTC on the installed clock.
    static double now();
    // Seconds on a clock that never jumps (for measuring spans such as speeds): the real clock's steady
    // time, or a manual clock's own time.
    static double monotonicNow();
    static Date date();
    // A date later than anything the system waits for; a run until it never times out.
    static Date distantFuture();

    // Blocks the calling thread for the given seconds of clock time (real: a plain sleep; manual:
    // until the clock has been advanced to the deadline, or the clock is uninstalled).
    static void sleepFor(double seconds);

    // The installed clock; never null.
    static std::shared_ptr<Clock> current();
    // Installs a clock for every thread; null puts the real clock back. Run loops re-read the time.
    static void install(std::shared_ptr<Clock> clock);

    // Installs a clock for its lifetime and puts the previous one back afterwards.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<Clock> clock);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<Clock> m_previous;
    };

    // This clock's time, seconds since 1970.
    virtual double currentTime() const = 0;
    // This clock's steady time (any origin); a clock that cannot jump answers its own time.
    virtual double monotonicTime() const { return currentTime(); }
    // Blocks for the given seconds of this clock's time.
    virtual void sleep(double seconds) = 0;
    // When a run loop waits for `date` (seconds since 1970): the real moment to wake up, or nothing
    // when only this clock's own advance can bring that date (the loop is woken then).
    virtual std::optional<WakeTime> wakeTimeFor(double date) const = 0;
    // Whether a repeating timer that fell behind fires once for every period it missed (a manual
    // clock jumping forward) or only once, skipping to its next future date (a busy real loop).
    virtual bool replaysMissedPeriods() const = 0;

protected:
    virtual void didInstall() {}
    virtual void didUninstall() {}
};

} // namespace ns
