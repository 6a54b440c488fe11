/*
 * An action keeps only a weak reference to its target, plus the class the target had when
 * recorded. Each later call checks that the target is still alive and still of that class before
 * running the member.
 */
#include "core/IMPAction.h"

ns::Ref<IMPAction> IMPAction::record(const ns::Ref<ns::Object>& target, Member member, std::string actionName)
{
    m_actionObj = target;
    m_actionPtr = std::move(member);
    m_actionSel = std::move(actionName);
    // With a null target the class is void, and the weak reference never locks, so calls do
    // nothing.
    m_objClass = target ? target->dynamicType() : std::type_index(typeid(void));
    return self<IMPAction>();
}

void IMPAction::doIMPActionBySender_ByEventArgs(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs) const
{
    auto target = m_actionObj.lock();
    if (!target || !m_actionPtr || target->dynamicType() != m_objClass)
        return;
    m_actionPtr(*target, sender, eventArgs);
}

void IMPAction::doIMPActionBySender_ByObject(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& object) const
{
    doIMPActionBySender_ByEventArgs(sender, object);
}

bool IMPAction::isSameTarget(const ns::Ref<ns::Object>& object) const
{
    auto target = m_actionObj.lock();
    // A dead target never matches, not even when a null object is passed in.
    return target && target == object;
}
