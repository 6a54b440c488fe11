#pragma once
// A target and one of its members, as controls, bar items and gesture recognisers hold them. The target
// is not retained: an action whose target has ended does nothing. The member takes the sender, or
// nothing.

#include "foundation/Object.h"

#include <functional>
#include <string>

namespace ui {

class Action {
public:
    Action() = default;

    template <class T>
    Action(const ns::Ref<T>& target, void (T::*member)(const ns::Ref<ns::Object>& sender))
        : m_target(std::static_pointer_cast<ns::Object>(target))
        , m_call([member](ns::Object& receiver, const ns::Ref<ns::Object>& sender) {
            if (auto* typed = dynamic_cast<T*>(&receiver))
                (typed->*member)(sender);
        })
    {
    }
    template <class T>
    Action(const ns::Ref<T>& target, void (T::*member)())
        : m_target(std::static_pointer_cast<ns::Object>(target))
        , m_call([member](ns::Object& receiver, const ns::Ref<ns::Object>&) {
            if (auto* typed = dynamic_cast<T*>(&receiver))
                (typed->*member)();
        })
    {
    }

    // Whether a target and member were given (the target may have ended since).
    bool isSet() const { return static_cast<bool>(m_call); }
    // The target while it is alive.
    ns::Ref<ns::Object> target() const { return m_target.lock(); }
    bool hasTarget(const ns::Object* object) const { return object && target().get() == object; }

    // Calls the member on the target when the target is still alive; answers whether it ran.
    bool perform(const ns::Ref<ns::Object>& sender) const
    {
        auto receiver = m_target.lock();
        if (!receiver || !m_call)
            return false;
        m_call(*receiver, sender);
        return true;
    }

private:
    ns::Weak<ns::Object> m_target;
    std::function<void(ns::Object&, const ns::Ref<ns::Object>&)> m_call;
};

} // namespace ui
