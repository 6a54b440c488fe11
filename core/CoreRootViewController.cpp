/*
 * Registers the class for lookup by name and runs the navigation-item hooks before the base
 * handling, which also reaches the child controllers.
 */
#include "core/CoreRootViewController.h"

#include "foundation/Class.h"

namespace {
const bool kCoreRootViewControllerDescribed = (ns::Class::of<CoreRootViewController>(), true);
}

void CoreRootViewController::viewWillAppear(bool animated)
{
    loadNavigationItem();
    CoreViewController::viewWillAppear(animated);
}

void CoreRootViewController::viewWillDisappear(bool animated)
{
    unloadNavigationItem();
    CoreViewController::viewWillDisappear(animated);
}
