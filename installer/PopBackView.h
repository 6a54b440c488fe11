#pragma once
// The rounded title panel of the installer's popovers: a green gradient over the first 60 points (from a
// lighter to a darker green), the darker green below, and the title in white, centred near the top.
// Main thread.

#include "uikit/Color.h"
#include "uikit/View.h"

#include <string>

namespace ui {
class Label;
}

class PopBackView : public ui::View {
public:
    static constexpr double kGradientHeight = 60;

    // A linear gradient of two colours, evenly spread.
    struct Gradient {
        ui::Color start;
        ui::Color end;
        // The colour at the fraction of the way (clamped to 0...1: the ends extend beyond the gradient).
        ui::Color at(double fraction) const;
    };

    ns::Ref<View> initWithFrame(const ui::Rect& frame) override;
    void drawRect(const ui::Rect& rect) override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    const Gradient& gradient() const { return m_gradient; }

private:
    std::string m_title;
    Gradient m_gradient;
    ns::Ref<ui::Label> m_titleLabel;
};
