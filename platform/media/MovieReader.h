#pragma once
// Reads one movie for a movie player, on a thread of its own. It opens the address (MovieAddress, MovieInput)
// with libavformat, reads the streams, the duration and the first packet, then reads the packets paced by their
// times against the player's PlaybackClock: a packet is held until the clock reaches its time, then handed over
// (the video packets to the MovieFrameStore) and the next one is read. At the end of the stream it waits for
// the clock to reach the end.
//
// Reports (Events) run on the reading thread, in this order: `opened` once, when the first packet has been
// read; `delivered` after each round of packets handed over, with how far the movie has been handed over;
// `finished` once, Completed when the clock reaches the end, Failed when the address cannot be opened, is not
// media, a read fails or stalls, or the stream breaks off before its end (a failed open reports `finished`
// alone). Nothing is reported after `finished`.
//
// An open, and each read, that stalls for the network time limit (real seconds) fails.
//
// Threads: made, started, told of clock changes and destroyed on one thread (the main thread). The reading
// thread is one of ReadingThreads. Destroying the reader cancels a blocking open or read and waits until the
// thread has left the reading, then hands the thread back: no report runs once the destructor returns.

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

    struct Events {
        std::function<void(double duration, ui::Size naturalSize)> opened;
        std::function<void(double playableDuration)> delivered;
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
    ns::Ref<ns::Thread> m_thread;
};

} // namespace media
