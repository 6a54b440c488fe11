#pragma once
// A style that asks the view to draw its own content (a picture, a text) in the content frame.
// Main thread.

#include "framework/Style.h"

namespace fw {

class ContentStyle : public Style {
public:
    static ns::Ref<ContentStyle> styleWithNext(const ns::Ref<Style>& next);

    void draw(StyleContext& context) const override;
};

} // namespace fw
