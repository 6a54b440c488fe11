#pragma once
// The framework's plain style sheet, the global one unless another is set. Its named styles:
//   "rectangle"  a square-cornered shape that draws the view's picture (its content);
//   "rounded"    the same with corners of radius 8;
//   "linkText"   link text in the sheet's link colour (highlighted: the highlighted text colour).
// Main thread only.

#include "framework/StyleSheet.h"

namespace fw {

class DefaultStyleSheet : public StyleSheet {
public:
    static constexpr double kRoundedRadius = 8;

    // Registers the named styles; a subclass's init calls this one first.
    ns::Ref<StyleSheet> init() override;
};

} // namespace fw
