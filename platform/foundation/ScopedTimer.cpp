/*
 * Holds at most one timer and invalidates it when the holder is destroyed, assigned over or given
 * another, all through reset().
 */
#include "foundation/ScopedTimer.h"

#include <utility>

namespace ns {

ScopedTimer::ScopedTimer(Ref<Timer> timer) : m_timer(std::move(timer)) {}

ScopedTimer::~ScopedTimer()
{
    reset();
}

ScopedTimer::ScopedTimer(ScopedTimer&& other) noexcept : m_timer(std::move(other.m_timer)) {}

ScopedTimer& ScopedTimer::operator=(ScopedTimer&& other) noexcept
{
    if (this != &other)
        reset(std::move(other.m_timer));
    return *this;
}

void ScopedTimer::reset(Ref<Timer> timer)
{
    Ref<Timer> previous = std::exchange(m_timer, std::move(timer));
    // Handing back the timer already held does not invalidate it.
    if (previous && previous != m_timer)
        previous->invalidate();
}

} // namespace ns
