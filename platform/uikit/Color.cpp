/*
 * Builds pattern colours and alpha variants, compares colours and writes them as text.
 */
#include "uikit/Color.h"

#include "foundation/Format.h"

#include <cmath>

namespace ui {

Color Color::withPatternImage(ns::Ref<Image> image)
{
    // The components are opaque black; only the pattern matters for a pattern colour.
    Color color(0, 0, 0, 1);
    color.m_pattern = std::move(image);
    return color;
}

Color Color::withAlpha(double alpha) const
{
    Color color = *this;
    color.m_alpha = alpha;
    return color;
}

bool Color::operator==(const Color& other) const
{
    constexpr double kTolerance = 1e-9;
    // Compares the pattern references, then each component within an absolute tolerance of 1e-9.
    return m_pattern == other.m_pattern && std::fabs(m_red - other.m_red) < kTolerance
        && std::fabs(m_green - other.m_green) < kTolerance && std::fabs(m_blue - other.m_blue) < kTolerance
        && std::fabs(m_alpha - other.m_alpha) < kTolerance;
}

std::string Color::description() const
{
    if (m_pattern)
        return "pattern";
    // Rounds to the nearest 0-255 step: 0.5 gives lround(127.5) = 128.
    auto component = [](double value) { return static_cast<long>(std::lround(value * 255)); };
    return ns::format("rgba(%ld,%ld,%ld,%.2f)", component(m_red), component(m_green), component(m_blue), m_alpha);
}

} // namespace ui
