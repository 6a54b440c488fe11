#include "media/PlaybackClock.h"

#include "foundation/Clock.h"

#include <algorithm>

namespace media {

double PlaybackClock::positionAt(double now) const
{
    double position = m_anchorPosition;
    if (m_running)
        position += std::max(0.0, now - m_anchorDate);
    return m_end ? std::min(position, *m_end) : position;
}

double PlaybackClock::position() const
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    return positionAt(now);
}

bool PlaybackClock::isRunning() const
{
    std::lock_guard guard(m_mutex);
    return m_running;
}

std::optional<double> PlaybackClock::dateOf(double position) const
{
    std::lock_guard guard(m_mutex);
    if (!m_running)
        return std::nullopt;
    const double reached = m_end ? std::min(position, *m_end) : position;
    return m_anchorDate + (reached - m_anchorPosition);
}

void PlaybackClock::run()
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    m_anchorPosition = positionAt(now);
    m_anchorDate = now;
    m_running = true;
}

void PlaybackClock::hold()
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    m_anchorPosition = positionAt(now);
    m_anchorDate = now;
    m_running = false;
}

void PlaybackClock::holdAt(double position)
{
    std::lock_guard guard(m_mutex);
    m_anchorPosition = position;
    m_anchorDate = ns::Clock::now();
    m_running = false;
}

void PlaybackClock::limitTo(double end)
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    // The position so far is kept; only its future is cut.
    m_anchorPosition = positionAt(now);
    m_anchorDate = now;
    m_end = end;
    m_anchorPosition = std::min(m_anchorPosition, end);
}

} // namespace media
