#pragma once
// Small ZIP archives written byte by byte for the tests of archive readers and of the package repair: local
// headers with their data, central headers, and the end record with its comment. Checksums are a fixed
// value unless an entry gives its own; the builder compresses nothing (an entry's data are written as given:
// rawDeflate makes those of a deflated entry, checksumOf their real checksum). The positions of the records
// and of the fields the repair touches are recorded, so that a test can check them or break them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_archive {

struct Entry {
    std::string name {};
    std::uint16_t method = 8;
    std::string data {};        // stored as the entry's compressed bytes
    std::string extra {};       // extra field of the local header (the central header gets it too)
    std::string fileComment {}; // comment of the central header
    std::optional<std::uint32_t> size {};     // uncompressed; twice the data's size when unset
    std::optional<std::uint32_t> checksum {}; // a fixed value when unset
};

struct Archive {
    std::string bytes;
    std::vector<std::size_t> localMethodPositions;
    std::vector<std::size_t> centralHeaderPositions;
    std::vector<std::size_t> centralMethodPositions;
    std::vector<std::size_t> localCompressedSizePositions;
    std::size_t endRecordPosition = 0;
};

Archive build(const std::vector<Entry>& entries, const std::string& comment);

// The same entries as the store ships them after the repair: every non-zero method raised by one (kept to
// 16 bits) and the comment replaced.
std::vector<Entry> repaired(std::vector<Entry> entries);

// The bytes as a deflated entry holds them (raw deflate, no zlib header), and their CRC-32.
std::string rawDeflate(const std::string& data);
std::uint32_t checksumOf(const std::string& data);

void put16(std::string& bytes, std::size_t position, std::uint16_t value);
void put32(std::string& bytes, std::size_t position, std::uint32_t value);
std::uint16_t get16(const std::string& bytes, std::size_t position);

} // namespace test_archive
