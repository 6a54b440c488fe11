#include "localservices/PNGEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

namespace localservices {

namespace {

void appendBigEndian(std::string& out, std::uint32_t value)
{
    out += static_cast<char>((value >> 24) & 0xff);
    out += static_cast<char>((value >> 16) & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// Length, type, data and the CRC over type and data.
void appendChunk(std::string& out, std::string_view type, std::string_view data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.append(type);
    out.append(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + typeStart), static_cast<uInt>(out.size() - typeStart));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::string PNGEncoder::solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += '\x08'; // bit depth
    header += '\x02'; // colour type: RGB
    header += '\x00'; // compression
    header += '\x00'; // filter method
    header += '\x00'; // no interlace

    // Each scan line: filter type 0, then the pixels.
    std::string row(1 + static_cast<std::size_t>(width) * 3, '\0');
    for (int x = 0; x < width; ++x) {
        row[1 + static_cast<std::size_t>(x) * 3] = static_cast<char>(red);
        row[2 + static_cast<std::size_t>(x) * 3] = static_cast<char>(green);
        row[3 + static_cast<std::size_t>(x) * 3] = static_cast<char>(blue);
    }
    std::string raw;
    raw.reserve(row.size() * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        raw += row;

    uLongf compressedLength = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedLength, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedLength,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::string();
    compressed.resize(compressedLength);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", std::string_view());
    return png;
}

} // namespace localservices
