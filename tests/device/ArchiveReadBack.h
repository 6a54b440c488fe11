#pragma once
// A ZIP file read back for the tests of the archive writers: as our reader (ZipArchive) reads it, entry by
// entry with both headers' flags and the contents, and as the system's unzip program lists and tests it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace archive_read_back {

struct ReadEntry {
    std::string name;
    std::uint16_t method = 0;
    std::uint16_t centralFlags = 0;
    std::uint16_t localFlags = 0;
    // Whether the local header states the central entry's checksum and sizes, as a walk from the first byte
    // (the package repair's) needs.
    bool localHeaderAgrees = false;
    // Whether either header carries an extra field (the writer adds one only for 64-bit values).
    bool hasExtraField = false;
    // Nothing when the reader refuses them (a wrong size or checksum, data outside the archive).
    std::optional<std::string> contents;
};

// The entries of the central directory, in order; nothing when the file, its end record or its directory
// cannot be read.
std::optional<std::vector<ReadEntry>> readArchive(const std::string& path);
// Whether the archive has the ZIP64 end record, placed by a locator right before its end record.
bool hasZip64EndRecord(const std::string& path);

struct UnzipRun {
    int status = -1;
    std::string output;
};
// Runs the system's unzip with the arguments, in a UTF-8 locale, and answers its exit status and output.
UnzipRun runUnzip(const std::vector<std::string>& arguments);
// The names `unzip -l` lists in the archive, in order; nothing when it fails.
std::optional<std::vector<std::string>> unzipListedNames(const std::string& path);

} // namespace archive_read_back
