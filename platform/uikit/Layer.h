#pragma once
// The drawing properties behind a view (the view's layer) or a free-standing layer added to another
// layer: border, corner radius, clipping, contents image with its gravity, opacity, transform, and
// sublayers in order. Nothing is rasterised; the properties are kept for layout, tests and the console.
// Main thread only.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

class Layer : public ns::Object {
public:
    Rect frame;
    bool hidden = false;
    double opacity = 1.0;
    std::optional<Color> borderColor;
    double borderWidth = 0;
    double cornerRadius = 0;
    bool masksToBounds = false;
    std::optional<Color> backgroundColor;
    ns::Ref<Image> contents;
    // The platform's gravity names, such as "resize", "resizeAspect", "resizeAspectFill", "center".
    std::string contentsGravity = "resize";
    AffineTransform transform;

    const std::vector<ns::Ref<Layer>>& sublayers() const { return m_sublayers; }
    ns::Ref<Layer> superlayer() const { return m_superlayer.lock(); }
    void addSublayer(const ns::Ref<Layer>& layer);
    void removeFromSuperlayer();

private:
    std::vector<ns::Ref<Layer>> m_sublayers;
    ns::Weak<Layer> m_superlayer;
};

} // namespace ui
