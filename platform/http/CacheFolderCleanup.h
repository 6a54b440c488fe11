#pragma once
// Start-up care of a cache folder shared by the response caches. A whole-file write (ns::writeFileAtomically)
// goes through a temporary file named after its target (ns::atomicWriteTemporaryPath); a process killed
// mid-write leaves that file behind, and nothing else would ever remove it.
//
// firstOpeningInProcess tells a cache whether this process opens the folder for the first time: only then
// can no write of this process be under way in it. removeInterruptedWrites removes, from the folder itself
// (not its subfolders), the temporary files whose target is one of the cache's own file names, as the
// predicate tells them; every other file is left alone. Any thread.

#include <functional>
#include <string>
#include <string_view>

namespace http {

// True the first time this process asks for the folder (compared by its canonical path).
[[nodiscard]] bool firstOpeningInProcess(const std::string& folder);

// Removes the leftovers of interrupted writes to the files isEntryName accepts; answers how many.
std::size_t removeInterruptedWrites(const std::string& folder, const std::function<bool(std::string_view)>& isEntryName);

// Whether the text is exactly `length` lowercase hexadecimal digits (the digest names the caches use).
bool isLowercaseHex(std::string_view text, std::size_t length);

} // namespace http
