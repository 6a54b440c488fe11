#include "shell/InstallerTabs.h"

#include "downloads/installer/InstallerSettingsController.h"
#include "downloads/ui/DownloadManagerController.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"

#include <vector>

namespace {

ns::Ref<ui::ViewController> underBar(const ns::Ref<ui::ViewController>& screen)
{
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(screen);
    navigation->setTabBarItem(screen->tabBarItem());
    return navigation;
}

// A place in the tab bar kept for a screen the installer does not have yet: it shows no title and cannot
// be chosen.
ns::Ref<ui::ViewController> reservedTab()
{
    auto place = ns::alloc<ui::ViewController>()->init();
    place->tabBarItem()->enabled = false;
    return place;
}

ns::Ref<ui::ViewController> managerTab()
{
    auto manager = ns::alloc<DownloadManagerController>()->initWithTitle(kInstallerManagerTitle);
    manager->setTitleEx(kInstallerManagerTitle);
    manager->tabBarItem()->title = kInstallerManagerTitle;
    // Here the manager is a tab's first screen, not a screen pushed over the video application's tabs.
    manager->hidesBottomBarWhenPushed = false;
    return underBar(manager);
}

} // namespace

ns::Ref<ui::TabBarController> makeInstallerTabs(ui::UserInterfaceIdiom idiom, const ns::Ref<ui::TabBarControllerDelegate>& delegate)
{
    // The phone and the tablet show the same screens for now; the tablet's own manager and lists take their
    // places here.
    (void)idiom;
    std::vector<ns::Ref<ui::ViewController>> tabs;
    while (tabs.size() < kInstallerManagerTab)
        tabs.push_back(reservedTab());
    tabs.push_back(managerTab());
    tabs.push_back(underBar(ns::alloc<InstallerSettingsController>()->initSettings()));

    auto controller = ns::alloc<ui::TabBarController>()->init();
    auto tabBar = std::static_pointer_cast<ui::TabBarController>(controller);
    tabBar->setViewControllers(std::move(tabs));
    tabBar->setSelectedIndex(kInstallerManagerTab);
    tabBar->setDelegate(delegate);
    return tabBar;
}
