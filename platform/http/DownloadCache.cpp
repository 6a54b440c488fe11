/*
 * Keeps replies on disk as pairs of files named by the SHA-1 of the address, a .body and a .meta
 * record, in one of two store folders under the storage path. Storing writes the body, then the
 * record, then removes the copy in the other store; reading finds the record, checks the body's
 * length and digest against it, and answers the body's path with the status, expiry and headers.
 * storeFolder, basePath and readRecord read m_storagePath unguarded and are only called with
 * m_lock held. storeResponse, cachedResponseForURL and clearCachedResponsesForStoragePolicy do
 * nothing with an empty storage path.
 */
#include "http/DownloadCache.h"

#include "foundation/Clock.h"
#include "foundation/Digest.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "http/CacheFolderCleanup.h"
#include "http/Request.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

namespace http {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSessionStore = "SessionStore";
constexpr const char* kPermanentStore = "PermanentStore";
// Stored bodies are checked against their record on every read: large reads keep that cheap.
constexpr std::size_t kDigestChunkSize = 64 * 1024;
// Stored files are named by the SHA-1 of their address, and records keep their body's SHA-1: hexadecimal text.
constexpr std::size_t kSHA1HexLength = 40;

void emptyFolder(const std::string& folder)
{
    std::error_code error;
    // Removes each entry with its contents but keeps the folder itself; an entry that fails is
    // logged and the rest still go.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code removeError;
        fs::remove_all(entry->path(), removeError);
        if (removeError)
            ns::log("http::DownloadCache: cannot remove " + entry->path().string() + ": " + removeError.message());
    }
}

// A stored file's name: the address's SHA-1, then ".body" or ".meta".
bool isStoredFileName(std::string_view name)
{
    // 45 characters: 40 lowercase hex digits plus ".body" or ".meta", both five long.
    return name.size() == kSHA1HexLength + 5 && isLowercaseHex(name.substr(0, kSHA1HexLength), kSHA1HexLength)
        && (name.ends_with(".body") || name.ends_with(".meta"));
}

// The record beside a stored body: the status, the expiry, the body's length and SHA-1, then one
// "name: value" line per field. The body is written first and the record last, each atomically; a kill
// between the two leaves a record whose length or digest no longer matches the body, and the pair then
// reads as no entry instead of one reply's body under another's fields.
std::string recordText(int statusCode, double expires, const ns::Data& body, const Headers& headers)
{
    std::ostringstream out;
    // 17 significant digits let the expiry read back as the same double, so a reply does not turn
    // stale or fresh by rounding.
    out.precision(17);
    out << statusCode << '\n' << expires << '\n' << body.size() << '\n' << ns::sha1Hex(body) << '\n';
    for (const auto& [name, value] : headers)
        out << name << ": " << value << '\n';
    return out.str();
}

// Reads a whole line as a number; false when anything else is on it.
template <typename Number>
bool readNumberLine(std::istream& in, Number& number)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    // Both checks are needed: "200x" parses 200 but leaves the x, and an empty line gives an
    // error.
    return error == std::errc() && end == line.data() + line.size();
}

struct StoredRecord {
    DownloadCache::CachedResponse response;
    std::uintmax_t bodyLength = 0;
    std::string bodyDigest;
};

// A record without the body's length and digest (as older versions wrote them) reads as nothing: its
// body cannot be told apart from another reply's.
std::optional<StoredRecord> parseRecord(const std::string& text)
{
    std::istringstream in(text);
    StoredRecord record;
    DownloadCache::CachedResponse& response = record.response;
    if (!readNumberLine(in, response.statusCode) || !readNumberLine(in, response.expires)
        || !readNumberLine(in, record.bodyLength) || !std::getline(in, record.bodyDigest)
        || !isLowercaseHex(record.bodyDigest, kSHA1HexLength))
        return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        // Lines without ": " are skipped, and a repeated field name keeps its last value.
        response.headers[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return record;
}

} // namespace

std::shared_ptr<DownloadCache> DownloadCache::init()
{
    return self<DownloadCache>();
}

std::string DownloadCache::storagePath() const
{
    std::lock_guard guard(m_lock);
    return m_storagePath;
}

void DownloadCache::setStoragePath(const std::string& path)
{
    std::lock_guard guard(m_lock);
    m_storagePath = path;
    std::error_code error;
    // Existing folders are left as they are; only a failure is logged.
    fs::create_directories(storeFolder(CacheStoragePolicy::SessionDuration), error);
    fs::create_directories(storeFolder(CacheStoragePolicy::Permanent), error);
    if (error)
        ns::log("http::DownloadCache: cannot make the stores under " + path + ": " + error.message());
    // Only on this process's first opening of the path: the session store, holding an earlier
    // process's replies, is emptied and leftover temporary files in the permanent store are
    // removed; a later call with the same path keeps both stores.
    if (firstOpeningInProcess(path)) {
        emptyFolder(storeFolder(CacheStoragePolicy::SessionDuration));
        removeInterruptedWrites(storeFolder(CacheStoragePolicy::Permanent), isStoredFileName);
    }
}

std::uint32_t DownloadCache::defaultCachePolicy() const
{
    std::lock_guard guard(m_lock);
    return m_defaultPolicy;
}

void DownloadCache::setDefaultCachePolicy(std::uint32_t policy)
{
    std::lock_guard guard(m_lock);
    // Zero is not stored as it is: it stands for revalidate-when-stale plus fall-back-on-failure,
    // flags 4 | 64 = 68.
    m_defaultPolicy = policy == UseDefaultCachePolicy
        ? (AskServerIfModifiedWhenStaleCachePolicy | FallbackToCacheIfLoadFailsCachePolicy)
        : policy;
}

double DownloadCache::defaultSecondsToCache() const
{
    std::lock_guard guard(m_lock);
    return m_defaultSecondsToCache;
}

void DownloadCache::setDefaultSecondsToCache(double seconds)
{
    std::lock_guard guard(m_lock);
    m_defaultSecondsToCache = seconds;
}

std::string DownloadCache::storeFolder(CacheStoragePolicy policy) const
{
    return (fs::path(m_storagePath) / (policy == CacheStoragePolicy::Permanent ? kPermanentStore : kSessionStore)).string();
}

std::string DownloadCache::basePath(const std::string& url, CacheStoragePolicy policy) const
{
    // The file base is the SHA-1 hex of the whole address, so two addresses differing only in
    // their query get separate files.
    return (fs::path(storeFolder(policy)) / ns::sha1Hex(url)).string();
}

bool DownloadCache::storeResponse(const std::string& url, int statusCode, const Headers& headers,
    const ns::Data& body, double maxAge, CacheStoragePolicy policy)
{
    std::lock_guard guard(m_lock);
    if (m_storagePath.empty())
        return false;
    auto base = basePath(url, policy);
    // A maxAge of zero or below stores a reply already expired, never fresh; maxAge 60 stored when
    // the clock reads 1000 gives expires 1060.
    double expires = ns::Clock::now() + (maxAge > 0 ? maxAge : 0);
    // If the record write fails after the body was replaced, the old record's length or digest no
    // longer matches and the pair reads as no entry.
    if (!ns::writeFileAtomically(base + ".body", body)
        || !ns::writeFileAtomically(base + ".meta", recordText(statusCode, expires, body, headers))) {
        // The address is left out of the line: a query may carry a key.
        ns::log("http::DownloadCache: cannot store a reply under " + m_storagePath);
        return false;
    }
    // One stored copy per address: the other store's copy would shadow or outlive this one.
    auto other = basePath(url, policy == CacheStoragePolicy::Permanent ? CacheStoragePolicy::SessionDuration : CacheStoragePolicy::Permanent);
    std::error_code error;
    fs::remove(other + ".meta", error);
    fs::remove(other + ".body", error);
    return true;
}

bool DownloadCache::storeResponseForRequest(const Request& request)
{
    // Only GET replies with status 200 are stored; anything else answers false without touching
    // the store.
    if (request.requestMethod() != "GET" || request.responseStatusCode() != 200)
        return false;
    // A request's own secondsToCache wins when positive; zero or below falls back to the cache
    // default.
    double maxAge = request.secondsToCache() > 0 ? request.secondsToCache() : defaultSecondsToCache();
    return storeResponse(request.originalURL(), request.responseStatusCode(), request.responseHeaders(),
        request.responseData(), maxAge, request.cacheStoragePolicy());
}

void DownloadCache::removeCachedDataForURL(const std::string& url)
{
    std::lock_guard guard(m_lock);
    std::error_code error;
    for (auto policy : { CacheStoragePolicy::SessionDuration, CacheStoragePolicy::Permanent }) {
        auto base = basePath(url, policy);
        fs::remove(base + ".meta", error);
        fs::remove(base + ".body", error);
    }
}

std::optional<DownloadCache::CachedResponse> DownloadCache::readRecord(const std::string& url, CacheStoragePolicy policy) const
{
    auto base = basePath(url, policy);
    auto text = ns::readTextFile(base + ".meta");
    if (!text)
        return std::nullopt;
    auto record = parseRecord(*text);
    if (!record)
        return std::nullopt;
    const std::string bodyPath = base + ".body";
    std::error_code error;
    // The body must exist, be a regular file, have the record's length and hash to its digest; a
    // body replaced without its record, or cut short, reads as no entry. Length is checked first,
    // so most mismatches skip the hashing.
    if (!fs::is_regular_file(bodyPath, error) || fs::file_size(bodyPath, error) != record->bodyLength || error
        || ns::fileSHA1Hex(bodyPath, kDigestChunkSize) != record->bodyDigest)
        return std::nullopt;
    record->response.bodyPath = bodyPath;
    return std::move(record->response);
}

std::optional<DownloadCache::CachedResponse> DownloadCache::cachedResponseForURL(const std::string& url) const
{
    std::lock_guard guard(m_lock);
    if (m_storagePath.empty())
        return std::nullopt;
    // Permanent is tried first; storeResponse removes the other store's copy, so this order only
    // matters when both survive, as after a failed removal.
    if (auto permanent = readRecord(url, CacheStoragePolicy::Permanent))
        return permanent;
    return readRecord(url, CacheStoragePolicy::SessionDuration);
}

std::optional<ns::Data> DownloadCache::cachedResponseDataForURL(const std::string& url) const
{
    std::lock_guard guard(m_lock);
    auto response = cachedResponseForURL(url);
    if (!response)
        return std::nullopt;
    return ns::readFile(response->bodyPath);
}

std::optional<Headers> DownloadCache::cachedResponseHeadersForURL(const std::string& url) const
{
    auto response = cachedResponseForURL(url);
    if (!response)
        return std::nullopt;
    return response->headers;
}

bool DownloadCache::isCachedDataCurrentForRequest(const Request& request) const
{
    auto response = cachedResponseForURL(request.originalURL());
    // Strictly later than now: a reply stored with a maxAge of zero is never current.
    return response && response->expires > ns::Clock::now();
}

std::string DownloadCache::pathToCachedResponseDataForURL(const std::string& url) const
{
    std::lock_guard guard(m_lock);
    auto permanent = basePath(url, CacheStoragePolicy::Permanent) + ".body";
    auto session = basePath(url, CacheStoragePolicy::SessionDuration) + ".body";
    std::error_code error;
    // Answers the session path only when it exists and the permanent one does not; otherwise, even
    // when neither exists, the permanent path.
    if (!fs::exists(permanent, error) && fs::exists(session, error))
        return session;
    return permanent;
}

std::string DownloadCache::pathToStoreCachedResponseDataForRequest(const Request& request) const
{
    // Unlike the URL-only overload, this answers where the request's own storage policy would put
    // the body, whether or not a file is there.
    return pathToCachedResponseDataForURL(request.originalURL(), request.cacheStoragePolicy());
}

std::string DownloadCache::pathToCachedResponseDataForURL(const std::string& url, CacheStoragePolicy policy) const
{
    std::lock_guard guard(m_lock);
    return basePath(url, policy) + ".body";
}

void DownloadCache::clearCachedResponsesForStoragePolicy(CacheStoragePolicy policy)
{
    std::lock_guard guard(m_lock);
    if (m_storagePath.empty())
        return;
    emptyFolder(storeFolder(policy));
}

} // namespace http
