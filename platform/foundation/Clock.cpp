#include "foundation/Clock.h"

#include "foundation/RunLoop.h"

#include <cmath>
#include <mutex>
#include <thread>

namespace ns {

namespace {

    // Seconds since 1970 from the system clock; waits map onto the steady clock so that a loop waiting
    // for a date wakes after the right span even while the system clock is adjusted.
    class RealClock final : public Clock {
    public:
        double currentTime() const override
        {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        }
        double monotonicTime() const override
        {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        }

        void sleep(double seconds) override
        {
            if (seconds > 0 && std::isfinite(seconds))
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }

        std::optional<WakeTime> wakeTimeFor(double date) const override
        {
            // Long waits wake up once an hour and look again; this also keeps the arithmetic in range.
            constexpr double kLongestWait = 3600;
            double remaining = date - currentTime();
            if (!(remaining < kLongestWait))
                remaining = kLongestWait;
            if (remaining < 0)
                remaining = 0;
            return std::chrono::steady_clock::now()
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(remaining));
        }

        bool replaysMissedPeriods() const override { return false; }
    };

    // Neither is ever destroyed, so that threads still running at exit can read the clock.
    std::mutex& installedLock()
    {
        static auto* lock = new std::mutex;
        return *lock;
    }

    // Guarded by installedLock().
    std::shared_ptr<Clock>& installedClock()
    {
        static auto* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
        return *clock;
    }

} // namespace

std::shared_ptr<Clock> Clock::current()
{
    std::lock_guard lock(installedLock());
    return installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    if (!clock)
        clock = std::make_shared<RealClock>();
    std::shared_ptr<Clock> previous;
    {
        std::lock_guard lock(installedLock());
        previous = installedClock();
        installedClock() = clock;
    }
    if (previous == clock)
        return;
    previous->didUninstall();
    clock->didInstall();
    RunLoop::wakeAll();
}

double Clock::now()
{
    return current()->currentTime();
}

double Clock::monotonicNow()
{
    return current()->monotonicTime();
}

Date Clock::date()
{
    return Date { now() };
}

Date Clock::distantFuture()
{
    // The first day of the year 4001.
    return Date { 64092211200.0 };
}

void Clock::sleepFor(double seconds)
{
    current()->sleep(seconds);
}

Clock::Scope::Scope(std::shared_ptr<Clock> clock) : m_previous(Clock::current())
{
    Clock::install(std::move(clock));
}

Clock::Scope::~Scope()
{
    Clock::install(std::move(m_previous));
}

} // namespace ns
