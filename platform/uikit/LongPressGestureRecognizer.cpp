#include "uikit/LongPressGestureRecognizer.h"

#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "uikit/Touch.h"

#include <cmath>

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
    if (touches.empty() || state() != State::Possible)
        return;
    if (static_cast<std::int64_t>(touches.size()) != numberOfTouchesRequired) {
        setState(State::Failed);
        return;
    }
    m_start = touches.front()->locationInWindow();
    m_location = m_start;
    cancelTimer();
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
    if (state() == State::Possible) {
        if (std::hypot(at.x - m_start.x, at.y - m_start.y) > allowableMovement) {
            cancelTimer();
            setState(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        m_location = at;
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches)
{
    cancelTimer();
    if (state() == State::Began || state() == State::Changed) {
        if (!touches.empty())
            m_location = touches.front()->locationInWindow();
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::touchesCancelled(const Touches& touches)
{
    cancelTimer();
    if (state() != State::Failed && state() != State::Ended)
        setState(State::Cancelled);
}

void LongPressGestureRecognizer::reset()
{
    cancelTimer();
    GestureRecognizer::reset();
}

} // namespace ui
