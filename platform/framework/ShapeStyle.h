#pragma once
// A style that sets the shape the links after it draw: a plain rectangle (corner radius 0) or a rounded
// rectangle. Main thread.

#include "framework/Style.h"

namespace fw {

class ShapeStyle : public Style {
public:
    // A rectangle with corners of the radius (0 for square corners).
    static ns::Ref<ShapeStyle> styleWithRadius(double radius, const ns::Ref<Style>& next);

    double radius = 0;

    void draw(StyleContext& context) const override;
};

} // namespace fw
