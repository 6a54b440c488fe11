/*
 * Walks a copy of the subview list, so an action that adds or removes subviews does not disturb
 * the walk.
 */
#include "core/CoreView.h"

#include "core/IMPAction.h"


void CoreView::doSomething(const ns::Ref<ns::Object>& object)
{
    if (someThingAction)
        someThingAction->doIMPActionBySender_ByObject(self<CoreView>(), object);
    for (const auto& subview : std::vector<ns::Ref<ui::View>>(subviews()))
        if (auto core = std::dynamic_pointer_cast<CoreView>(subview))
            core->doSomething(object);
}
