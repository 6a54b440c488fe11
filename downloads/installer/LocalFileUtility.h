#pragma once
// The installer's local cache clearing: clearLocalCacheFile hands the work to the utility's own thread and
// returns at once. The work empties the permanent store of the HTTP client's response cache in Caches and
// deletes every folder directly inside Caches/IPA; the files there (downloaded packages and cached videos)
// stay. Folders that cannot be deleted and an empty cache pass without a message.
//
// The thread starts when the utility is made and serves its run loop, kept busy by a repeating 10 s timer,
// for the rest of the process (a reset for tests stops it and waits for work under way).
//
// Threads: getInstance and clearLocalCacheFile on any thread; clearLocalCacheFileWork on the utility's
// thread.

#include "foundation/Object.h"

namespace ns {
class Thread;
class Timer;
}

class LocalFileUtility : public ns::Object {
public:
    static constexpr double kKeepAliveSeconds = 10.0;

    LocalFileUtility() = default;

    // The one utility, made (with its thread started) on the first call.
    static LocalFileUtility& getInstance();
    ns::Ref<LocalFileUtility> init();

    void clearLocalCacheFile();
    void clearLocalCacheFileWork();

    // The utility's thread.
    ns::Ref<ns::Thread> moniterThread() const { return m_moniterThread; }

private:
    void synMoniterThread();
    void onMoniterThreadUpdate(ns::Timer& timer);
    void shutdown();

    ns::Ref<ns::Thread> m_moniterThread;
    ns::Ref<ns::Timer> m_timer; // the utility's thread only
};
