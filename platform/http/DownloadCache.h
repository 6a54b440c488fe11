#pragma once
// A disk cache of replies under one storage folder: "SessionStore" for replies kept for the process's
// life (emptied when a cache first opens the folder in a process, or on demand) and "PermanentStore"
// for replies kept across processes. Each stored reply is two files named after the SHA-1 of its
// address: the body (<hash>.body, the file pathToCachedResponseDataForURL names) and its record
// (<hash>.meta: status, fields, expiry, and the body's length and SHA-1). Each is written atomically,
// the body first; a record whose body does not match its length and digest (a process killed between
// the two writes, a body changed on disk) reads as no stored reply, so a reader gets one whole reply or
// none. The first opening of a folder in a process also removes the temporary files of writes a kill
// interrupted. Expiry dates read ns::Clock.
//
// Only GET replies are stored. Any thread may call any member (one lock guards the files).

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/CachePolicy.h"
#include "http/Headers.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace http {

class Request;

class DownloadCache : public ns::Object {
public:
    struct CachedResponse {
        int statusCode = 0;
        Headers headers;
        double expires = 0; // seconds since 1970 on ns::Clock
        std::string bodyPath;
    };

    DownloadCache() = default;

    std::shared_ptr<DownloadCache> init();
    std::string storagePath() const;
    // Makes the folder and its two stores; empties the session store and removes leftovers of
    // interrupted writes the first time this process opens the folder.
    void setStoragePath(const std::string& path);

    // The cache policy used by requests whose policy is UseDefaultCachePolicy.
    std::uint32_t defaultCachePolicy() const;
    void setDefaultCachePolicy(std::uint32_t policy);
    // Freshness given to a stored reply that carries no max-age when the request sets no seconds.
    double defaultSecondsToCache() const;
    void setDefaultSecondsToCache(double seconds);

    // Stores a reply for an address. maxAge in seconds from now (0 or less: stale at once).
    [[nodiscard]] bool storeResponse(const std::string& url, int statusCode, const Headers& headers,
        const ns::Data& body, double maxAge, CacheStoragePolicy policy);
    // Stores the finished reply of a GET request under its storage policy (honours "no-store").
    [[nodiscard]] bool storeResponseForRequest(const Request& request);
    void removeCachedDataForURL(const std::string& url);

    // The stored reply for an address (permanent store first), if any.
    std::optional<CachedResponse> cachedResponseForURL(const std::string& url) const;
    std::optional<ns::Data> cachedResponseDataForURL(const std::string& url) const;
    std::optional<Headers> cachedResponseHeadersForURL(const std::string& url) const;
    // A stored reply exists and has not expired.
    bool isCachedDataCurrentForRequest(const Request& request) const;

    // The file that holds (or would hold) the body of the address: an existing stored body if there
    // is one, else the permanent store's path. Same address, same path.
    std::string pathToCachedResponseDataForURL(const std::string& url) const;
    // The file that holds (or would hold) the body of the request under its storage policy.
    std::string pathToStoreCachedResponseDataForRequest(const Request& request) const;
    std::string pathToCachedResponseDataForURL(const std::string& url, CacheStoragePolicy policy) const;

    // Removes every reply stored under the policy; the store's folder stays.
    void clearCachedResponsesForStoragePolicy(CacheStoragePolicy policy);

private:
    std::string storeFolder(CacheStoragePolicy policy) const;
    std::string basePath(const std::string& url, CacheStoragePolicy policy) const;
    std::optional<CachedResponse> readRecord(const std::string& url, CacheStoragePolicy policy) const;

    mutable std::recursive_mutex m_lock; // guards the members below and the files of the stores
    std::string m_storagePath;
    std::uint32_t m_defaultPolicy = AskServerIfModifiedWhenStaleCachePolicy | FallbackToCacheIfLoadFailsCachePolicy;
    double m_defaultSecondsToCache = 0;
};

} // namespace http
