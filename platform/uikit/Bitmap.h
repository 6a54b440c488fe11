#pragma once
// Decoded 8-bit pixels (from PNGReader, for PNGWriter), and their scaling to another pixel size: area
// averaging where a side shrinks (every source pixel counts by the part of it a new pixel covers), linear
// interpolation between the nearest source pixels where it grows. Colours are weighted by their alpha, so
// transparent pixels lend no colour to their neighbours. Plain values; any thread.

#include "foundation/Value.h"

#include <cstdint>

namespace ui {

struct Bitmap {
    // Sides beyond this (the largest side a PNG is written with) are refused by scaledTo.
    static constexpr std::uint32_t kMaxSide = 65535;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 3 (red, green, blue) or 4 (red, green, blue, alpha, not premultiplied).
    std::uint32_t channels = 0;
    // Rows top to bottom, `channels` bytes a pixel, no padding.
    ns::Data bytes;

    bool hasAlpha() const { return channels == 4; }
    // Whether the bytes are width * height pixels of 3 or 4 channels, with sides of 1 to kMaxSide.
    bool isValid() const;
    // The pixels at the new size, with the same channels; an empty bitmap (width 0) when this one is not valid or
    // a new side is 0 or beyond kMaxSide.
    Bitmap scaledTo(std::uint32_t newWidth, std::uint32_t newHeight) const;
};

} // namespace ui
