#pragma once
// Whole-file reads and writes. Writes are atomic: a temporary file beside the target, then a rename,
// so a reader sees the old file or the new one, never a part. Any thread.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// The file's bytes, or nothing when it cannot be read (missing, a folder, no permission).
std::optional<Data> readFile(const std::string& path);
std::optional<std::string> readTextFile(const std::string& path);

// Writes all bytes to a temporary file in the target's folder, flushes, then renames it over the target.
// On failure the old file is left whole, the temporary file removed, and false answered.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t length);
[[nodiscard]] bool writeFileAtomically(const std::string& path, const Data& data);
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view text);

// The temporary file of an atomic write of `path` is named after it: the path, the fixed marker
// kAtomicWriteMarker, then six letters or digits. Only such names are taken for leftovers, so no other file
// (a "notes.txt.backup" beside "notes.txt") is ever removed as one.
inline constexpr std::string_view kAtomicWriteMarker = ".zvtmp-";
// The temporary file's path with the given six letters or digits; with "XXXXXX", the template mkstemp() fills.
std::string atomicWriteTemporaryPath(std::string_view path, std::string_view randomPart = "XXXXXX");
// Creates a new, empty temporary file for an atomic write of `path` (readable and writable by its owner only)
// and opens it for writing: its descriptor, with its path stored in `temporaryPath`; -1 when it cannot be made
// (no such folder, or a name the file system cannot hold).
int createAtomicWriteTemporary(const std::string& path, std::string& temporaryPath);
// The name of the file an atomic write was making when it left a temporary file of this name behind; empty
// when the name is not such a temporary file's.
std::string_view atomicWriteTarget(std::string_view fileName);
// Removes the temporary files that atomic writes of this path left behind when the process was killed
// between creating and renaming them (a path without a folder is in the working folder). Call it only while
// no atomic write of the path is under way.
void removeAtomicWriteLeftovers(const std::string& path);
// The same for every target in the folder: removes each regular file there named as an atomic write's
// temporary file. Call it only while no atomic write into the folder is under way (at start-up).
void removeAtomicWriteLeftoversInFolder(const std::string& folder);

// Writes every byte to an open file descriptor, going on after short writes and interruptions; false when
// the system refuses part of it (the bytes written before stay written).
[[nodiscard]] bool writeAllToDescriptor(int fd, const void* bytes, std::size_t length);

} // namespace ns
