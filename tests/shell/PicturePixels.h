#pragma once
// Reading the app's pictures (twice the point size) by the points of its screen: the pixels of a rectangle
// that pass a test, and the tests that tell a bar's white text from the platform's blue one.

#include "pictures/PictureFile.h"

#include <functional>

namespace shell_tests {

// A rectangle of a picture, in points of the screen.
struct PointRect {
    double x0, y0, x1, y1;
};

// Where a phone's navigation bar, under the 20-point status bar and 44 points high, shows its title.
inline constexpr PointRect kPhoneBarTitle { 90, 26, 230, 58 };

// The pixels of the rectangle that pass the test.
inline int countPixels(const testing_support::PictureFile& picture, PointRect rect,
    const std::function<bool(const testing_support::Pixel&)>& test)
{
    int count = 0;
    for (int y = static_cast<int>(rect.y0 * 2); y < static_cast<int>(rect.y1 * 2); ++y)
        for (int x = static_cast<int>(rect.x0 * 2); x < static_cast<int>(rect.x1 * 2); ++x)
            count += test(picture.at(x, y));
    return count;
}

// The platform's own bar text: blue.
inline bool isBluish(const testing_support::Pixel& pixel)
{
    return pixel.blue > 150 && pixel.blue > pixel.red + 60;
}

inline bool isWhitish(const testing_support::Pixel& pixel)
{
    return pixel.red > 235 && pixel.green > 235 && pixel.blue > 235;
}

} // namespace shell_tests
