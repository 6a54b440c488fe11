#include "foundation/ManualClock.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <cmath>
#include <string>

namespace ns {

ManualClock::ManualClock(double start) : m_now(start) {}

double ManualClock::currentTime() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

std::size_t ManualClock::sleepingThreadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sleeping;
}

void ManualClock::sleep(double seconds)
{
    std::unique_lock lock(m_mutex);
    if (!(seconds > 0))
        return;
    const double deadline = m_now + seconds;
    ++m_sleeping;
    m_sleepers.wait(lock, [&] { return m_now >= deadline || m_released; });
    --m_sleeping;
}

std::optional<Clock::WakeTime> ManualClock::wakeTimeFor(double) const
{
    return std::nullopt;
}

void ManualClock::didInstall()
{
    std::lock_guard lock(m_mutex);
    m_released = false;
}

void ManualClock::didUninstall()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_sleepers.notify_all();
}

void ManualClock::moveTo(double time)
{
    {
        std::lock_guard lock(m_mutex);
        if (time > m_now)
            m_now = time;
    }
    m_sleepers.notify_all();
    RunLoop::wakeAll();
}

void ManualClock::advance(double seconds)
{
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("ManualClock: refused to advance by " + std::to_string(seconds) + " seconds");
        return;
    }
    const double target = currentTime() + seconds;
    // The calling thread's own loop fires what falls due within the span now, one due date at a time,
    // so that the timers see the time each was due at, as they would under a real clock.
    Ref<RunLoop> own = RunLoop::currentIfAny();
    if (own && Clock::current().get() != this)
        own.reset();
    if (own) {
        while (auto due = own->nextFireDate()) {
            if (*due > target)
                break;
            moveTo(*due);
            own->fireDueTimers();
        }
    }
    moveTo(target);
    if (own)
        own->fireDueTimers();
}

} // namespace ns
