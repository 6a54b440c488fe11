/*
 * Keeps a playback position as an anchor (a position and the date it held) plus the time elapsed
 * since, while running. Two caps apply on reading: the movie's end (limitTo) and the end of the
 * data read so far (readUpTo). One mutex guards all state, so the reading thread and the main
 * thread can both query and move it. Run, hold and restartFromPosition re-anchor at the capped
 * position, so time spent stalled at the data's end is dropped, not made up.
 */
#include "media/PlaybackClock.h"

#include "foundation/Clock.h"

#include <algorithm>

namespace media {

double PlaybackClock::scheduleAt(double now) const
{
    // Ignores the read cap: anchored at 2.0 on date 10 and running, at now 13 this gives 5.0, or
    // 4.0 when the end is 4.
    double position = m_anchorPosition;
    if (m_running)
        position += std::max(0.0, now - m_anchorDate);
    return m_end ? std::min(position, *m_end) : position;
}

double PlaybackClock::positionAt(double now) const
{
    const double scheduled = scheduleAt(now);
    // With 3.5 read, the scheduled 5.0 above reads as 3.5.
    return m_readEnd ? std::min(scheduled, *m_readEnd) : scheduled;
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

bool PlaybackClock::isWaitingForData() const
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    // No wait while held, before any read, or once the read reaches the end.
    if (!m_running || !m_readEnd || (m_end && *m_readEnd >= *m_end))
        return false;
    return scheduleAt(now) >= *m_readEnd;
}

std::optional<double> PlaybackClock::dateOf(double position) const
{
    std::lock_guard guard(m_mutex);
    if (!m_running)
        return std::nullopt;
    const double reached = m_end ? std::min(position, *m_end) : position;
    // The read cap is left out: anchored at 2.0 on date 10, position 4 falls due at date 12.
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
    // Where the clock has run to so far is kept; only its future is cut.
    m_anchorPosition = std::min(scheduleAt(now), end);
    m_anchorDate = now;
    m_end = end;
}

void PlaybackClock::readUpTo(double position)
{
    std::lock_guard guard(m_mutex);
    // The read end only grows; a smaller position leaves it as it was.
    m_readEnd = m_readEnd ? std::max(*m_readEnd, position) : position;
}

void PlaybackClock::restartFromPosition()
{
    const double now = ns::Clock::now();
    std::lock_guard guard(m_mutex);
    m_anchorPosition = positionAt(now);
    m_anchorDate = now;
}

} // namespace media
