/*
 * Describes the row's delete control as one button-role element over its whole bounds, tappable
 * only while enabled, and paints a disc and a white bar centred in those bounds, the bar's
 * direction chosen by m_confirming.
 */
#include "uikit/TableViewCellEditingControl.h"

#include "uikit/ViewDescription.h"

namespace ui {

namespace {

// The bar across the disc: this long and this thick.
constexpr double kBarLength = 12;
constexpr double kBarThickness = 2;

} // namespace

Color TableViewCellEditingControl::deleteColor()
{
    return Color(0.85, 0.1, 0.1);
}

ViewDescription TableViewCellEditingControl::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::Button;
    description.readOwnElementsOnly();
    description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
        .frame = bounds(),
        .text = "⊖",
        .tap = isEnabled() ? fingerTap(*this) : nullptr });
    const Rect area = bounds();
    const Point middle { area.midX(), area.midY() };
    const double radius = kDiscDiameter / 2;
    // With a corner radius of half the diameter the square paints as a disc; with kDiscDiameter 22
    // its square starts 11 points left of and above the middle.
    description.drawings.push_back(ShapeDrawing { Rect(middle.x - radius, middle.y - radius, kDiscDiameter, kDiscDiameter), deleteColor(), radius });
    // Both bars are centred on the middle: for a middle at (20, 22) the lying bar spans x 14 to 26
    // and y 21 to 23, the upright one x 19 to 21 and y 16 to 28.
    const Rect across(middle.x - kBarLength / 2, middle.y - kBarThickness / 2, kBarLength, kBarThickness);
    const Rect upright(middle.x - kBarThickness / 2, middle.y - kBarLength / 2, kBarThickness, kBarLength);
    description.drawings.push_back(ShapeDrawing { m_confirming ? upright : across, Color::whiteColor() });
    return description;
}

} // namespace ui
