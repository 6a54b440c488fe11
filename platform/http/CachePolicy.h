#pragma once
// How a request uses its response cache, and where the cache keeps what it stores.

#include <cstdint>

namespace http {

// Flags; combine with |. UseDefault (0) means the cache's default policy.
enum CachePolicy : std::uint32_t {
    UseDefaultCachePolicy = 0,
    DoNotReadFromCacheCachePolicy = 1,      // always load; the reply may still be stored
    DoNotWriteToCacheCachePolicy = 2,       // never store the reply
    AskServerIfModifiedWhenStaleCachePolicy = 4, // a fresh stored reply is used as it is; a stale one is revalidated
    AskServerIfModifiedCachePolicy = 8,     // a stored reply is always revalidated (If-None-Match / If-Modified-Since)
    OnlyLoadIfNotCachedCachePolicy = 16,    // a stored reply, fresh or stale, is used without asking
    DontLoadCachePolicy = 32,               // never load: a stored reply or a failure
    FallbackToCacheIfLoadFailsCachePolicy = 64, // a stored reply answers when the load fails (no connection, time-out)
};

enum class CacheStoragePolicy {
    SessionDuration, // kept in "SessionStore", emptied when a cache opens the folder in a new process
    Permanent,       // kept in "PermanentStore" across processes
};

} // namespace http
