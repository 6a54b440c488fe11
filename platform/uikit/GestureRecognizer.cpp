#include "uikit/GestureRecognizer.h"

#include "uikit/View.h"

#include <algorithm>

namespace ui {

ns::Ref<GestureRecognizer> GestureRecognizer::initWithTarget(const Action& action)
{
    if (action.isSet())
        m_actions.push_back(action);
    return self<GestureRecognizer>();
}

void GestureRecognizer::removeTarget(const ns::Ref<ns::Object>& target)
{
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
    for (const Action& action : std::vector<Action>(m_actions))
        action.perform(me);
}

Point GestureRecognizer::locationInView(const ns::Ref<View>& view) const
{
    return view ? view->convertPointFromView(m_location, nullptr) : m_location;
}

} // namespace ui
