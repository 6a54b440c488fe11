/*
 * Makes timers, clamps their intervals, hands them to a run loop and runs their callbacks. Both
 * scheduling entry points lead into schedule(), which records the loop weakly and answers null
 * when the loop refuses the timer. The callback sits in a shared_ptr so that fire() can copy it
 * under m_mutex and call it outside the lock. invalidate() swaps it out under the same lock, and a
 * call already running keeps its copy.
 */
#include "foundation/Timer.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <exception>
#include <string>

namespace ns {

namespace {
    // The shortest interval of a repeating timer, as on the platform.
    constexpr double kShortestRepeatInterval = 0.0001;
}

Timer::Timer(Made, double interval, Repeats repeats, Ref<Object> target, Callback callback)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_callback(std::make_shared<const Callback>(std::move(callback)))
    , m_target(std::move(target))
{
}

Ref<Timer> Timer::scheduledTimer(double interval, Repeats repeats, Callback callback)
{
    return schedule(*RunLoop::current(), interval, repeats, nullptr, std::move(callback));
}

Ref<Timer> Timer::scheduleWithTarget(double interval, Ref<Object> target, Callback callback, Repeats repeats)
{
    if (!target)
        return nullptr;
    return schedule(*RunLoop::current(), interval, repeats, std::move(target), std::move(callback));
}

Ref<Timer> Timer::schedule(RunLoop& loop, double interval, Repeats repeats, Ref<Object> target, Callback callback)
{
    if (!callback)
        return nullptr;
    // !(interval >= 0) holds for negatives and NaN. A NaN also fails > 0, so it becomes 0, as -5
    // does, while 2e12 becomes 1e12.
    if (!(interval >= 0) || interval > 1e12) // also NaN
        interval = interval > 0 ? 1e12 : 0;
    // For example, a repeating interval of 0 becomes 0.0001 seconds.
    if (repeats == Repeats::Yes && interval < kShortestRepeatInterval)
        interval = kShortestRepeatInterval;
    auto timer = alloc<Timer>(Made {}, interval, repeats, std::move(target), std::move(callback));
    timer->m_loop = loop.self<RunLoop>();
    if (!loop.scheduleTimer(timer, interval)) {
        timer->invalidate();
        return nullptr;
    }
    return timer;
}

void Timer::invalidate()
{
    // The exchange lets only the first call do the work; later or racing calls return at once.
    if (!m_valid.exchange(false))
        return;
    if (auto loop = m_loop.lock())
        loop->unscheduleTimer(*this);
    std::shared_ptr<const Callback> callback;
    Ref<Object> target;
    {
        std::lock_guard lock(m_mutex);
        callback.swap(m_callback);
        target.swap(m_target);
    }
    // Released here, outside the lock; a call already running keeps its own reference.
}

void Timer::fire()
{
    if (!m_valid.load())
        return;
    std::shared_ptr<const Callback> callback;
    Ref<Object> target;
    {
        std::lock_guard lock(m_mutex);
        callback = m_callback;
        target = m_target;
    }
    // Keeps this timer alive through the call, even when the callback drops the last outside reference.
    Ref<Timer> keepAlive = self<Timer>();
    if (callback && *callback) {
        try {
            (*callback)(*this);
        } catch (const std::exception& error) {
            log(std::string("Timer: a callback threw: ") + error.what());
        } catch (...) {
            log("Timer: a callback threw");
        }
    }
    // A one-shot timer is invalidated after its call even when the callback threw or fire() was
    // called by hand.
    if (m_repeats == Repeats::No)
        invalidate();
}

Ref<Object> Timer::target() const
{
    std::lock_guard lock(m_mutex);
    return m_target;
}

} // namespace ns
