#pragma once
// The playback position of one movie player, read against ns::Clock: it runs while the movie plays and stands
// still otherwise, never passes the movie's end once that is known, and never passes the end of the data read
// so far (what the picture can show): while the reading lags behind, the position waits at the data's end. The
// main thread runs and holds it; the reading thread tells it how far the data reaches and paces the packets by
// it. Any thread; one lock guards it.

#include <mutex>
#include <optional>

namespace media {

class PlaybackClock {
public:
    // Seconds into the movie now.
    double position() const;
    bool isRunning() const;
    // Whether the clock runs but its position stands at the end of the data read, short of the movie's end.
    bool isWaitingForData() const;
    // The clock date (ns::Clock seconds) the clock runs to `position` at (not past the end); nothing while
    // the clock stands still. The position gets there only when the data read reaches that far.
    std::optional<double> dateOf(double position) const;

    // Runs on from the position.
    void run();
    // Stands still at the position.
    void hold();
    // Stands still at the given position.
    void holdAt(double position);
    // The position never passes `end` (seconds).
    void limitTo(double end);
    // The data read reaches `position` (seconds into the movie); a smaller value than before changes nothing.
    void readUpTo(double position);
    // Goes on from the position now: the time the position waited at the end of the data read is not made up.
    void restartFromPosition();

private:
    // Where the clock has run to: the position unless the data read holds it back.
    double scheduleAt(double now) const;
    double positionAt(double now) const;

    mutable std::mutex m_mutex; // guards the members below
    bool m_running = false;
    double m_anchorPosition = 0; // the position at m_anchorDate
    double m_anchorDate = 0;     // clock seconds
    std::optional<double> m_end;
    std::optional<double> m_readEnd; // nothing until data is read
};

} // namespace media
