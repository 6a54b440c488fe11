#pragma once
// A style that moves the frame of the links after it in by the insets (negative insets move it out).
// Main thread.

#include "framework/Style.h"

namespace fw {

class InsetStyle : public Style {
public:
    static ns::Ref<InsetStyle> styleWithInset(const ui::EdgeInsets& inset, const ns::Ref<Style>& next);

    ui::EdgeInsets inset;

    void draw(StyleContext& context) const override;
};

} // namespace fw
