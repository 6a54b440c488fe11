#include "uikit/PNGWriter.h"

#include <zlib.h>

#include <string_view>

namespace ui {

namespace {

// Colour types and the chunk the transparent image needs.
constexpr std::uint8_t kGreyscale = 0;
constexpr std::uint8_t kTrueColour = 2;

void appendBigEndian(ns::Data& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Length, type, data and the CRC over type and data.
void appendChunk(ns::Data& out, std::string_view type, const ns::Data& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The zlib stream of `height` copies of the scan line, compressed a line at a time; empty on failure.
ns::Data compressRows(const ns::Data& row, std::uint32_t height)
{
    z_stream stream {};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    ns::Data compressed;
    std::uint8_t buffer[16384];
    int result = Z_OK;
    for (std::uint32_t y = 0; y < height && result != Z_STREAM_ERROR; ++y) {
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // zlib reads but never writes its input.
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                break;
            compressed.insert(compressed.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    return compressed;
}

ns::Data writePNG(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType,
    const ns::Data& row, const ns::Data* transparency)
{
    ns::Data header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.push_back(bitDepth);
    header.push_back(colourType);
    header.push_back(0); // compression: deflate
    header.push_back(0); // filter method: adaptive
    header.push_back(0); // no interlace

    const ns::Data compressed = compressRows(row, height);
    if (compressed.empty())
        return {};

    static const std::uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    ns::Data png(std::begin(kSignature), std::end(kSignature));
    appendChunk(png, "IHDR", header);
    if (transparency)
        appendChunk(png, "tRNS", *transparency);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

bool validSize(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && width <= PNGWriter::kMaxSide && height <= PNGWriter::kMaxSide;
}

} // namespace

ns::Data PNGWriter::opaque(
    std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (!validSize(width, height))
        return {};
    // Each scan line: filter type 0, then the pixels.
    ns::Data row(1 + static_cast<std::size_t>(width) * 3, 0);
    for (std::size_t x = 0; x < width; ++x) {
        row[1 + x * 3] = red;
        row[2 + x * 3] = green;
        row[3 + x * 3] = blue;
    }
    return writePNG(width, height, 8, kTrueColour, row, nullptr);
}

ns::Data PNGWriter::transparent(std::uint32_t width, std::uint32_t height)
{
    if (!validSize(width, height))
        return {};
    // One bit per pixel, every pixel grey level 0, which the tRNS chunk marks fully transparent.
    const ns::Data row(1 + (static_cast<std::size_t>(width) + 7) / 8, 0);
    const ns::Data transparentLevel = { 0, 0 };
    return writePNG(width, height, 1, kGreyscale, row, &transparentLevel);
}

} // namespace ui
