/*
 * Helpers for start-up care of a cache folder: a process-wide set under a mutex remembers which
 * folders were opened, and a scan removes leftover temporary files whose target the cache's
 * predicate accepts.
 */
#include "http/CacheFolderCleanup.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace http {

namespace {

namespace fs = std::filesystem;

} // namespace

bool firstOpeningInProcess(const std::string& folder)
{
    static std::mutex lock;
    static std::set<std::string> opened;
    std::error_code error;
    // Canonicalising lets two spellings of the same folder share one key; when that fails, the
    // given text is the key.
    std::string key = fs::weakly_canonical(folder, error).string();
    if (error)
        key = folder;
    std::lock_guard guard(lock);
    // insert answers true only when the key was not yet in the set, so every later call for the
    // folder answers false.
    return opened.insert(key).second;
}

std::size_t removeInterruptedWrites(const std::string& folder, const std::function<bool(std::string_view)>& isEntryName)
{
    std::size_t removed = 0;
    std::error_code error;
    // The first error, from opening or stepping through the folder, ends the scan; what was
    // removed so far is still counted.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError))
            continue;
        const std::string name = entry->path().filename().string();
        const std::string_view target = ns::atomicWriteTarget(name);
        if (target.empty() || !isEntryName(target))
            continue;
        std::error_code removeError;
        // A file gone since the listing makes remove answer false with no error, and it is neither
        // counted nor logged.
        if (fs::remove(entry->path(), removeError))
            ++removed;
        else if (removeError)
            ns::log("http cache: cannot remove the leftover " + entry->path().string() + ": " + removeError.message());
    }
    return removed;
}

bool isLowercaseHex(std::string_view text, std::size_t length)
{
    return text.size() == length
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace http
