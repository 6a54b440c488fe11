#include "uikit/PNGWriter.h"

#include <png.h>

#include <csetjmp>

namespace ui {

namespace {

// zlib's best compression, rows unfiltered: a solid fill repeats every row, which deflate's back-references
// already make almost free.
constexpr int kPNGWriterCompressionLevel = 9;

// No exception may cross libpng's C frames: a failed append becomes a libpng error.
void appendPNGBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    bool appended = false;
    try {
        auto* out = static_cast<ns::Data*>(png_get_io_ptr(png));
        out->insert(out->end(), bytes, bytes + length);
        appended = true;
    } catch (...) {
    }
    if (!appended)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) { }

// The PNG of `height` packed scan lines (no filter byte), the first at `rows` and each next one `stride` bytes
// further (a stride of 0 repeats the first); empty when libpng fails. Only plain values live in this frame past
// setjmp, as libpng reports an error by jumping back to it.
ns::Data writeRows(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, const std::uint8_t* rows,
    std::size_t stride, const png_color_16* transparentColour)
{
    ns::Data out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPNGBytes, flushNothing);
    png_set_compression_level(png, kPNGWriterCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (transparentColour)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(transparentColour));
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, rows + y * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool validPNGSize(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && width <= PNGWriter::kMaxSide && height <= PNGWriter::kMaxSide;
}

// The PNG of packed 8-bit pixels of `channels` bytes each, in the colour type of that many channels.
ns::Data writePixels(std::uint32_t width, std::uint32_t height, std::string_view pixels, std::size_t channels,
    int colourType)
{
    if (!validPNGSize(width, height) || pixels.size() != static_cast<std::size_t>(width) * height * channels)
        return {};
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    return writeRows(
        width, height, 8, colourType, reinterpret_cast<const std::uint8_t*>(pixels.data()), stride, nullptr);
}

} // namespace

ns::Data PNGWriter::opaque(
    std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (!validPNGSize(width, height))
        return {};
    ns::Data row(static_cast<std::size_t>(width) * 3);
    for (std::size_t x = 0; x < width; ++x) {
        row[x * 3] = red;
        row[x * 3 + 1] = green;
        row[x * 3 + 2] = blue;
    }
    return writeRows(width, height, 8, PNG_COLOR_TYPE_RGB, row.data(), 0, nullptr);
}

ns::Data PNGWriter::transparent(std::uint32_t width, std::uint32_t height)
{
    if (!validPNGSize(width, height))
        return {};
    // One bit per pixel, every pixel grey level 0, which the tRNS chunk marks fully transparent.
    const ns::Data row((static_cast<std::size_t>(width) + 7) / 8, 0);
    const png_color_16 transparentLevel {};
    return writeRows(width, height, 1, PNG_COLOR_TYPE_GRAY, row.data(), 0, &transparentLevel);
}

ns::Data PNGWriter::rgb(std::uint32_t width, std::uint32_t height, std::string_view pixels)
{
    return writePixels(width, height, pixels, 3, PNG_COLOR_TYPE_RGB);
}

ns::Data PNGWriter::rgba(std::uint32_t width, std::uint32_t height, std::string_view pixels)
{
    return writePixels(width, height, pixels, 4, PNG_COLOR_TYPE_RGB_ALPHA);
}

} // namespace ui
