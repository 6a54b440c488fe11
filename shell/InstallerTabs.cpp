/*
 * Builds the installer's tab bar controller from five screens, each wrapped by underBar in a
 * navigation controller whose tab item carries the screen's title. storeListTab, installedTab and
 * managerTab make single screens; the last two pick a tablet class when the idiom is Pad.
 * makeInstallerTabs puts the screens in tab order, hands them to a new tab bar controller, opens
 * it on kInstallerManagerTab and attaches the delegate.
 */
#include "shell/InstallerTabs.h"

#include "downloads/ui/DownloadManagerController.h"
#include "installer/InstalledAppsController.h"
#include "installer/InstallerSettingsController.h"
#include "installer/storeapps/AppInstalledViewController.h"
#include "installer/storeapps/StoreAppListController.h"
#include "installer/tablet/DownloadManagerViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"

#include <vector>

namespace {

// The screen under a navigation bar, the tab titled as the screen.
ns::Ref<ui::ViewController> underBar(const ns::Ref<ui::ViewController>& screen)
{
    // The title goes onto the screen's own item first, and the navigation controller is then given
    // that same item, so the tab shows the screen's title rather than the navigation controller's
    // untitled item.
    screen->tabBarItem()->title = screen->title();
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(screen);
    navigation->setTabBarItem(screen->tabBarItem());
    return navigation;
}

ns::Ref<ui::ViewController> storeListTab(const char* kind)
{
    return underBar(ns::alloc<StoreAppListController>()->initWithListKind(kind));
}

ns::Ref<ui::ViewController> installedTab(bool tablet)
{
    if (tablet)
        return underBar(ns::alloc<AppInstalledViewController>()->init());
    auto installed = ns::alloc<InstalledAppsController>()->init();
    return underBar(std::static_pointer_cast<ui::ViewController>(installed));
}

ns::Ref<ui::ViewController> managerTab(bool tablet)
{
    if (tablet)
        return underBar(ns::alloc<DownloadManagerViewController>()->init());
    auto manager = ns::alloc<DownloadManagerController>()->initWithTitle(kInstallerManagerTitle);
    manager->setTitleEx(kInstallerManagerTitle);
    // Here the manager is a tab's first screen, not a screen pushed over the video application's tabs.
    manager->hidesBottomBarWhenPushed = false;
    return underBar(manager);
}

} // namespace

ns::Ref<ui::TabBarController> makeInstallerTabs(ui::UserInterfaceIdiom idiom, const ns::Ref<ui::TabBarControllerDelegate>& delegate)
{
    const bool tablet = idiom == ui::UserInterfaceIdiom::Pad;
    // The list order is the tab index. The manager tab is fourth, at index 3, which is the tab
    // kInstallerManagerTab selects below, so moving a tab here must keep the two in step.
    std::vector<ns::Ref<ui::ViewController>> tabs { storeListTab(StoreAppListController::kRecommandKind),
        storeListTab(StoreAppListController::kTopListKind), installedTab(tablet), managerTab(tablet),
        underBar(ns::alloc<InstallerSettingsController>()->initSettings()) };

    auto controller = ns::alloc<ui::TabBarController>()->init();
    auto tabBar = std::static_pointer_cast<ui::TabBarController>(controller);
    tabBar->setViewControllers(std::move(tabs));
    // This is called after setViewControllers, so index 3 already names the manager tab when the
    // controller first shows.
    tabBar->setSelectedIndex(kInstallerManagerTab);
    tabBar->setDelegate(delegate);
    return tabBar;
}
