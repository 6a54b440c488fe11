#pragma once
// Writes PNG files of one solid fill through libpng. The one scan line is handed to libpng once per row,
// so memory stays small whatever the size. Pure; any thread.

#include "foundation/Value.h"

#include <cstdint>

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
};

} // namespace ui
