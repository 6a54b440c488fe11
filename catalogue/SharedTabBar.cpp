#include "catalogue/SharedTabBar.h"

#include "core/TabBarVisibility.h"
#include "framework/Navigator.h"
#include "uikit/ViewController.h"

void showSharedTabBar(bool show)
{
    const auto controller = fw::Navigator::navigator().viewControllerForURL("tt://tabBar");
    if (auto* tabBar = dynamic_cast<TabBarVisibility*>(controller.get()))
        tabBar->showTabBar(show);
}
