#pragma once
// Makes small real PNG files for the image server: 8-bit RGB, one colour over the whole image, written by
// the kit's PNG writer. Pure; any thread.

#include <cstdint>
#include <string>

namespace localservices {

class PNGEncoder {
public:
    // Sizes are clamped to 1..kMaxSide.
    static constexpr int kMaxSide = 4096;

    static std::string solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

} // namespace localservices
