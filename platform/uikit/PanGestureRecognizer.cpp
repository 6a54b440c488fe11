#include "uikit/PanGestureRecognizer.h"

#include "uikit/Touch.h"
#include "uikit/View.h"

#include <cmath>

namespace ui {

Point PanGestureRecognizer::translationInView(const ns::Ref<View>& view) const
{
    // A translation is a difference of points, the same in any view without a transform.
    return { m_location.x - m_start.x, m_location.y - m_start.y };
}

void PanGestureRecognizer::setTranslation(Point translation, const ns::Ref<View>& view)
{
    m_start = { m_location.x - translation.x, m_location.y - translation.y };
}

void PanGestureRecognizer::touchesBegan(const Touches& touches)
{
    if (touches.empty() || state() != State::Possible)
        return;
    const auto count = static_cast<std::int64_t>(touches.size());
    if (count < minimumNumberOfTouches || count > maximumNumberOfTouches) {
        setState(State::Failed);
        return;
    }
    m_start = touches.front()->locationInWindow();
    m_location = m_start;
}

void PanGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (touches.empty())
        return;
    const Point at = touches.front()->locationInWindow();
    if (state() == State::Possible) {
        if (std::hypot(at.x - m_start.x, at.y - m_start.y) > kMinimumMovement) {
            m_location = at;
            setState(State::Began);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        m_location = at;
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& touches)
{
    if (state() == State::Began || state() == State::Changed) {
        if (!touches.empty())
            m_location = touches.front()->locationInWindow();
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const Touches& touches)
{
    if (state() == State::Began || state() == State::Changed)
        setState(State::Cancelled);
}

} // namespace ui
