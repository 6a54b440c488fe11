/*
 * Drives the long press with one timer on the main run loop. touchesBegan starts it once tracking
 * takes exactly numberOfTouchesRequired touches, and when it fires it moves a still-Possible
 * recognizer to Began. Ending, cancelling, resetting and destruction all invalidate it first.
 */
#include "uikit/LongPressGestureRecognizer.h"

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "uikit/Touch.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    cancelTimer();
}

void LongPressGestureRecognizer::cancelTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches)
{
    if (!beginTracking(touches, numberOfTouchesRequired, numberOfTouchesRequired))
        return;
    cancelTimer();
    // The timer holds the recognizer only weakly, so it does not keep it alive. A firing after the
    // state has left Possible does nothing.
    ns::Weak<LongPressGestureRecognizer> weak = self<LongPressGestureRecognizer>();
    m_timer = ns::RunLoop::main()->postAfter(minimumPressDuration, [weak] {
        if (auto me = weak.lock(); me && me->state() == State::Possible) {
            me->setState(State::Began);
        }
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (touches.empty())
        return;
    const Point at = touches.front()->locationInWindow();
    // Only while Possible does moving past allowableMovement fail. After Began, movement goes on
    // to continueTracking.
    if (state() == State::Possible && distanceFromStart(at) > allowableMovement) {
        cancelTimer();
        setState(State::Failed);
        return;
    }
    continueTracking(at);
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches)
{
    cancelTimer();
    endTracking(touches);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches& touches)
{
    cancelTimer();
    // A recognizer that already failed or ended keeps that state.
    if (state() != State::Failed && state() != State::Ended)
        setState(State::Cancelled);
}

void LongPressGestureRecognizer::reset()
{
    cancelTimer();
    GestureRecognizer::reset();
}

} // namespace ui
