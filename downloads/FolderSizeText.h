#pragma once
// The size text of an installed application's folder: "%.2fGB" of the bytes / 2^30 from 2^30 bytes on,
// "%.2fMB" of bytes / 2^20 from 2^20 on, "%.2fKB" of bytes / 1024 from 1024 on, else "%.2fB" of the bytes.
// Any thread.

#include <cstdint>
#include <string>

std::string folderSizeText(std::uint64_t bytes);
