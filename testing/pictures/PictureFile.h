#pragma once
// A PNG file read back in pixels, for the tests of what the console paints.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

namespace testing_support {

struct Pixel {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Pixel&) const = default;
    bool isDark() const { return red + green + blue < 3 * 128; }
    bool isNear(const Pixel& other, int tolerance) const
    {
        return std::abs(red - other.red) <= tolerance && std::abs(green - other.green) <= tolerance
            && std::abs(blue - other.blue) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    return out << "rgb(" << pixel.red << "," << pixel.green << "," << pixel.blue << ")";
}

inline const Pixel kWhite { 255, 255, 255 };

class PictureFile {
public:
    explicit PictureFile(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str()))
    {
    }
    ~PictureFile() { cairo_surface_destroy(m_surface); }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool loaded() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }

    Pixel at(int x, int y) const
    {
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        const auto word = *reinterpret_cast<const std::uint32_t*>(row + x * 4);
        return Pixel { static_cast<int>((word >> 16) & 0xff), static_cast<int>((word >> 8) & 0xff),
            static_cast<int>(word & 0xff) };
    }
    // The pixel at the middle of a point of a picture at twice the point size.
    Pixel atPoint(double x, double y) const { return at(static_cast<int>(x * 2) + 1, static_cast<int>(y * 2) + 1); }

    // The dark pixels in the pixel rectangle [x0, x1) x [y0, y1), clamped to the picture.
    int darkPixels(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
                count += at(x, y).isDark();
        return count;
    }

    // The smallest pixel rectangle holding every pixel that is not white (x0, y0, x1, y1; x1 < x0 when none).
    std::array<int, 4> inkBounds() const { return inkBounds(0, 0, width(), height()); }
    // The same within the pixel rectangle [x0, x1) x [y0, y1), clamped to the picture.
    std::array<int, 4> inkBounds(int x0, int y0, int x1, int y1) const
    {
        std::array<int, 4> bounds { width(), height(), -1, -1 };
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
                if (at(x, y) != kWhite)
                    bounds = { std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x + 1),
                        std::max(bounds[3], y + 1) };
        return bounds;
    }

private:
    cairo_surface_t* m_surface;
};

} // namespace testing_support
