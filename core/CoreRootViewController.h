#pragma once
// The root-screen base of the family: hooks to put navigation views in place before the screen appears and
// to take them away before it leaves. It keeps three places for a subclass's navigation views and never
// sets them itself. Main thread.

#include "core/CoreViewController.h"

class CoreRootViewController : public CoreViewController {
public:
    ns::Ref<ui::View> navigationLeftView;
    ns::Ref<ui::View> navigationRightView;
    ns::Ref<ui::View> navigationTitleView;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override { return true; }
    // loadNavigationItem first, then the base behaviour.
    void viewWillAppear(bool animated) override;
    // unloadNavigationItem first, then the base behaviour.
    void viewWillDisappear(bool animated) override;
    virtual void loadNavigationItem() {}
    virtual void unloadNavigationItem() {}
};
