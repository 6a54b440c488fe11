#pragma once
// What a launcher grid tells its delegate, on the main thread. Every operation is optional (the defaults
// do nothing, and willRemoveItem lets the removal go ahead). The grid holds its delegate weakly.
//
// Removal: a tap on an item's close button asks willRemoveItem first; true removes the item at once
// (then didRemoveItem), false leaves it in place so that the delegate can ask the user and call
// LauncherView::removeItem later, which tells didRemoveItem in turn.

#include "foundation/Object.h"

namespace fw {

class LauncherItem;
class LauncherView;

class LauncherViewDelegate {
public:
    virtual ~LauncherViewDelegate() = default;

    virtual void didSelectItem(const ns::Ref<LauncherView>& launcher, const ns::Ref<LauncherItem>& item)
    {
        (void)launcher;
        (void)item;
    }
    virtual void didAddItem(const ns::Ref<LauncherView>& launcher, const ns::Ref<LauncherItem>& item)
    {
        (void)launcher;
        (void)item;
    }
    // Whether the close button may remove the item now.
    virtual bool willRemoveItem(const ns::Ref<LauncherView>& launcher, const ns::Ref<LauncherItem>& item)
    {
        (void)launcher;
        (void)item;
        return true;
    }
    virtual void didRemoveItem(const ns::Ref<LauncherView>& launcher, const ns::Ref<LauncherItem>& item)
    {
        (void)launcher;
        (void)item;
    }
    virtual void didMoveItem(const ns::Ref<LauncherView>& launcher, const ns::Ref<LauncherItem>& item)
    {
        (void)launcher;
        (void)item;
    }
    virtual void launcherViewDidBeginEditing(const ns::Ref<LauncherView>& launcher) { (void)launcher; }
    virtual void launcherViewDidEndEditing(const ns::Ref<LauncherView>& launcher) { (void)launcher; }
};

} // namespace fw
