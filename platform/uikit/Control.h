#pragma once
// The base of the controls: enabled, selected and highlighted flags that make up the control state,
// target/action pairs per control event, and touch tracking. A touch that begins in an enabled control
// highlights it and sends touch-down; while it moves the highlight follows whether it is inside; when it
// ends the control sends touch-up-inside when it ended inside, else touch-up-outside. Subclasses take
// part through beginTracking / continueTracking / endTracking, which run before the events of the same
// touch are sent (so a switch has its new value when touch-up-inside arrives).
// Targets are not retained. Main thread only.

#include "uikit/Action.h"
#include "uikit/View.h"

#include <cstdint>
#include <vector>

namespace ui {

class Touch;

// The platform's control state bits.
using ControlState = std::uint32_t;
namespace ControlStates {
constexpr ControlState Normal = 0;
constexpr ControlState Highlighted = 1 << 0;
constexpr ControlState Disabled = 1 << 1;
constexpr ControlState Selected = 1 << 2;
}

// The platform's control event bits.
using ControlEvents = std::uint32_t;
namespace ControlEvent {
constexpr ControlEvents TouchDown = 1 << 0;
constexpr ControlEvents TouchDownRepeat = 1 << 1;
constexpr ControlEvents TouchDragInside = 1 << 2;
constexpr ControlEvents TouchDragOutside = 1 << 3;
constexpr ControlEvents TouchDragEnter = 1 << 4;
constexpr ControlEvents TouchDragExit = 1 << 5;
constexpr ControlEvents TouchUpInside = 1 << 6;
constexpr ControlEvents TouchUpOutside = 1 << 7;
constexpr ControlEvents TouchCancel = 1 << 8;
constexpr ControlEvents ValueChanged = 1 << 12;
constexpr ControlEvents EditingDidBegin = 1 << 16;
constexpr ControlEvents EditingChanged = 1 << 17;
constexpr ControlEvents EditingDidEnd = 1 << 18;
constexpr ControlEvents EditingDidEndOnExit = 1 << 19;
constexpr ControlEvents AllTouchEvents = 0x00000FFF;
constexpr ControlEvents AllEditingEvents = 0x000F0000;
constexpr ControlEvents AllEvents = 0xFFFFFFFF;
}

enum class ContentHorizontalAlignment : std::int64_t { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ContentVerticalAlignment : std::int64_t { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class Control : public View {
public:
    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    // Highlighted, disabled and selected bits of the flags.
    ControlState state() const;

    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

    // Registers the action for the events (an action added twice is called twice).
    void addTarget(const Action& action, ControlEvents events);
    // Removes the events from the target's actions (null target: every target's); an action left with no
    // event goes.
    void removeTarget(const ns::Ref<ns::Object>& target, ControlEvents events = ControlEvent::AllEvents);
    // The living targets, each once.
    std::vector<ns::Ref<ns::Object>> allTargets() const;
    // The union of the events some action is registered for.
    ControlEvents allControlEvents() const;
    // Calls, in the order they were added, every action registered for any of the events, with this control
    // as the sender. An action may remove targets or end the control.
    void sendActionsForControlEvents(ControlEvents events);

    // Touch tracking (see the class comment).
    bool isTracking() const { return m_tracking; }
    // Whether the tracked touch is (or ended) inside the bounds.
    bool isTouchInside() const { return m_touchInside; }
    // Answers whether to go on tracking the touch.
    virtual bool beginTrackingWithTouch(const ns::Ref<Touch>& touch);
    virtual bool continueTrackingWithTouch(const ns::Ref<Touch>& touch);
    virtual void endTrackingWithTouch(const ns::Ref<Touch>& touch);
    virtual void cancelTrackingWithTouch(const ns::Ref<Touch>& touch);

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    // Whether the point (in this control's coordinates) counts as inside for tracking.
    virtual bool isInsideForTracking(Point point) const;

private:
    struct Registration {
        Action action;
        ControlEvents events;
    };

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_touchDown = false; // a touch began here and has not ended
    bool m_tracking = false;
    bool m_touchInside = false;
    std::vector<Registration> m_registrations;
};

} // namespace ui
