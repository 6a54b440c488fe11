#pragma once
// The SHA-1 of a file's contents as 40 lowercase hexadecimal digits, read as a stream in chunks so that a
// package of any size is digested without being loaded whole. Nothing when the file is missing or
// unreadable, or a read fails midway. Any thread; the file is held only during the call.

#include <cstddef>
#include <optional>
#include <string>

// Reads in chunks of 1024 bytes.
std::optional<std::string> FileSHA1HashCreateWithPath(const std::string& path);
// Reads in chunks of the given size; 0 means 1024.
std::optional<std::string> FileSHA1HashCreateWithPathAndChunkSize(const std::string& path, std::size_t chunkSize);
