// ui::Image from PNG and JPEG bytes (the size from the header, bad input refused) and its PNG form: the
// source bytes of a PNG, a valid transparent PNG of the same size for a JPEG.

#include "uikit/Image.h"
#include "uikit/PNGWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a 33-byte PNG start: the signature, then an IHDR chunk (length 13, type, 13 data bytes)
// and four bytes in its CRC's place; the tests expect imageWithData to read a size from exactly
// these bytes.
ns::Data pngHeader(std::uint32_t width, std::uint32_t height)
{
    ns::Data bytes = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    for (const std::uint32_t side : { width, height }) {
        // Shifts 24, 16, 8 and 0 write each side most significant byte first, so 57 gives 00 00 00
        // 39.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(side >> shift));
    }
    // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace 0, then the
    // four bytes where the chunk's CRC goes.
    const std::uint8_t rest[] = { 8, 2, 0, 0, 0, 0x12, 0x34, 0x56, 0x78 };
    bytes.insert(bytes.end(), std::begin(rest), std::end(rest));
    return bytes;
}

// SOI, the given segments, then EOI.
ns::Data jpeg(const std::vector<ns::Data>& segments)
{
    ns::Data bytes = { 0xFF, 0xD8 };
    for (const auto& segment : segments)
        bytes.insert(bytes.end(), segment.begin(), segment.end());
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

// The length 7 counts its own two bytes plus the five of "JFIF\0", so the segment ends at the
// zero.
ns::Data app0() { return { 0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00 }; }
// Length 3 is the two length bytes plus one table byte.
ns::Data huffmanTable() { return { 0xFF, 0xC4, 0x00, 0x03, 0x00 }; }
// A start-of-frame segment with one component; the length 0x0B is 2 length bytes, 1 precision
// byte, 2 height bytes, 2 width bytes, 1 component count and 3 component bytes.
ns::Data frame(std::uint8_t marker, std::uint16_t width, std::uint16_t height)
{
    // Height comes before width, each big-endian, so 640 by 480 gives 01 E0 then 02 80.
    return { 0xFF, marker, 0x00, 0x0B, 0x08, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00 };
}

// The caller must make sure that bytes `at` to `at + 3` exist.
std::uint32_t bigEndian(const ns::Data& bytes, std::size_t at)
{
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8)
        | std::uint32_t(bytes[at + 3]);
}

struct Chunk {
    std::string type;
    ns::Data data;
};

// The chunks of a PNG file, with the signature and every CRC checked; empty when something is wrong.
std::vector<Chunk> chunksOf(const ns::Data& png)
{
    const ns::Data signature = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The size check comes first so that std::equal never reads past a vector shorter than the
    // signature.
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // Twelve bytes are each chunk's length, type and CRC; leftover bytes shorter than that end the
    // loop and are reported below.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            return {};
        }
        // The CRC covers the type and the data, 4 + length bytes starting after the length field,
        // and is zlib's crc32 started from 0.
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, 4 + length));
        if (crc != bigEndian(png, at + 8 + length)) {
            ADD_FAILURE() << "a chunk CRC is wrong";
            return {};
        }
        chunks.push_back({ std::string(png.begin() + at + 4, png.begin() + at + 8),
            ns::Data(png.begin() + at + 8, png.begin() + at + 8 + length) });
        at += 12 + length;
    }
    if (at != png.size())
        ADD_FAILURE() << "bytes after the last chunk";
    return chunks;
}

ns::Data inflated(const ns::Data& compressed, std::size_t expected)
{
    // One byte more than expected lets output one byte too long come back as a longer vector,
    // which then fails the caller's comparison.
    ns::Data out(expected + 1);
    uLongf length = out.size();
    // Any zlib error, including output longer than the buffer, gives an empty vector.
    if (uncompress(out.data(), &length, compressed.data(), compressed.size()) != Z_OK)
        return {};
    out.resize(length);
    return out;
}

TEST(UIImageTest, TheSizeComesFromThePNGHeaderOrTheJPEGFrame)
{
    struct Case {
        const char* what;
        ns::Data bytes;
        ui::Image::Format format;
        ui::Size size;
    };
    // 0x7fffffff is accepted here while 0x80000000 is refused in the next test, so the largest
    // side is 2^31 - 1; the 0xFF 0xFF pair before a frame exercises fill bytes before a marker.
    const std::vector<Case> cases = {
        { "PNG", pngHeader(57, 114), ui::Image::Format::PNG, { 57, 114 } },
        { "PNG at the largest side", pngHeader(0x7fffffff, 1), ui::Image::Format::PNG, { 2147483647.0, 1 } },
        { "baseline JPEG", jpeg({ app0(), huffmanTable(), frame(0xC0, 640, 480) }), ui::Image::Format::JPEG,
            { 640, 480 } },
        { "progressive JPEG", jpeg({ frame(0xC2, 65535, 3) }), ui::Image::Format::JPEG, { 65535, 3 } },
        { "JPEG with fill bytes", jpeg({ { 0xFF, 0xFF }, frame(0xC1, 9, 7) }), ui::Image::Format::JPEG, { 9, 7 } },
    };
    for (const Case& c : cases) {
        const auto image = ui::Image::imageWithData(c.bytes);
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->format(), c.format) << c.what;
        EXPECT_EQ(image->size(), c.size) << c.what;
        // The source bytes are kept unchanged, whatever the format.
        EXPECT_EQ(image->sourceData(), c.bytes) << c.what;
    }
}

TEST(UIImageTest, BytesThatAreNotAPNGOrJPEGWithASizeGiveNoImage)
{
    ns::Data truncatedPNG = pngHeader(10, 10);
    // Twenty bytes keep the width but cut off the height and the rest of IHDR.
    truncatedPNG.resize(20);
    ns::Data wrongChunk = pngHeader(10, 10);
    // Bytes 12 to 15 hold the first chunk's type.
    wrongChunk[12] = 'I', wrongChunk[13] = 'D', wrongChunk[14] = 'A', wrongChunk[15] = 'T';
    ns::Data overlongSegment = jpeg({ app0() });
    // Byte 5 is the low byte of APP0's length, so the length becomes 240 in a file of 13 bytes.
    overlongSegment[5] = 0xF0;
    struct Case {
        const char* what;
        ns::Data bytes;
    };
    const std::vector<Case> cases = {
        { "nothing", {} },
        { "text", { 'h', 'e', 'l', 'l', 'o' } },
        { "PNG cut inside its header", truncatedPNG },
        { "PNG whose first chunk is not IHDR", wrongChunk },
        { "PNG of width 0", pngHeader(0, 5) },
        { "PNG beyond the largest side", pngHeader(0x80000000u, 5) },
        { "JPEG start only", { 0xFF, 0xD8 } },
        { "JPEG without a frame", jpeg({ app0(), huffmanTable() }) },
        { "JPEG whose scan comes before a frame", jpeg({ { 0xFF, 0xDA, 0x00, 0x02 }, frame(0xC0, 5, 5) }) },
        { "JPEG segment running past the end", overlongSegment },
        { "JPEG segment of length 1", jpeg({ { 0xFF, 0xE1, 0x00, 0x01 }, frame(0xC0, 5, 5) }) },
        { "JPEG frame cut short", { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00 } },
        { "JPEG of height 0", jpeg({ frame(0xC0, 5, 0) }) },
        { "JPEG with garbage between segments", jpeg({ app0(), { 0x00 }, frame(0xC0, 5, 5) }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::Image::imageWithData(c.bytes), nullptr) << c.what;
}

TEST(UIImageTest, APNGKeepsItsOwnBytesAsItsPNGForm)
{
    const ns::Data bytes = pngHeader(3, 4);
    EXPECT_EQ(ui::ImagePNGRepresentation(ui::Image::imageWithData(bytes)), bytes);
    EXPECT_EQ(ui::ImagePNGRepresentation(nullptr), std::nullopt);
}

TEST(UIImageTest, AJPEGBecomesATransparentPNGOfItsSize)
{
    // A width of 9 is not a multiple of 8, so a row's last byte is only partly used.
    for (const ui::Size size : { ui::Size { 1, 1 }, ui::Size { 9, 2 }, ui::Size { 640, 480 } }) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const auto image = ui::Image::imageWithData(
            jpeg({ frame(0xC0, static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height)) }));
        ASSERT_NE(image, nullptr);
        const auto png = ui::ImagePNGRepresentation(image);
        ASSERT_TRUE(png.has_value());

        // Reading the PNG back checks that its IHDR carries the JPEG's width and height.
        const auto again = ui::Image::imageWithData(*png);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->size(), size);

        const auto chunks = chunksOf(*png);
        ASSERT_EQ(chunks.size(), 4u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        // IHDR data is width (4 bytes), height (4 bytes), then bit depth at 8 and colour type at
        // 9.
        EXPECT_EQ(chunks[0].data[8], 1);  // bit depth
        EXPECT_EQ(chunks[0].data[9], 0);  // greyscale
        EXPECT_EQ(chunks[1].type, "tRNS");
        // For greyscale, tRNS is one two-byte grey level, here 0.
        EXPECT_EQ(chunks[1].data, (ns::Data { 0, 0 }));
        EXPECT_EQ(chunks[2].type, "IDAT");
        EXPECT_EQ(chunks[3].type, "IEND");

        // Every row: filter 0, then one bit per pixel, all of grey level 0, which tRNS makes transparent.
        const std::size_t rowBytes = 1 + (static_cast<std::size_t>(size.width) + 7) / 8;
        // For 9 by 2, rowBytes is 1 + 16 / 8 = 3, so 6 inflated bytes are expected.
        const ns::Data pixels = inflated(chunks[2].data, rowBytes * static_cast<std::size_t>(size.height));
        EXPECT_EQ(pixels, ns::Data(rowBytes * static_cast<std::size_t>(size.height), 0));
    }
}

TEST(UIImageTest, TheWriterRefusesSidesOutsideItsRange)
{
    EXPECT_TRUE(ui::PNGWriter::transparent(0, 5).empty());
    EXPECT_TRUE(ui::PNGWriter::opaque(5, 0, 1, 2, 3).empty());
    EXPECT_TRUE(ui::PNGWriter::transparent(ui::PNGWriter::kMaxSide + 1, 1).empty());
    // An opaque PNG has no tRNS, so its chunks are IHDR, IDAT and IEND.
    const auto png = ui::PNGWriter::opaque(2, 1, 10, 20, 30);
    const auto chunks = chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    // The one row of 2 pixels is filter byte 0 and then the colour 10, 20, 30 twice: 7 bytes.
    EXPECT_EQ(inflated(chunks[1].data, 7), (ns::Data { 0, 10, 20, 30, 10, 20, 30 }));
}

} // namespace
