#include "console/ImageDecoder.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace console {

void CairoSurfaceRelease::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

namespace {

// A surface cairo could not make is an object in an error state, never null: answer null for it instead.
CairoSurface decodedSurfaceOrNull(cairo_surface_t* surface)
{
    CairoSurface owned(surface);
    if (!owned || cairo_surface_status(owned.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return owned;
}

bool withinDecodePixelBudget(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width * height <= ImageDecoder::kMaxPixels;
}

// cairo's PNG reader pulls the bytes through this cursor.
struct PNGByteCursor {
    const ns::Data& bytes;
    std::size_t at = 0;
};

cairo_status_t readPNGBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* cursor = static_cast<PNGByteCursor*>(closure);
    if (cursor->bytes.size() - cursor->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, cursor->bytes.data() + cursor->at, length);
    cursor->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the decoder.
struct JPEGErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jumpOutOfJPEG(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGErrorJump*>(info->err)->jump, 1);
}

void ignoreJPEGMessage(j_common_ptr) { }

// Decodes into a surface made by the caller after the header is read. Only plain values live in this frame
// past setjmp; the surface is owned by the caller's handle, so a jump leaks nothing.
bool decodeJPEGInto(const ns::Data& bytes, CairoSurface& surface)
{
    jpeg_decompress_struct info;
    JPEGErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOutOfJPEG;
    error.manager.output_message = ignoreJPEGMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!withinDecodePixelBudget(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // cairo's RGB24 pixel is a native-endian 32-bit word 0x00RRGGBB.
    info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    surface.reset(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width), static_cast<int>(info.output_height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(stride);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface.get());
    return true;
}

bool hasImageSignature(const ns::Data& bytes, std::initializer_list<std::uint8_t> signature)
{
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Whether the width and height in the PNG's IHDR chunk, which follows the signature, are within the budget.
bool pngSizeWithinBudget(const ns::Data& bytes)
{
    if (bytes.size() < 24)
        return false;
    auto bigEndian = [&](std::size_t at) {
        return (std::uint64_t(bytes[at]) << 24) | (std::uint64_t(bytes[at + 1]) << 16)
            | (std::uint64_t(bytes[at + 2]) << 8) | std::uint64_t(bytes[at + 3]);
    };
    return withinDecodePixelBudget(bigEndian(16), bigEndian(20));
}

} // namespace

CairoSurface ImageDecoder::decode(const ns::Data& bytes)
{
    if (hasImageSignature(bytes, { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' }))
        return decodePNG(bytes);
    if (hasImageSignature(bytes, { 0xFF, 0xD8 }))
        return decodeJPEG(bytes);
    return nullptr;
}

CairoSurface ImageDecoder::decodePNG(const ns::Data& bytes)
{
    // cairo reads the whole picture: the size in the header is checked against the budget first.
    if (!pngSizeWithinBudget(bytes))
        return nullptr;
    PNGByteCursor cursor { bytes };
    return decodedSurfaceOrNull(cairo_image_surface_create_from_png_stream(readPNGBytes, &cursor));
}

CairoSurface ImageDecoder::decodeJPEG(const ns::Data& bytes)
{
    CairoSurface surface;
    if (bytes.empty() || !decodeJPEGInto(bytes, surface))
        return nullptr;
    return surface;
}

} // namespace console
