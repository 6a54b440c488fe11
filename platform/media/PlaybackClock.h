#pragma once
// The playback position of one movie player, read against ns::Clock: it runs while the movie plays and stands
// still otherwise, and never passes the movie's end once that is known. The main thread runs and holds it; the
// reading thread paces the packets by it. Any thread; one lock guards it.

#include <mutex>
#include <optional>

namespace media {

class PlaybackClock {
public:
    // Seconds into the movie now.
    double position() const;
    bool isRunning() const;
    // The clock date (ns::Clock seconds) the position reaches `position` at (not past the end); nothing while
    // the clock stands still.
    std::optional<double> dateOf(double position) const;

    // Runs on from the position.
    void run();
    // Stands still at the position.
    void hold();
    // Stands still at the given position.
    void holdAt(double position);
    // The position never passes `end` (seconds).
    void limitTo(double end);

private:
    double positionAt(double now) const;

    mutable std::mutex m_mutex; // guards the members below
    bool m_running = false;
    double m_anchorPosition = 0; // the position at m_anchorDate
    double m_anchorDate = 0;     // clock seconds
    std::optional<double> m_end;
};

} // namespace media
