#pragma once
// The framework's store of replies, by key: a memory level in front of a disk level (one file per key in
// a folder under Library/Caches, written atomically, named by the key's digest so that no key can name
// another path). Each entry keeps the time it was stored, read from ns::Clock. The first cache on a
// folder in a process removes the temporary files that writes interrupted by a kill left there.
//
// dataForKey answers an entry only while it is younger than the asked expiry age (any entry for
// kURLCacheNeverExpires). Removing a key or everything clears both levels; a fresh cache on the same
// folder then finds nothing. The memory level holds at most kMemoryLimit bytes, dropping the entries
// used least recently.
//
// Thread-safe: every member may be called on any thread (the history screen empties the cache from a
// background thread); one lock guards both levels, so a reader sees an entry whole or not at all.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "framework/URLRequestCachePolicy.h"

#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fw {

class URLCache : public ns::Object {
public:
    // The folder under Library/Caches the shared cache uses.
    static constexpr const char* kDefaultCacheName = "URLCache";
    static constexpr std::size_t kMemoryLimit = 8 * 1024 * 1024;

    // The process-wide cache, on the folder of the sandbox current when it is made (a shared instance: a
    // reset for tests drops it with its memory level, nothing on disk is touched, and the next one takes the
    // current sandbox's folder).
    static URLCache& sharedCache();

    // A cache in the folder of that name under the sandbox's Library/Caches (made when first written).
    ns::Ref<URLCache> initWithName(const std::string& name);

    // The folder holding the disk level.
    std::string cachePath() const;
    // The file that holds, or would hold, the key's entry.
    std::string cachePathForKey(const std::string& key) const;

    // The default key of an address: its MD5 digest as lowercase hexadecimal text.
    static std::string keyForURL(const std::string& url);

    // Stores the data under the key, stamped with the current time, in memory and on disk. Answers false
    // when the disk write failed (the memory level then holds the entry for this process only).
    bool storeData(const ns::Data& data, const std::string& key);
    // The entry when there is one younger than the expiry age; its storing time through `timestamp`.
    std::optional<ns::Data> dataForKey(const std::string& key, double expirationAge,
        std::optional<ns::Date>* timestamp = nullptr);
    // Whether an entry of any age exists.
    bool hasDataForKey(const std::string& key);
    // Makes the entry count as expired for any finite age; a request that accepts any age still gets it.
    void invalidateKey(const std::string& key);
    // Removes the entry from memory and disk.
    void removeKey(const std::string& key);
    // The same for the address's default key.
    void removeURL(const std::string& url);
    // Empties the memory level, and the disk level when asked.
    void removeAll(bool fromDisk);

private:
    struct Entry {
        ns::Data data;
        double timestamp = 0;
        std::list<std::string>::iterator useOrder;
    };

    void setName(const std::string& name);
    void rememberLocked(const std::string& key, ns::Data data, double timestamp);
    void forgetLocked(const std::string& key);
    bool writeFileLocked(const std::string& key, const ns::Data& data, double timestamp) const;
    std::optional<Entry> readFileLocked(const std::string& key) const;
    std::string pathForKeyLocked(const std::string& key) const;

    mutable std::mutex m_mutex; // guards everything below and the files of the folder
    std::string m_cachePath;
    std::map<std::string, Entry, std::less<>> m_memory;
    std::list<std::string> m_useOrder; // least recently used first
    std::size_t m_memoryBytes = 0;
};

} // namespace fw
