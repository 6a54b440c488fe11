#include "uikit/PNGReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace ui {

namespace {

struct PNGSource {
    const ns::Data* data;
    std::size_t at;
};

void readPNGBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
    if (length > source->data->size() - source->at)
        png_error(png, "truncated");
    std::memcpy(bytes, source->data->data() + source->at, length);
    source->at += length;
}

// Asks libpng for 8-bit RGB or RGBA whatever the file holds; answers the channels a row will have.
std::uint32_t requestRGBForm(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_channels(png, info);
}

// Fills `out` from the open read; false when the file is too large or not in a form asked for. Only plain
// values and the caller's objects are touched past setjmp, as libpng reports an error by jumping back there.
bool readPixels(png_structp png, png_infop info, PNGSource& source, Bitmap& out, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readPNGBytes);
    png_read_info(png, info);
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    if (static_cast<std::uint64_t>(width) * height > PNGReader::kMaxPixels)
        return false;
    const std::uint32_t channels = requestRGBForm(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    if ((channels != 3 && channels != 4) || png_get_rowbytes(png, info) != stride)
        return false;
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.bytes.resize(stride * height);
    rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = out.bytes.data() + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::optional<Bitmap> PNGReader::read(const ns::Data& data)
{
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // Made before the read so that a jump out of libpng leaves nothing of this frame half-built.
    PNGSource source { &data, 0 };
    Bitmap pixels;
    std::vector<png_bytep> rows;
    bool read = false;
    try {
        read = readPixels(png, info, source, pixels, rows);
    } catch (const std::bad_alloc&) {
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read)
        return std::nullopt;
    return pixels;
}

} // namespace ui
