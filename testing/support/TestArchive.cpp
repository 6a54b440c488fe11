/*
 * Writes ZIP archives field by field in little-endian order. build lays down each entry's local
 * header and data, then a central header per entry pointing back at it, then the end record. It
 * notes the offsets that a test may patch with put16 and put32 or read with get16. The other
 * functions use zlib to prepare entry data and model the method change of the repair.
 */
#include "support/TestArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace test_archive {

namespace {

// Low byte first, as ZIP stores every number: 20 becomes the bytes 0x14, 0x00.
void append16(std::string& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void append32(std::string& bytes, std::uint32_t value)
{
    append16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

constexpr std::uint32_t kChecksum = 0x1A2B3C4D;

// An unset size is reported as twice the stored data's length: 10 bytes of data claim 20
// uncompressed.
std::uint32_t uncompressedSize(const Entry& entry)
{
    return entry.size.value_or(static_cast<std::uint32_t>(entry.data.size() * 2));
}

} // namespace

Archive build(const std::vector<Entry>& entries, const std::string& comment)
{
    Archive archive;
    std::string& out = archive.bytes;
    std::vector<std::uint32_t> localOffsets;
    for (const Entry& entry : entries) {
        // Remembered so that the central header written later for the same index can point back at
        // this local header.
        localOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        const std::size_t start = out.size();
        out += std::string("PK\x03\x04", 4);
        append16(out, 20);           // version needed
        append16(out, 0);            // flags
        // The method sits 8 bytes into the local header, after the 4-byte signature, version and
        // flags. The compressed size sits at 18, after method, time, date and checksum.
        archive.localMethodPositions.push_back(start + 8);
        append16(out, entry.method);
        append16(out, 0);            // time
        append16(out, 0);            // date
        append32(out, entry.checksum.value_or(kChecksum));
        archive.localCompressedSizePositions.push_back(start + 18);
        append32(out, static_cast<std::uint32_t>(entry.data.size()));
        append32(out, uncompressedSize(entry));
        append16(out, static_cast<std::uint16_t>(entry.name.size()));
        append16(out, static_cast<std::uint16_t>(entry.extra.size()));
        out += entry.name + entry.extra + entry.data;
    }
    const std::size_t centralStart = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::size_t start = out.size();
        archive.centralHeaderPositions.push_back(start);
        out += std::string("PK\x01\x02", 4);
        append16(out, 0x031E);       // made by
        append16(out, 20);           // version needed
        append16(out, 0);            // flags
        // In the central header the method is at 10, two bytes further than in the local header
        // because of the added "made by" field.
        archive.centralMethodPositions.push_back(start + 10);
        append16(out, entry.method);
        append16(out, 0);
        append16(out, 0);
        append32(out, entry.checksum.value_or(kChecksum));
        append32(out, static_cast<std::uint32_t>(entry.data.size()));
        append32(out, uncompressedSize(entry));
        append16(out, static_cast<std::uint16_t>(entry.name.size()));
        append16(out, static_cast<std::uint16_t>(entry.extra.size()));
        append16(out, static_cast<std::uint16_t>(entry.fileComment.size()));
        append16(out, 0);            // disk
        append16(out, 0);            // internal attributes
        append32(out, 0);            // external attributes
        append32(out, localOffsets[i]);
        out += entry.name + entry.extra + entry.fileComment;
    }
    const std::size_t centralSize = out.size() - centralStart;
    archive.endRecordPosition = out.size();
    out += std::string("PK\x05\x06", 4);
    append16(out, 0);
    append16(out, 0);
    append16(out, static_cast<std::uint16_t>(entries.size()));
    append16(out, static_cast<std::uint16_t>(entries.size()));
    append32(out, static_cast<std::uint32_t>(centralSize));
    append32(out, static_cast<std::uint32_t>(centralStart));
    append16(out, static_cast<std::uint16_t>(comment.size()));
    out += comment;
    return archive;
}

// Stored entries (method 0) keep their method; any other method rises by one, 7 becoming 8, and
// 65535 wraps to 0 through the 16-bit cast.
std::vector<Entry> repaired(std::vector<Entry> entries)
{
    for (Entry& entry : entries) {
        if (entry.method != 0)
            entry.method = static_cast<std::uint16_t>(entry.method + 1);
    }
    return entries;
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream {};
    // Negative window bits select raw deflate, with no zlib header or trailer. EXPECT_EQ records a
    // failure but lets the function go on.
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t checksumOf(const std::string& data)
{
    // crc32 started from 0 is the standard CRC-32 that ZIP records for each entry.
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

void put16(std::string& bytes, std::size_t position, std::uint16_t value)
{
    bytes[position] = static_cast<char>(value & 0xFF);
    bytes[position + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::size_t position, std::uint32_t value)
{
    put16(bytes, position, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, position + 2, static_cast<std::uint16_t>(value >> 16));
}

// Each byte goes through uint8_t first, so a char with its high bit set doesn't sign-extend into
// the result.
std::uint16_t get16(const std::string& bytes, std::size_t position)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[position])
        | (static_cast<std::uint8_t>(bytes[position + 1]) << 8));
}

} // namespace test_archive
