#include "uikit/SwipeGestureRecognizer.h"

#include "uikit/Touch.h"

#include <cmath>

namespace ui {

// Maps a touch's start-to-end displacement to one swipe direction and recognises it when that
// direction is allowed.
SwipeDirection SwipeGestureRecognizer::directionOfMovement(double dx, double dy)
{
    const double horizontal = std::fabs(dx);
    const double vertical = std::fabs(dy);
    // The dominant axis must move at least twice as far as the other. For example, dx 40 and dy 15
    // gives Right, while dx 40 and dy 20 gives 0.
    if (horizontal >= kMinimumDistance && vertical * 2 < horizontal)
        return dx > 0 ? SwipeDirections::Right : SwipeDirections::Left;
    if (vertical >= kMinimumDistance && horizontal * 2 < vertical)
        return dy > 0 ? SwipeDirections::Down : SwipeDirections::Up;
    return 0;
}

void SwipeGestureRecognizer::touchesBegan(const Touches& touches)
{
    // The required count is passed as both the lower and the upper touch bound.
    beginTracking(touches, numberOfTouchesRequired, numberOfTouchesRequired);
}

void SwipeGestureRecognizer::touchesEnded(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    // Only the first touch's end point is measured against the start.
    const Point end = touches.front()->locationInWindow();
    const SwipeDirection moved = directionOfMovement(end.x - m_start.x, end.y - m_start.y);
    // A movement that is too short, diagonal or in a disallowed direction fails the recogniser.
    if (!moved || !(moved & direction)) {
        setState(State::Failed);
        return;
    }
    m_swiped = moved;
    // The platform reports where the swipe began.
    m_location = m_start;
    setState(Recognized);
}

void SwipeGestureRecognizer::touchesCancelled(const Touches& touches)
{
    cancelIfPossible();
}

} // namespace ui
