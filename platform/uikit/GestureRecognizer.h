#pragma once
// The base of the gesture recognisers: a state, an enabled switch, target/action pairs called when the
// gesture is recognised (or changes or ends), and the view it is attached to (not retained). Subclasses
// (tap, swipe, long press, pan) read the view's touches through touchesBegan/Moved/Ended and set the state;
// setting the state to Recognized (Ended), Began or Changed sends the actions. Main thread only.

#include "uikit/Action.h"
#include "uikit/Geometry.h"
#include "uikit/Responder.h"

#include <cstdint>
#include <vector>

namespace ui {

class View;

class GestureRecognizer : public ns::Object {
public:
    // The platform's state values.
    enum class State : std::int64_t { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };
    static constexpr State Recognized = State::Ended;

    ns::Ref<GestureRecognizer> initWithTarget(const Action& action);

    void addTarget(const Action& action) { m_actions.push_back(action); }
    void removeTarget(const ns::Ref<ns::Object>& target);

    State state() const { return m_state; }
    // Sends the actions for Began, Changed and Ended (Recognized); then a finished gesture returns to Possible
    // for the next touches, keeping the state its actions saw until then.
    void setState(State state);
    bool enabled = true;
    bool cancelsTouchesInView = true;
    // Not retained; set by View::addGestureRecognizer.
    ns::Ref<View> view() const { return m_view.lock(); }
    void setView(const ns::Ref<View>& view) { m_view = view; }
    // Where the gesture is, in the view's coordinates (of the window for null).
    virtual Point locationInView(const ns::Ref<View>& view) const;

    // The touches of the recogniser's view, handed over before the view sees them.
    virtual void touchesBegan(const Touches& touches) {}
    virtual void touchesMoved(const Touches& touches) {}
    virtual void touchesEnded(const Touches& touches) {}
    virtual void touchesCancelled(const Touches& touches) {}
    // Back to Possible for the next gesture.
    virtual void reset() { m_state = State::Possible; }

protected:
    // Starts following the touches of a new gesture: nothing while a gesture is under way or for no
    // touches; a count of touches outside [fewest, most] fails the gesture; else the first touch's place
    // becomes the start and the location. Answers whether the gesture started.
    bool beginTracking(const Touches& touches, std::int64_t fewest, std::int64_t most);
    // How far the point (in the window) lies from the start.
    double distanceFromStart(Point at) const;
    // A continuous gesture under way (Began or Changed) moves to the point; answers whether it was.
    bool continueTracking(Point at);
    // The touches ended: a continuous gesture under way ends where they ended; one not begun fails.
    void endTracking(const Touches& touches);
    // The touches were cancelled: a gesture still possible is cancelled.
    void cancelIfPossible();

    Point m_start; // in the window
    Point m_location; // in the window

private:
    std::vector<Action> m_actions;
    ns::Weak<View> m_view;
    State m_state = State::Possible;
};

} // namespace ui
