/*
 * Keeps a control's flags, its ordered list of action registrations, and the state of one touch,
 * and turns begin, move, end and cancel of that touch into control events. Each touch handler
 * first works out whether the touch is inside, sets the highlight and runs the subclass's tracking
 * hook, and only then sends events. The events go through sendActionsForControlEvents, which walks
 * a copy of the registrations in the order they were added. Every handler holds a strong reference
 * to the control while its actions run.
 */
#include "uikit/Control.h"

#include "uikit/Touch.h"

#include <algorithm>

namespace ui {

void Control::setEnabled(bool enabled)
{
    // Each setter redraws even when the value does not change.
    m_enabled = enabled;
    setNeedsDisplay();
}

void Control::setSelected(bool selected)
{
    m_selected = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

ControlState Control::state() const
{
    // The bits are combined with or: a highlighted, disabled control gives 1 | 2 = 3.
    ControlState state = ControlStates::Normal;
    if (m_highlighted)
        state |= ControlStates::Highlighted;
    if (!m_enabled)
        state |= ControlStates::Disabled;
    if (m_selected)
        state |= ControlStates::Selected;
    return state;
}

void Control::addTarget(const Action& action, ControlEvents events)
{
    // An action that is not set, or an event mask of zero, is dropped, so every kept registration
    // has at least one event bit.
    if (action.isSet() && events)
        m_registrations.push_back({ action, events });
}

void Control::removeTarget(const ns::Ref<ns::Object>& target, ControlEvents events)
{
    // Only the given bits are cleared: taking TouchDown from a registration for TouchDown |
    // TouchUpInside leaves it with TouchUpInside.
    for (Registration& registration : m_registrations)
        if (!target || registration.action.hasTarget(target.get()))
            registration.events &= ~events;
    // Registrations left with no bits are erased after the loop, and the rest keep their order.
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                              [](const Registration& registration) { return registration.events == 0; }),
        m_registrations.end());
}

std::vector<ns::Ref<ns::Object>> Control::allTargets() const
{
    std::vector<ns::Ref<ns::Object>> targets;
    for (const Registration& registration : m_registrations)
        if (auto target = registration.action.target(); target && std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    return targets;
}

ControlEvents Control::allControlEvents() const
{
    ControlEvents events = 0;
    for (const Registration& registration : m_registrations)
        events |= registration.events;
    return events;
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    auto me = self<Control>();
    // A copy, so that an action may change the registrations or end this control's other owners.
    const std::vector<Registration> registrations = m_registrations;
    for (const Registration& registration : registrations)
        if (registration.events & events)
            registration.action.perform(me);
}

bool Control::isInsideForTracking(Point point) const
{
    return bounds().contains(point);
}

bool Control::beginTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    return true;
}

bool Control::continueTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    return true;
}

void Control::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
}

void Control::cancelTrackingWithTouch(const ns::Ref<Touch>& touch)
{
}

void Control::touchesBegan(const Touches& touches)
{
    // A disabled control ignores the touch entirely and leaves m_touchDown false, so the moves and
    // end of that touch are ignored as well.
    if (touches.empty() || !m_enabled)
        return;
    auto keep = self<Control>();
    const ns::Ref<Touch>& touch = touches.front();
    m_touchDown = true;
    // Inside is worked out before the highlight and the hook, so beginTrackingWithTouch already
    // sees isTouchInside().
    m_touchInside = isInsideForTracking(touch->locationInView(keep));
    setHighlighted(true);
    // The hook's answer decides whether continueTracking and endTracking run for this touch.
    m_tracking = beginTrackingWithTouch(touch);
    // With a tap count of 2, TouchDown | TouchDownRepeat goes in one call, so an action registered
    // for both runs once.
    sendActionsForControlEvents(touch->tapCount() > 1 ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
                                                      : ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touches& touches)
{
    if (touches.empty() || !m_touchDown)
        return;
    auto keep = self<Control>();
    const ns::Ref<Touch>& touch = touches.front();
    const bool wasInside = m_touchInside;
    m_touchInside = isInsideForTracking(touch->locationInView(keep));
    setHighlighted(m_touchInside);
    // Once continueTrackingWithTouch answers false, it is not asked again, and
    // endTrackingWithTouch is skipped when the touch ends.
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(touch);
    ControlEvents events = m_touchInside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Moving from inside to outside sends TouchDragOutside | TouchDragExit, while staying outside
    // sends only TouchDragOutside.
    if (wasInside != m_touchInside)
        events |= m_touchInside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touches& touches)
{
    if (touches.empty() || !m_touchDown)
        return;
    // Cleared before the hook and the actions run, so any later move or end of this touch is
    // ignored.
    m_touchDown = false;
    auto keep = self<Control>();
    const ns::Ref<Touch>& touch = touches.front();
    // The end position alone decides between TouchUpInside and TouchUpOutside.
    m_touchInside = isInsideForTracking(touch->locationInView(keep));
    if (m_tracking)
        endTrackingWithTouch(touch);
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(m_touchInside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touches& touches)
{
    // Unlike the other handlers, there is no early return here: the state is reset whether or not
    // a touch is down.
    auto keep = self<Control>();
    m_touchDown = false;
    if (m_tracking && !touches.empty())
        cancelTrackingWithTouch(touches.front());
    m_tracking = false;
    m_touchInside = false;
    // TouchCancel goes out only while highlighted, so a touch already dragged outside, with its
    // highlight off, cancels without an event.
    if (m_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::TouchCancel);
    }
}

} // namespace ui
