#include "uikit/Switch.h"

#include "uikit/Touch.h"

namespace ui {

ns::Ref<View> Switch::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

void Switch::setFrame(const Rect& frame)
{
    Control::setFrame(Rect(frame.origin, kSize));
}

void Switch::setOn(bool on, bool animated)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    if (!isTouchInside())
        return;
    setOn(!m_on, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string Switch::description() const
{
    return m_on ? "Switch (on)" : "Switch (off)";
}

} // namespace ui
