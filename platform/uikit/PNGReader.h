#pragma once
// Reads PNG files through libpng into 8-bit pixels: RGB for an opaque picture, RGBA when the file has an alpha
// channel or a transparency chunk. Palette, grey and 16-bit files are widened (or narrowed) to those forms;
// interlaced files are read whole. Files larger than kMaxPixels are refused before their pixels are read. Pure;
// any thread.

#include "foundation/Value.h"
#include "uikit/Bitmap.h"

#include <cstdint>
#include <optional>

namespace ui {

class PNGReader {
public:
    // Pictures of more pixels than this (4096 x 4096) are refused: 64 MB of RGBA.
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

    // The pixels of the PNG bytes; nothing when they are no PNG, are damaged or are too large.
    static std::optional<Bitmap> read(const ns::Data& png);
};

} // namespace ui
