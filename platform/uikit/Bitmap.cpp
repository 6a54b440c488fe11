#include "uikit/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// The source pixels that make one new pixel along a side: `weights[k]` of source pixel `first + k`; the
// weights add up to 1.
struct BitmapTaps {
    std::uint32_t first = 0;
    std::vector<double> weights;
};

std::vector<BitmapTaps> bitmapTaps(std::uint32_t from, std::uint32_t to)
{
    std::vector<BitmapTaps> taps(to);
    const double ratio = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        BitmapTaps& tap = taps[i];
        if (ratio >= 1) {
            // The new pixel covers [start, end) of the source side.
            const double start = i * ratio;
            const double end = std::min<double>(from, (i + 1) * ratio);
            tap.first = static_cast<std::uint32_t>(start);
            for (std::uint32_t j = tap.first; j < end; ++j)
                tap.weights.push_back((std::min<double>(end, j + 1) - std::max<double>(start, j)) / ratio);
        } else {
            // The new pixel's centre, in source pixels whose centres lie at j + 0.5.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            tap.first = static_cast<std::uint32_t>(centre);
            const double fraction = centre - tap.first;
            tap.weights.push_back(1 - fraction);
            if (tap.first + 1 < from)
                tap.weights.push_back(fraction);
        }
    }
    return taps;
}

} // namespace

bool Bitmap::isValid() const
{
    return (channels == 3 || channels == 4) && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide
        && bytes.size() == static_cast<std::size_t>(width) * height * channels;
}

Bitmap Bitmap::scaledTo(std::uint32_t newWidth, std::uint32_t newHeight) const
{
    if (!isValid() || newWidth == 0 || newHeight == 0 || newWidth > kMaxSide || newHeight > kMaxSide)
        return {};
    Bitmap out { newWidth, newHeight, channels, ns::Data(static_cast<std::size_t>(newWidth) * newHeight * channels) };
    const std::vector<BitmapTaps> columns = bitmapTaps(width, newWidth);
    const std::vector<BitmapTaps> rows = bitmapTaps(height, newHeight);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // One new row at a time: the source rows it takes, blended (colours premultiplied by alpha) into `blend`,
    // then each new pixel from the blended columns it takes.
    std::vector<double> blend(stride);
    std::vector<double> pixel(channels);
    std::uint8_t* target = out.bytes.data();
    for (const BitmapTaps& row : rows) {
        std::fill(blend.begin(), blend.end(), 0.0);
        for (std::size_t k = 0; k < row.weights.size(); ++k) {
            const std::uint8_t* source = bytes.data() + (row.first + k) * stride;
            for (std::size_t at = 0; at < stride; at += channels) {
                const double alpha = hasAlpha() ? source[at + 3] / 255.0 : 1.0;
                for (std::uint32_t c = 0; c < 3; ++c)
                    blend[at + c] += row.weights[k] * source[at + c] * alpha;
                if (hasAlpha())
                    blend[at + 3] += row.weights[k] * source[at + 3];
            }
        }
        for (const BitmapTaps& column : columns) {
            std::fill(pixel.begin(), pixel.end(), 0.0);
            for (std::size_t k = 0; k < column.weights.size(); ++k) {
                for (std::uint32_t c = 0; c < channels; ++c)
                    pixel[c] += column.weights[k] * blend[(column.first + k) * channels + c];
            }
            // Back from premultiplied: a fully transparent pixel keeps no colour.
            const double alpha = hasAlpha() ? pixel[3] / 255.0 : 1.0;
            for (std::uint32_t c = 0; c < channels; ++c) {
                const double value = c < 3 ? (alpha > 0 ? pixel[c] / alpha : 0.0) : pixel[c];
                *target++ = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
            }
        }
    }
    return out;
}

} // namespace ui
