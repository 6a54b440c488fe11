#include "localservices/PictureColours.h"

#include <array>

namespace localservices {

namespace {

constexpr std::array<PictureColour, 12> kPalette { {
    { 231, 76, 60 },
    { 52, 152, 219 },
    { 46, 204, 113 },
    { 155, 89, 182 },
    { 241, 196, 15 },
    { 230, 126, 34 },
    { 26, 188, 156 },
    { 52, 73, 94 },
    { 236, 94, 160 },
    { 121, 85, 72 },
    { 96, 125, 139 },
    { 63, 81, 181 },
} };

} // namespace

PictureColour pictureColourOf(std::int64_t recordId)
{
    // 7 and 12 have no common divisor, so a run of twelve ids visits every colour once.
    return kPalette[static_cast<std::uint64_t>(recordId) * 7 % kPalette.size()];
}

PictureColour lighterColour(PictureColour colour)
{
    const auto half = [](std::uint8_t value) { return static_cast<std::uint8_t>((value + 255) / 2); };
    return { half(colour.red), half(colour.green), half(colour.blue) };
}

} // namespace localservices
