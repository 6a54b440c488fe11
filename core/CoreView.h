#pragma once
// A view that runs a click action and passes the event down its tree: doSomething runs the view's own action
// (when set) with the object, then asks every direct subview that is a CoreView to do the same, in subview
// order. A plain view between two CoreViews stops the walk. Main thread.

#include "uikit/View.h"

class IMPAction;

class CoreView : public ui::View {
public:
    ns::Ref<IMPAction> someThingAction;

    void doSomething(const ns::Ref<ns::Object>& object);
};
