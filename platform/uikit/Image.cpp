#include "uikit/Image.h"

#include "uikit/PNGWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ui {

namespace {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t bigEndian32(const ns::Data& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8)
        | std::uint32_t(data[at + 3]);
}

std::uint32_t bigEndian16(const ns::Data& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 8) | std::uint32_t(data[at + 1]);
}

// The size in the IHDR chunk, which a PNG file must begin with right after its signature.
std::optional<PixelSize> pngSize(const ns::Data& data)
{
    static const std::uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr std::size_t kHeaderEnd = 8 + 8 + 13;
    if (data.size() < kHeaderEnd || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin()))
        return std::nullopt;
    if (bigEndian32(data, 8) != 13 || data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R')
        return std::nullopt;
    const PixelSize size { bigEndian32(data, 16), bigEndian32(data, 20) };
    // Sides are 1 to 2^31 - 1.
    if (size.width == 0 || size.height == 0 || size.width > 0x7fffffffu || size.height > 0x7fffffffu)
        return std::nullopt;
    return size;
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size in the first frame header, found by walking the marker segments from the start of the image.
// Every step moves forward, so the walk ends on any input.
std::optional<PixelSize> jpegSize(const ns::Data& data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at < data.size()) {
        if (data[at] != 0xFF)
            return std::nullopt;
        while (at < data.size() && data[at] == 0xFF)
            ++at;
        if (at >= data.size())
            return std::nullopt;
        const std::uint8_t marker = data[at++];
        // Markers that stand alone, without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // The end of the image or the start of the scan data, and still no frame header.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > data.size())
            return std::nullopt;
        const std::uint32_t length = bigEndian16(data, at);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            // Length, sample precision, then the number of lines and of samples per line.
            if (length < 7 || at + 7 > data.size())
                return std::nullopt;
            const PixelSize size { bigEndian16(data, at + 5), bigEndian16(data, at + 3) };
            if (size.width == 0 || size.height == 0)
                return std::nullopt;
            return size;
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace

ns::Ref<Image> Image::imageWithData(const ns::Data& data)
{
    Format format = Format::PNG;
    std::optional<PixelSize> size = pngSize(data);
    if (!size) {
        size = jpegSize(data);
        format = Format::JPEG;
    }
    if (!size)
        return nullptr;
    auto image = ns::alloc<Image>();
    image->m_size = Size { static_cast<double>(size->width), static_cast<double>(size->height) };
    image->m_format = format;
    image->m_data = data;
    return image;
}

std::optional<ns::Data> ImagePNGRepresentation(const ns::Ref<Image>& image)
{
    if (!image)
        return std::nullopt;
    if (image->format() == Image::Format::PNG)
        return image->sourceData();
    ns::Data png = PNGWriter::transparent(
        static_cast<std::uint32_t>(image->size().width), static_cast<std::uint32_t>(image->size().height));
    if (png.empty())
        return std::nullopt;
    return png;
}

} // namespace ui
