#pragma once
// The detail page's offline-cache request as the catalogue sees it. The download engine belongs to a
// subsystem above the catalogue, so the page knows it only through this seam: the downloads side registers
// a handler that takes a download record over (start-up does it, OfflineCacheRegistration), and the page's
// offline caching hands its record here. Until a handler is registered nothing is handed on.
//
// The handler is a process-wide record (ns::SharedInstance), so that a test starts without one after
// ns::resetSharedInstancesForTesting().
//
// Threads: register and request from any thread (the handler runs on the requesting thread, outside the
// seam's lock, so it may register another); the detail page requests from the main thread.

#include "foundation/Object.h"

#include <functional>

class AppUpdateInfo;

class OfflineCacheRequest {
public:
    // Takes a download record over; the record is not touched by the requester afterwards.
    using Handler = std::function<void(const ns::Ref<AppUpdateInfo>& record)>;

    // Replaces the handler (an empty one unregisters).
    static void registerHandler(Handler handler);
    // Hands the record to the handler and answers true. Without a handler nothing is handed on (one log
    // line), and a null record never is: the answer is then false.
    static bool request(const ns::Ref<AppUpdateInfo>& record);
};
