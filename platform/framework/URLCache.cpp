/*
 * Keeps replies in a size-bounded memory map backed by one file per key. Every public member takes
 * m_mutex before calling the Locked helpers, which assume it is held. A store writes memory, then
 * disk; a read tries memory first and promotes a disk hit into memory with its stored time.
 * m_useOrder lists keys least recently used first, and each Entry holds its own list iterator, so
 * a hit or a removal moves or erases it without a search.
 */
#include "framework/URLCache.h"

#include "foundation/Clock.h"
#include "foundation/Digest.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "http/CacheFolderCleanup.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fw {

namespace {

// A stored file: this mark, the storing time (a double, in the machine's order), then the data.
constexpr char kFileMark[8] = {'f', 'w', 'c', 'a', 'c', 'h', 'e', '1'};
// An 8-byte mark plus an 8-byte double make a 16-byte header, so a 100-byte reply becomes a
// 116-byte file.
constexpr std::size_t kHeaderSize = sizeof(kFileMark) + sizeof(double);
// An entry file is named by the MD5 of its key.
constexpr std::size_t kEntryNameLength = 32;

// A stored entry answers an age when it is younger than the age; every entry answers "never expires".
bool isFresh(double timestamp, double expirationAge)
{
    // Only positive infinity skips the age test. For a negative-infinity or NaN age, the
    // comparison below is false, so the entry is never fresh.
    if (std::isinf(expirationAge) && expirationAge > 0)
        return true;
    // Stored at 1000 and read at 1030, an entry is fresh for an age of 60 (30 < 60) but not for
    // 30, since the test is strict.
    return ns::Clock::now() - timestamp < expirationAge;
}

} // namespace

URLCache& URLCache::sharedCache()
{
    return ns::SharedInstance<URLCache>::get([] { return ns::alloc<URLCache>()->initWithName(kDefaultCacheName); });
}

ns::Ref<URLCache> URLCache::initWithName(const std::string& name)
{
    setName(name);
    return self<URLCache>();
}

void URLCache::setName(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    m_cachePath = (std::filesystem::path(ns::Sandbox::cachesPath()) / name).string();
    // Only the first cache on the folder in this process may do this: a later one could remove a file
    // that another cache is writing.
    if (http::firstOpeningInProcess(m_cachePath)) {
        // The test passed to the cleanup recognises entry names: exactly kEntryNameLength
        // lowercase hexadecimal characters, the form of an MD5 hex digest.
        http::removeInterruptedWrites(m_cachePath,
            [](std::string_view entryName) { return http::isLowercaseHex(entryName, kEntryNameLength); });
    }
}

std::string URLCache::cachePath() const
{
    std::lock_guard lock(m_mutex);
    return m_cachePath;
}

std::string URLCache::cachePathForKey(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return pathForKeyLocked(key);
}

std::string URLCache::pathForKeyLocked(const std::string& key) const
{
    // Naming the file by the digest keeps keys containing slashes or dots inside the folder.
    return (std::filesystem::path(m_cachePath) / ns::md5Hex(key)).string();
}

std::string URLCache::keyForURL(const std::string& url)
{
    return ns::md5Hex(url);
}

bool URLCache::storeData(const ns::Data& data, const std::string& key)
{
    const double now = ns::Clock::now();
    std::lock_guard lock(m_mutex);
    // Memory is filled before the disk write, so a failed write still leaves the entry readable in
    // this process.
    rememberLocked(key, data, now);
    return writeFileLocked(key, data, now);
}

std::optional<ns::Data> URLCache::dataForKey(const std::string& key, double expirationAge,
    std::optional<ns::Date>* timestamp)
{
    if (timestamp)
        timestamp->reset();
    std::lock_guard lock(m_mutex);
    if (auto found = m_memory.find(key); found != m_memory.end()) {
        // Any memory hit, even a stale one, marks the key most recently used.
        m_useOrder.splice(m_useOrder.end(), m_useOrder, found->second.useOrder);
        // A stale memory entry answers nothing without reading the disk. Both levels carry the
        // same timestamp, because invalidateKey and storeData update them together.
        if (!isFresh(found->second.timestamp, expirationAge))
            return std::nullopt;
        if (timestamp)
            *timestamp = ns::Date{found->second.timestamp};
        return found->second.data;
    }
    auto entry = readFileLocked(key);
    if (!entry || !isFresh(entry->timestamp, expirationAge))
        return std::nullopt;
    if (timestamp)
        *timestamp = ns::Date{entry->timestamp};
    // A disk hit is promoted with its original storing time, so its age keeps counting from when
    // it was stored.
    rememberLocked(key, entry->data, entry->timestamp);
    return std::move(entry->data);
}

bool URLCache::hasDataForKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    if (m_memory.contains(key))
        return true;
    std::error_code error;
    // The error_code overload turns an unreadable path into "absent" instead of throwing. The
    // file's mark is not checked here.
    return std::filesystem::is_regular_file(pathForKeyLocked(key), error);
}

void URLCache::invalidateKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    // If there is no valid file, only a memory copy, when one exists, is invalidated.
    auto entry = readFileLocked(key);
    if (entry) {
        // The start of the clock's epoch is older than any finite age.
        (void)writeFileLocked(key, entry->data, 0);
    }
    if (auto found = m_memory.find(key); found != m_memory.end())
        found->second.timestamp = 0;
}

void URLCache::removeKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    forgetLocked(key);
    std::error_code error;
    std::filesystem::remove(pathForKeyLocked(key), error);
    if (error)
        ns::log("URLCache: could not remove the entry file: " + error.message());
}

void URLCache::removeURL(const std::string& url)
{
    removeKey(keyForURL(url));
}

void URLCache::removeAll(bool fromDisk)
{
    std::lock_guard lock(m_mutex);
    m_memory.clear();
    m_useOrder.clear();
    m_memoryBytes = 0;
    if (!fromDisk)
        return;
    std::error_code error;
    std::filesystem::directory_iterator entries(m_cachePath, error);
    if (error)
        return; // nothing stored yet
    for (const auto& entry : entries) {
        std::error_code removeError;
        // remove_all also clears subfolders. A failure is logged and the loop goes on with the
        // remaining entries.
        std::filesystem::remove_all(entry.path(), removeError);
        if (removeError)
            ns::log("URLCache: could not remove " + entry.path().string() + ": " + removeError.message());
    }
}

void URLCache::rememberLocked(const std::string& key, ns::Data data, double timestamp)
{
    // Dropping the old copy first keeps its size from being counted twice when a key is replaced.
    forgetLocked(key);
    // Data larger than the whole limit is kept on disk only. Any older memory copy was already
    // dropped above.
    if (data.size() > kMemoryLimit)
        return;
    // With 7 MiB held and 2 MiB incoming against the 8 MiB limit, least recently used entries are
    // dropped until at most 6 MiB remains.
    while (m_memoryBytes + data.size() > kMemoryLimit && !m_useOrder.empty())
        forgetLocked(m_useOrder.front());
    m_memoryBytes += data.size();
    m_useOrder.push_back(key);
    // The stored iterator points at the key just pushed, so later hits can splice it without a
    // search.
    m_memory.emplace(key, Entry{std::move(data), timestamp, std::prev(m_useOrder.end())});
}

void URLCache::forgetLocked(const std::string& key)
{
    auto found = m_memory.find(key);
    if (found == m_memory.end())
        return;
    m_memoryBytes -= found->second.data.size();
    m_useOrder.erase(found->second.useOrder);
    m_memory.erase(found);
}

bool URLCache::writeFileLocked(const std::string& key, const ns::Data& data, double timestamp) const
{
    std::error_code error;
    std::filesystem::create_directories(m_cachePath, error);
    if (error) {
        ns::log("URLCache: could not make the cache folder: " + error.message());
        return false;
    }
    ns::Data file(kHeaderSize + data.size());
    std::memcpy(file.data(), kFileMark, sizeof(kFileMark));
    std::memcpy(file.data() + sizeof(kFileMark), &timestamp, sizeof(double));
    if (!data.empty())
        std::memcpy(file.data() + kHeaderSize, data.data(), data.size());
    // The file is written atomically, so a reader under another process or lock never sees half an
    // entry.
    if (!ns::writeFileAtomically(pathForKeyLocked(key), file)) {
        ns::log("URLCache: could not write an entry file");
        return false;
    }
    return true;
}

std::optional<URLCache::Entry> URLCache::readFileLocked(const std::string& key) const
{
    auto file = ns::readFile(pathForKeyLocked(key));
    if (!file)
        return std::nullopt;
    // A file shorter than the header, or without the mark, is logged and treated as a miss.
    if (file->size() < kHeaderSize || std::memcmp(file->data(), kFileMark, sizeof(kFileMark)) != 0) {
        ns::log("URLCache: ignoring an entry file that is not one of the cache's");
        return std::nullopt;
    }
    Entry entry;
    // memcpy reads the double from a byte offset without needing it to be aligned.
    std::memcpy(&entry.timestamp, file->data() + sizeof(kFileMark), sizeof(double));
    entry.data.assign(file->begin() + kHeaderSize, file->end());
    return entry;
}

} // namespace fw
