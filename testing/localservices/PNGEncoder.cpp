/*
 * Turns a requested size and colour into PNG bytes: both sides are clamped to 1..kMaxSide before
 * the kit's writer runs, and its data is copied into a string.
 */
#include "localservices/PNGEncoder.h"

#include "uikit/PNGWriter.h"

#include <algorithm>

namespace localservices {

std::string PNGEncoder::solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const ns::Data png = ui::PNGWriter::opaque(static_cast<std::uint32_t>(std::clamp(width, 1, kMaxSide)),
        static_cast<std::uint32_t>(std::clamp(height, 1, kMaxSide)), red, green, blue);
    return std::string(png.begin(), png.end());
}

} // namespace localservices
