#pragma once
// Writes PNG files through libpng: of one solid fill (the one scan line is handed to libpng once per row, so
// memory stays small whatever the size), or of RGB or RGBA pixels (a decoded picture). Pure; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <string_view>

namespace ui {

class PNGWriter {
public:
    // Sides beyond this are refused: it covers every JPEG size and keeps one row small.
    static constexpr std::uint32_t kMaxSide = 65535;

    // An 8-bit RGB image of one colour; empty when a side is 0 or beyond kMaxSide.
    static ns::Data opaque(
        std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // An image whose every pixel is fully transparent (1-bit grey whose one level is marked transparent,
    // so that even a large image costs little); empty when a side is 0 or beyond kMaxSide.
    static ns::Data transparent(std::uint32_t width, std::uint32_t height);
    // An 8-bit RGB image of the pixels: rows top to bottom, three bytes (red, green, blue) a pixel, no
    // padding; empty when a side is 0 or beyond kMaxSide, or the pixels are not width * height * 3 bytes.
    static ns::Data rgb(std::uint32_t width, std::uint32_t height, std::string_view pixels);
    // An 8-bit RGBA image of the pixels: as rgb, with four bytes (red, green, blue, alpha not premultiplied)
    // a pixel.
    static ns::Data rgba(std::uint32_t width, std::uint32_t height, std::string_view pixels);
};

} // namespace ui
