#pragma once
// The download engine's private state, shared by its source files.

#include "downloads/DownloadManager.h"
#include "foundation/NotificationCenter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace http {
class Queue;
}

namespace ns {
class Timer;
}

// What the engine keeps of an item's transfers. Under the engine's lock.
struct DownloadManager::Attempts {
    ns::Weak<AppUpdateInfo> item;
    // A transfer is under way or about to start (the main thread starts it).
    bool transferring = false;
    // Failed transfers in a row without progress, and when the next may start (monotonic clock).
    int failures = 0;
    double retryNotBefore = 0;
    // The item's place among the waiting ones: promotion takes the lowest first. A start gives the next turn
    // (the queue list's order); so does a failed transfer, which so waits behind those already waiting.
    std::uint64_t turn = 0;
    // Redirects followed since the last start or resume.
    int redirects = 0;
};

struct DownloadManager::State {
    // Main thread.
    std::shared_ptr<http::Queue> networkQueue;
    std::vector<ns::Ref<DownloadTask>> downloadTaskArray;
    std::weak_ptr<DownloadManagerDelegate> delegate;
    ns::Ref<ns::Timer> stallTimer;
    bool lastNetwork = false;
    // Under the engine's lock.
    std::map<const AppUpdateInfo*, Attempts> attempts;
    std::uint64_t lastTurn = 0;
};

// Posts the notice on the main thread: at once when called there, else through the main loop.
void postDownloadNotice(const char* name, ns::Value object = {});
