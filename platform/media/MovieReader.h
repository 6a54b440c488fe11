#pragma once
// Reads one movie for a movie player, on a thread of its own. It opens the address (MovieAddress, MovieInput)
// with libavformat, reads the streams, the duration and the first packet, then reads the packets paced by their
// times against the player's PlaybackClock: a packet is held until the clock reaches its time, then handed over
// (the video packets to the MovieFrameStore) and the next one is read. At the end of the stream it waits for
// the clock to reach the end.
//
// The clock never runs past the data read (PlaybackClock::readUpTo): while a read waits for its bytes, the
// position waits at the end of what was read, and the time it waits is not made up once they come.
//
// Reports (Events) run on the reading thread, in this order: `opened` once, when the first packet has been
// read; `delivered` after each round of packets handed over (before the next read, which may wait for its
// bytes), with how far the movie has been handed over; `waiting` true when the position has reached the end of
// the data read while the clock ran on and a read still waits for its bytes, then false once the data is ahead
// of the position again (or read to its end); `finished` once, Completed when the clock reaches the end, Failed
// when the address cannot be opened, is not media, a read fails or stalls, or the stream breaks off before its
// end (a failed open reports `finished` alone). Nothing is reported after `finished`.
//
// A wait shows while the read is under way: once the read has lasted kWaitingReadSeconds (real time) and the
// position stands at the data's end, the reader notices it when the network layer checks back between its
// polls (libavformat's interrupt callback, at least every tenth of a second while it waits). A read that
// returns sooner only catches up with the clock (one that jumped, or a timer that came late).
//
// An open, and each read, that stalls for the network time limit (real seconds) fails.
//
// Threads: made, started, told of clock changes and destroyed on one thread (the main thread). The reading
// thread is one of ReadingThreads, held weakly. Destroying the reader cancels a blocking open or read and waits
// until the thread has left the reading, then hands the thread back: no report runs once the destructor
// returns. ReadingThreads::shutdown() cancels the reading in the same way and ends the thread; the reader is
// then left with nothing to read on, and its destructor has nothing to wait for.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace media {

class MovieFrameStore;
class PlaybackClock;

class MovieReader {
public:
    enum class End { Completed, Failed };

    // Real seconds a read lasts before it counts as a wait, when the position stands at the data's end.
    static constexpr double kWaitingReadSeconds = 0.5;

    struct Events {
        std::function<void(double duration, ui::Size naturalSize)> opened;
        std::function<void(double playableDuration)> delivered;
        std::function<void(bool waiting)> waiting;
        std::function<void(End end, double endPosition)> finished;
    };

    MovieReader(std::string address, std::shared_ptr<PlaybackClock> clock, std::shared_ptr<MovieFrameStore> frames,
        Events events, double networkTimeLimitSeconds);
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    // Opens the address on a reading thread; false when no thread could start (nothing is reported then), or
    // when started already.
    bool start();
    // The clock was run or held: the reading thread paces by it anew.
    void clockDidChange();

private:
    class Work;
    std::shared_ptr<Work> m_work;
    bool m_started = false;
    ns::Weak<ns::Thread> m_thread;
};

} // namespace media
