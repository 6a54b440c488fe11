#pragma once
// What every frame of a test clip shows, and where: its frame number as three big seven-segment digits in
// the middle of the picture (zero-padded, light on a dark ground), a label in the top left corner and a bar
// along the bottom edge that grows with the frame number. The clip maker draws the frame from this layout;
// tests read the number back from decoded pixels with readFrameNumber. Pure; any thread.

#include <array>
#include <cstdint>
#include <optional>

namespace clips {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
};

inline constexpr int kNumberDigits = 3;

// The seven segments a..g as bits 0..6, for each decimal digit.
inline constexpr std::array<std::uint8_t, 10> kDigitSegments = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };

// The box of the digit at `index` (0 is the leftmost) on a picture of the size.
inline Box numberDigitBox(int width, int height, int index)
{
    const int digitHeight = height / 2;
    const int digitWidth = height / 4;
    const int gap = height / 16;
    const int total = kNumberDigits * digitWidth + (kNumberDigits - 1) * gap;
    return Box { (width - total) / 2 + index * (digitWidth + gap), height / 4, digitWidth, digitHeight };
}

// The seven segments of a digit box, a..g: a on top, b and c down the right, d at the bottom, e and f down
// the left, g across the middle.
inline std::array<Box, 7> segmentBoxes(const Box& digit)
{
    const int t = digit.width / 5;
    const int w = digit.width;
    const int h = digit.height;
    const int upperTop = t;
    const int upperHeight = (h - t) / 2 - t;
    const int lowerTop = (h + t) / 2;
    const int lowerHeight = h - t - lowerTop;
    const auto at = [&digit](int x, int y, int width, int height) { return Box { digit.x + x, digit.y + y, width, height }; };
    return {
        at(t, 0, w - 2 * t, t),                     // a
        at(w - t, upperTop, t, upperHeight),        // b
        at(w - t, lowerTop, t, lowerHeight),        // c
        at(t, h - t, w - 2 * t, t),                 // d
        at(0, lowerTop, t, lowerHeight),            // e
        at(0, upperTop, t, upperHeight),            // f
        at(t, (h - t) / 2, w - 2 * t, t),           // g
    };
}

// The label's top left corner and the size of one dot of its 5 x 7 letters.
inline Box labelDot(int width, int height)
{
    const int dot = height / 40 > 0 ? height / 40 : 1;
    return Box { dot * 2, dot * 2, dot, dot };
}

// The progress bar: its whole length along the bottom edge (the frame fills a part of it).
inline Box progressTrack(int width, int height)
{
    const int thickness = height / 20 > 0 ? height / 20 : 1;
    return Box { 0, height - thickness, width, thickness };
}

// The frame number shown in a picture, read from the brightness of its pixels (luma(x, y), 0..255, bright
// digits on a dark ground); nothing when a digit is not one.
template <class Luma>
std::optional<int> readFrameNumber(int width, int height, const Luma& luma)
{
    int number = 0;
    for (int index = 0; index < kNumberDigits; ++index) {
        std::uint8_t lit = 0;
        const auto segments = segmentBoxes(numberDigitBox(width, height, index));
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (luma(segments[s].centerX(), segments[s].centerY()) >= 128)
                lit = static_cast<std::uint8_t>(lit | (1u << s));
        }
        int digit = -1;
        for (int d = 0; d < 10; ++d) {
            if (kDigitSegments[static_cast<std::size_t>(d)] == lit)
                digit = d;
        }
        if (digit < 0)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace clips
