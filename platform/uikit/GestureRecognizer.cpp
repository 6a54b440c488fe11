/*
 * Implements the recogniser base: a list of target actions, state changes that fire them, and
 * tracking helpers that subclasses call from their touch handlers. beginTracking records where a
 * gesture starts, continueTracking and endTracking carry a continuous gesture through Changed to
 * Ended, and cancelIfPossible cancels one not yet recognised. Locations are kept in window
 * coordinates and converted only when asked for.
 */
#include "uikit/GestureRecognizer.h"

#include "uikit/Touch.h"
#include "uikit/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

ns::Ref<GestureRecognizer> GestureRecognizer::initWithTarget(const Action& action)
{
    if (action.isSet())
        m_actions.push_back(action);
    return self<GestureRecognizer>();
}

void GestureRecognizer::removeTarget(const ns::Ref<ns::Object>& target)
{
    // A null target removes every action; otherwise only the actions bound to that target go.
    m_actions.erase(std::remove_if(m_actions.begin(), m_actions.end(),
                        [&](const Action& action) { return !target || action.hasTarget(target.get()); }),
        m_actions.end());
}

void GestureRecognizer::setState(State state)
{
    m_state = state;
    if (!enabled || (state != State::Began && state != State::Changed && state != State::Ended))
        return;
    auto me = self<GestureRecognizer>();
    // The loop runs over a copy, so an action that adds or removes targets does not disturb it; a
    // disabled recogniser still records the new state but calls nothing.
    for (const Action& action : std::vector<Action>(m_actions))
        action.perform(me);
}

Point GestureRecognizer::locationInView(const ns::Ref<View>& view) const
{
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

bool GestureRecognizer::beginTracking(const Touches& touches, std::int64_t fewest, std::int64_t most)
{
    if (touches.empty() || state() != State::Possible)
        return false;
    const auto count = static_cast<std::int64_t>(touches.size());
    // With fewest 1 and most 1, two touches fail the gesture at once, and later touches are
    // ignored until the state is back at Possible.
    if (count < fewest || count > most) {
        setState(State::Failed);
        return false;
    }
    m_start = touches.front()->locationInWindow();
    m_location = m_start;
    return true;
}

double GestureRecognizer::distanceFromStart(Point at) const
{
    return std::hypot(at.x - m_start.x, at.y - m_start.y);
}

bool GestureRecognizer::continueTracking(Point at)
{
    if (state() != State::Began && state() != State::Changed)
        return false;
    m_location = at;
    setState(State::Changed);
    return true;
}

void GestureRecognizer::endTracking(const Touches& touches)
{
    if (state() == State::Began || state() == State::Changed) {
        if (!touches.empty())
            m_location = touches.front()->locationInWindow();
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void GestureRecognizer::cancelIfPossible()
{
    if (state() == State::Possible)
        setState(State::Cancelled);
}

} // namespace ui
