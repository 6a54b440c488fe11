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

// The name of the file an atomic write was making when it left a temporary file of this name behind; empty
// when the name is not such a temporary file's.
std::string_view atomicWriteTarget(std::string_view fileName);
// Removes the temporary files that atomic writes of this path left behind when the process was killed
// between creating and renaming them. Call it only while no atomic write of the path is under way.
void removeAtomicWriteLeftovers(const std::string& path);

// Writes every byte to an open file descriptor, going on after short writes and interruptions; false when
// the system refuses part of it (the bytes written before stay written).
[[nodiscard]] bool writeAllToDescriptor(int fd, const void* bytes, std::size_t length);

} // namespace ns
