#pragma once
// The one cache manager of the process: it owns the shared request queue that every app-store service
// request and every image request runs on (at most 4 at a time, started at once, one failure cancels
// nothing else) and the on-disk response cache under Caches, tells where that cache keeps the body of
// an address, and empties the permanently stored responses ("PermanentStore") once that store is 3 days
// old.
//
// The store's age is counted from a creation date the manager records itself, at the clock's time, in a
// marker file inside the store (kCreationMarkerName): when a response cache it makes sets up the store,
// or when it first finds a store without a marker. Folder dates are not used: Linux records no birth
// time on every file system, and the folder's modification time moves with every stored response and
// with the purge itself. A store that is removed takes its marker with it, so a new store is dated anew;
// the purge writes the marker back after emptying the store, so once the store is 3 days old every
// later purge empties it again.
//
// Threads: shareInstance, clearCacheData and purgePermanentStore from any thread; everything else on the main thread (the
// queue's and the requests' callbacks arrive there). The purge runs on a short-lived thread of its own.

#include "foundation/Object.h"
#include "http/CachePolicy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Thread;
}

namespace http {
class DownloadCache;
class Queue;
class Request;
}

class CacheManager : public ns::Object {
public:
    // Age in whole seconds at which the permanent store is emptied (3 days).
    static constexpr long long kPermanentStoreMaxAge = 259200;
    static constexpr const char* kPermanentStoreName = "PermanentStore";
    static constexpr const char* kCreationMarkerName = ".created";
    // How every cached service and image request uses the cache: a stale copy is revalidated with the
    // server, and the stored copy answers when the load fails.
    static constexpr std::uint32_t kCachePolicy
        = http::AskServerIfModifiedWhenStaleCachePolicy | http::FallbackToCacheIfLoadFailsCachePolicy;

    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    // The one instance, made on the first call; it lives for the process. A shared instance: a reset for tests
    // (main thread) first cancels the queue's requests (each reaches its fail callback on the main loop) and
    // waits for a purge still running; the next one has a fresh queue and no response cache, on the Caches
    // folder of the sandbox then current.
    static CacheManager& shareInstance();

    // The file where the response cache keeps (or would keep) the permanently stored body of a GET of
    // the address. Makes the response cache on first use.
    std::string getCachePathByUrl(const std::string& url);
    // Queues the request on the shared queue, which runs it.
    void addServiceRequest(const std::shared_ptr<http::Request>& request);
    // Starts the purge on a background thread and returns at once.
    void clearCacheData();
    // The purge itself, on the calling thread: when the permanent store is at least 3 days old, removes
    // every response stored in it (the folder stays). Answers whether it emptied the store.
    bool purgePermanentStore();

    std::shared_ptr<http::DownloadCache> responseCache() const { return m_responseCache; }
    void setResponseCache(const std::shared_ptr<http::DownloadCache>& cache) { m_responseCache = cache; }
    std::shared_ptr<http::Queue> requestQueue() const { return m_requestQueue; }

    // A new response cache on the Caches folder (the one the shared cache uses); records the permanent
    // store's creation date if it has none. For requests that keep a cache of their own.
    static std::shared_ptr<http::DownloadCache> makeResponseCache();

private:
    friend class ImageServiceRequest;

    CacheManager();

    static std::string permanentStorePath();
    static std::string creationMarkerPath();
    // The permanent store's creation date (clock seconds), recording "now" for a store that has no
    // marker yet; nothing when the store does not exist.
    static std::optional<double> permanentStoreCreationDate();
    static void recordCreationDate(double date);

    void makeQueue();
    // The tear-down of a reset for tests.
    void shutdown();

    std::shared_ptr<http::Queue> m_requestQueue;
    std::shared_ptr<http::DownloadCache> m_responseCache;
    std::vector<std::shared_ptr<ns::Thread>> m_purgeThreads; // started by clearCacheData, until seen finished
};

