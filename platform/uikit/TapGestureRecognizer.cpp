/*
 * Follows a tap through the touch phases: began starts tracking with numberOfTouchesRequired,
 * moved fails a still-possible gesture once the first touch strays past kAllowableMovement, and
 * ended recognizes it only when that touch stayed close and its tap count matches.
 */
#include "uikit/TapGestureRecognizer.h"

#include "uikit/Touch.h"

namespace ui {

void TapGestureRecognizer::touchesBegan(const Touches& touches)
{
    beginTracking(touches, numberOfTouchesRequired, numberOfTouchesRequired);
}

void TapGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    if (distanceFromStart(touches.front()->locationInWindow()) > kAllowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    const ns::Ref<Touch>& touch = touches.front();
    const Point at = touch->locationInWindow();
    // With numberOfTapsRequired 1, a touch whose tap count is 2 fails here.
    if (distanceFromStart(at) > kAllowableMovement || touch->tapCount() != numberOfTapsRequired) {
        setState(State::Failed);
        return;
    }
    m_location = at;
    setState(Recognized);
}

void TapGestureRecognizer::touchesCancelled(const Touches& touches)
{
    cancelIfPossible();
}

} // namespace ui
