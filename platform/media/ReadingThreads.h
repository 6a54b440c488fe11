#pragma once
// The threads movie readers read on, kept for the next reader. A new thread costs more than the rest of
// opening a local movie: its start, and then memory that is fresh to it (its stack, its allocator's pages),
// which a thread that read before already has. A player is often followed by another (the next segment, the
// next film), so a reader takes a thread here and hands it back when it is done with it; up to kIdleLimit
// threads wait for the next reader, and any beyond that end.
//
// A thread taken is started, serves its run loop and is named "media.MovieReader". Whoever hands one back
// must have left nothing of its own on it: no task running or queued that still does its work, no timer
// scheduled. A thread handed back ends when it is not kept; the waiting ones end when a reset for tests drops
// the shared instance. Ending a thread joins it.
//
// Threads: any (one lock guards the idle threads).

#include "foundation/Object.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace ns {
class Thread;
}

namespace media {

class ReadingThreads {
public:
    static constexpr std::size_t kIdleLimit = 2;

    ReadingThreads() = default;
    ReadingThreads(const ReadingThreads&) = delete;
    ReadingThreads& operator=(const ReadingThreads&) = delete;

    static ReadingThreads& shared();

    // A started thread, one that waited when there is one; null when no thread could start.
    ns::Ref<ns::Thread> take();
    // Keeps the thread for the next reader, or ends it when enough wait already.
    void giveBack(ns::Ref<ns::Thread> thread);
    // How many threads wait.
    std::size_t idleCount() const;

private:
    mutable std::mutex m_mutex; // guards m_idle
    std::vector<ns::Ref<ns::Thread>> m_idle;
};

} // namespace media
