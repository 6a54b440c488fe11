#include "uikit/TapGestureRecognizer.h"

#include "uikit/Touch.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    if (static_cast<std::int64_t>(touches.size()) != numberOfTouchesRequired) {
        setState(State::Failed);
        return;
    }
    m_start = touches.front()->locationInWindow();
    m_location = m_start;
}

void TapGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    const Point at = touches.front()->locationInWindow();
    if (std::hypot(at.x - m_start.x, at.y - m_start.y) > kAllowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    const ns::Ref<Touch>& touch = touches.front();
    const Point at = touch->locationInWindow();
    if (std::hypot(at.x - m_start.x, at.y - m_start.y) > kAllowableMovement || touch->tapCount() != numberOfTapsRequired) {
        setState(State::Failed);
        return;
    }
    m_location = at;
    setState(Recognized);
}

void TapGestureRecognizer::touchesCancelled(const Touches& touches)
{
    if (state() == State::Possible)
        setState(State::Cancelled);
}

} // namespace ui
