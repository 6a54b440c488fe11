#pragma once
// Clears the installer's local caches on request of its settings: every reply the HTTP client's response
// cache under Caches keeps permanently, and every folder directly inside Caches/IPA (left there by unpacked
// or interrupted work). The files directly in Caches/IPA, the downloaded packages and cached videos, stay.
// Folders that cannot be removed and an empty cache pass without a message.
//
// The work runs on the utility's own thread, which it starts when it is made and which serves its run loop
// for the rest of the process (a reset for tests stops it); callers never wait.
//
// Threads: getInstance and clearLocalCacheFile on any thread; clearLocalCacheFileWork on the utility's thread.

#include "foundation/Object.h"

namespace ns {
class Thread;
}

class LocalFileUtility : public ns::Object {
public:
    // The utility, made on the first call. A shared instance: a reset for tests stops its thread.
    static LocalFileUtility& getInstance();

    // Starts the thread.
    ns::Ref<LocalFileUtility> init();

    // Carries clearLocalCacheFileWork to the thread without waiting.
    void clearLocalCacheFile();
    // The clearing itself (the utility's thread).
    void clearLocalCacheFileWork();

    const ns::Ref<ns::Thread>& moniterThread() const { return m_moniterThread; }

private:
    // The tear-down of a reset for tests.
    void shutdown();

    ns::Ref<ns::Thread> m_moniterThread; // set by init, taken by shutdown
};
