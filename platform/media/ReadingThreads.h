#pragma once
// The threads movie readers read on, kept for the next reader. A new thread costs more than the rest of
// opening a local movie: its start, and then memory that is fresh to it (its stack, its allocator's pages),
// which a thread that read before already has. A player is often followed by another (the next segment, the
// next film), so a reader takes a thread here and hands it back when it is done with it; up to kIdleLimit
// threads wait for the next reader, and any beyond that end.
//
// Every reading thread is owned here, lent or waiting: a reader holds its thread weakly, so that shutdown()
// can end them all. A thread taken is started, serves its run loop and is named "media.MovieReader". Whoever
// hands one back must have left nothing of its own on it: no task running or queued that still does its work,
// no timer scheduled. A thread handed back ends when it is not kept. Ending a thread joins it.
//
// Threads: any, but shutdown() (one lock guards the threads).

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace ns {
class Thread;
}

namespace media {

class ReadingThreads {
public:
    static constexpr std::size_t kIdleLimit = 2;
    // What a reader does when the readings end for good while it holds a thread: its blocking open or read
    // returns soon, and it reads and reports nothing more. Called on the thread that calls shutdown().
    using StopReading = std::function<void()>;

    ReadingThreads() = default;
    // Shuts down (a reset for tests drops the shared instance).
    ~ReadingThreads();
    ReadingThreads(const ReadingThreads&) = delete;
    ReadingThreads& operator=(const ReadingThreads&) = delete;

    static ReadingThreads& shared();

    // A started thread, one that waited when there is one, lent until it is handed back; `stop` is kept
    // for shutdown(). Null when no thread could start, and after shutdown().
    ns::Ref<ns::Thread> take(StopReading stop = {});
    // Keeps the thread for the next reader, or ends it when enough wait already (or after shutdown()).
    void giveBack(ns::Ref<ns::Thread> thread);
    // How many threads wait.
    std::size_t idleCount() const;

    // Ends the readings for good, at the end of the application: stops every reader that holds a thread
    // (its StopReading), ends every thread, lent or waiting, and joins it before returning, so that no
    // reading thread outlives the call. A player still playing stays as it is (playing, no finish posted,
    // its picture the last frame handed over) but reads and reports nothing more, and may be let go at any
    // time afterwards; a player prepared afterwards finishes with an error, as when no thread can start.
    // It is the shared instance's tear-down, which the end of the process runs on the main thread (a second
    // call finds nothing to end).
    void shutdown();

private:
    struct Lent {
        ns::Ref<ns::Thread> thread;
        StopReading stop;
    };

    mutable std::mutex m_mutex; // guards the members below
    std::vector<ns::Ref<ns::Thread>> m_idle;
    std::vector<Lent> m_lent;
    bool m_shutDown = false;
};

} // namespace media
