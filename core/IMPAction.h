#pragma once
// A click action: a target (not retained) and one of its members taking a sender and an event payload. The
// target's class is recorded at creation, and a call goes through only while the target is alive and still
// of that class, so an action that outlives its target, or whose target's storage now holds something else,
// does nothing. Main thread.

#include "foundation/Object.h"

#include <functional>
#include <string>
#include <typeindex>

class IMPAction : public ns::Object {
public:
    using Member = std::function<void(ns::Object& target, const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& payload)>;

    // Records the target, the member (named for the logs) and the target's class.
    template <class T>
    ns::Ref<IMPAction> initTarget(const ns::Ref<T>& target, void (T::*member)(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&),
        std::string actionName = {})
    {
        if (!target || !member)
            return record(nullptr, {}, std::move(actionName));
        return record(std::static_pointer_cast<ns::Object>(target),
            [member](ns::Object& receiver, const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& payload) {
                if (auto* typed = dynamic_cast<T*>(&receiver))
                    (typed->*member)(sender, payload);
            },
            std::move(actionName));
    }

    // Calls the member with the sender and the payload when the target is alive and of the recorded class.
    void doIMPActionBySender_ByEventArgs(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs) const;
    // The same with any object as the payload.
    void doIMPActionBySender_ByObject(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& object) const;
    bool isSameTarget(const ns::Ref<ns::Object>& object) const;

    const std::string& actionSel() const { return m_actionSel; }

private:
    ns::Ref<IMPAction> record(const ns::Ref<ns::Object>& target, Member member, std::string actionName);

    ns::Weak<ns::Object> m_actionObj;
    std::string m_actionSel;
    Member m_actionPtr;
    std::type_index m_objClass = typeid(void);
};
