#pragma once
// A colour: red, green, blue and alpha from 0 to 1, or a pattern made from an image (the platform's
// pattern colour, which tiles the image). Colours are values.

#include "foundation/Object.h"

#include <string>

namespace ui {

class Image;

class Color {
public:
    Color() = default;
    Color(double red, double green, double blue, double alpha = 1.0)
        : m_red(red)
        , m_green(green)
        , m_blue(blue)
        , m_alpha(alpha)
    {
    }
    // From 0-255 components.
    static Color fromRGB255(int red, int green, int blue, double alpha = 1.0)
    {
        return Color(red / 255.0, green / 255.0, blue / 255.0, alpha);
    }
    static Color withPatternImage(ns::Ref<Image> image);

    static Color clearColor() { return Color(0, 0, 0, 0); }
    static Color blackColor() { return Color(0, 0, 0); }
    static Color whiteColor() { return Color(1, 1, 1); }
    static Color grayColor() { return Color(0.5, 0.5, 0.5); }
    static Color lightGrayColor() { return Color(2.0 / 3, 2.0 / 3, 2.0 / 3); }
    static Color darkGrayColor() { return Color(1.0 / 3, 1.0 / 3, 1.0 / 3); }
    static Color redColor() { return Color(1, 0, 0); }
    static Color greenColor() { return Color(0, 1, 0); }
    static Color blueColor() { return Color(0, 0, 1); }

    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    // The pattern's image; null for a plain colour.
    const ns::Ref<Image>& patternImage() const { return m_pattern; }
    Color withAlpha(double alpha) const;

    bool operator==(const Color& other) const;
    // "rgba(r,g,b,a)" with 0-255 components, or "pattern" for a pattern colour.
    std::string description() const;

private:
    double m_red = 0, m_green = 0, m_blue = 0, m_alpha = 0;
    ns::Ref<Image> m_pattern;
};

} // namespace ui
