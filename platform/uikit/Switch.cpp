#include "uikit/Switch.h"

#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

namespace ui {

// An on/off control whose frame is pinned to kSize. A tap ending inside flips it and sends
// value-changed, and describe paints the track and a thumb at the matching end.
ns::Ref<View> Switch::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

void Switch::setFrame(const Rect& frame)
{
    // Keeps the requested origin but always uses the fixed size.
    Control::setFrame(Rect(frame.origin, kSize));
}

void Switch::setOn(bool on, bool animated)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    // A touch lifted outside leaves the state unchanged and sends nothing.
    if (!isTouchInside())
        return;
    setOn(!m_on, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string Switch::description() const
{
    return m_on ? "Switch (on)" : "Switch (off)";
}

ViewDescription Switch::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::Switch;
    description.readOwnElementsOnly();
    description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
        .frame = bounds(),
        .text = m_on ? "switch on" : "switch off",
        .tap = isEnabled() ? fingerTap(*this) : nullptr });
    const Rect track = bounds();
    const double radius = track.height() / 2;
    const double thumb = track.height() - 2;
    // Drops the drawings View::describe added, so only the switch's own shapes paint.
    description.drawings.clear();
    if (m_on) {
        description.drawings.push_back(ShapeDrawing { track, onTintColor.value_or(Color(0.3, 0.85, 0.39)), radius });
    } else {
        description.drawings.push_back(ShapeDrawing { track, tintColor.value_or(Color::lightGrayColor()), radius });
        // The off track is a grey shape with white inset 1.5 points inside it, which leaves a grey
        // outline.
        description.drawings.push_back(ShapeDrawing { track.insetBy(1.5, 1.5), Color::whiteColor(), radius - 1.5 });
    }
    // The thumb stands out by its rim and shadow, also on the white track of the off position.
    const Rect knob(m_on ? track.maxX() - 1 - thumb : track.minX() + 1, track.minY() + 1, thumb, thumb);
    description.drawings.push_back(ShapeDrawing { knob.offsetBy(0, 1), Color(0, 0, 0, 0.2), thumb / 2 });
    description.drawings.push_back(ShapeDrawing { knob, Color::lightGrayColor(), thumb / 2 });
    description.drawings.push_back(ShapeDrawing { knob.insetBy(0.5, 0.5), thumbTintColor.value_or(Color::whiteColor()), thumb / 2 - 0.5 });
    return description;
}

} // namespace ui
