#include "catalogue/SharedTabBar.h"

#include "core/TabBarVisibility.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "uikit/ViewController.h"

void showSharedTabBar(bool show)
{
    fw::Navigator& navigator = fw::Navigator::navigator();
    // An application without the route (the installer) has no such tab buttons to move.
    if (!navigator.URLMap().hasSpecificRouteForURL(kSharedTabBarRoute))
        return;
    const auto controller = navigator.viewControllerForURL(kSharedTabBarRoute);
    if (auto* tabBar = dynamic_cast<TabBarVisibility*>(controller.get()))
        tabBar->showTabBar(show);
}
