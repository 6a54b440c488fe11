/*
 * Recognises a pan over the touches the base class tracks. Moves stay in Possible until the first
 * touch is more than kMinimumMovement from the start, which begins the gesture, and later moves go
 * to continueTracking. The translation is the latest location minus the start point, so
 * setTranslation moves the start, not the location.
 */
#include "uikit/PanGestureRecognizer.h"

#include "uikit/Touch.h"
#include "uikit/View.h"

namespace ui {

Point PanGestureRecognizer::translationInView(const ns::Ref<View>& view) const
{
    // A translation is a difference of points, the same in any view without a transform.
    return { m_location.x - m_start.x, m_location.y - m_start.y };
}

void PanGestureRecognizer::setTranslation(Point translation, const ns::Ref<View>& view)
{
    // Example: at location (50, 30), setting (10, 0) puts the start at (40, 30).
    m_start = { m_location.x - translation.x, m_location.y - translation.y };
}

void PanGestureRecognizer::touchesBegan(const Touches& touches)
{
    beginTracking(touches, minimumNumberOfTouches, maximumNumberOfTouches);
}

void PanGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (touches.empty())
        return;
    const Point at = touches.front()->locationInWindow();
    if (state() == State::Possible) {
        if (distanceFromStart(at) > kMinimumMovement) {
            m_location = at;
            setState(State::Began);
        }
        return;
    }
    continueTracking(at);
}

void PanGestureRecognizer::touchesEnded(const Touches& touches)
{
    endTracking(touches);
}

void PanGestureRecognizer::touchesCancelled(const Touches& touches)
{
    // A cancel before the gesture began leaves the state as it is.
    if (state() == State::Began || state() == State::Changed)
        setState(State::Cancelled);
}

} // namespace ui
