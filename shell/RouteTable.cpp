#include "shell/RouteTable.h"

#include "appdeals/screens/AccountViewController.h"
#include "appdeals/screens/CategoryViewController.h"
#include "appdeals/screens/FavoriteViewController.h"
#include "appdeals/screens/SettingViewController.h"
#include "appdeals/screens/ShareViewController.h"
#include "appdeals/screens/UserViewController.h"
#include "catalogue/AppPhotoViewController.h"
#include "catalogue/HistoryViewController.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerDetailViewController.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "downloads/ui/DownloadManagerController.h"
#include "foundation/Class.h"
#include "framework/URLMap.h"
#include "shell/HelpPhotoViewController.h"
#include "shell/TabBarController.h"
#include "shell/WebViewController.h"

void RouteTable::registerRoutes(fw::URLMap& map)
{
    // Any address no other route takes: a new web page for it.
    map.from("*", ns::Class::of<WebViewController>());
    // The root screen with the five tab buttons.
    map.fromShared("tt://tabBar", ns::Class::of<TabBarController>());
    // Tabs 1 to 4: one catalogue screen per page number, kept for the life of the process.
    map.fromShared(PlayerObjectViewController::kRoutePattern, PlayerObjectViewController::routeClass());
    // The episodes of one series, one screen per series id.
    map.fromShared(PlayerSetObjectViewController::kRoutePattern, PlayerSetObjectViewController::routeClass());
    // The page of one video, one screen for every video: each opener hands it the record to show.
    map.fromShared(kPlayerDetailRoute, ns::Class::of<PlayerDetailViewController>());
    // Tab 5 when the online configuration turns it on: the my-videos screen, kept for the life of the process.
    map.fromShared(DownloadManagerController::kRoutePattern, DownloadManagerController::routeClass());
    // The stills of a video, a new viewer per open.
    map.from("tt://appPhotoView", ns::Class::of<AppPhotoViewController>());
    // The app deals' "My" screen, one for the process: the followed-apps and downloaded-apps screens look it
    // up to set its badge.
    map.fromShared(AccountViewController::kRoute, ns::Class::of<AccountViewController>());
    // The followed apps, a new screen per open.
    map.from("tt://favoriteView", ns::Class::of<FavoriteViewController>());
    // The downloaded apps to share, a new screen per open.
    map.from("tt://shareView", ns::Class::of<ShareViewController>());
    // The play history, a new screen per open (tab 5 when the my-videos screen is off).
    map.from("tt://historyView", ns::Class::of<HistoryViewController>());
    // The user statistics, a new screen per open.
    map.from("tt://userView", ns::Class::of<UserViewController>());
    // The settings, pushed from the account screen.
    map.from("tt://mySettingView", ns::Class::of<SettingViewController>());
    // The help pictures, a new browser per open.
    map.from("tt://helpphotoView", ns::Class::of<HelpPhotoViewController>());
    // The genres of a catalogue page, a new launcher per open, flipped in from the right.
    map.fromTransition(CategoryViewController::kRoutePattern, CategoryViewController::routeClass(),
        ui::ViewAnimationTransition::FlipFromRight);
    // The settings, flipped in from the left by the catalogue's settings button.
    map.fromTransition("tt://settingView", ns::Class::of<SettingViewController>(), ui::ViewAnimationTransition::FlipFromLeft);
}

std::optional<std::string> RouteTable::missingArgument(fw::URLMap& map, const std::string& url)
{
    const auto link = fw::URLMap::parse(url);
    const auto detail = fw::URLMap::parse(kPlayerDetailRoute);
    if (!link || !detail || link->scheme != detail->scheme || link->components != detail->components)
        return std::nullopt;
    // The screen kept for this very text (a list opens the route's own text), made by no one yet or empty.
    const auto screen = std::dynamic_pointer_cast<PlayerDetailViewController>(map.existingObjectForURL(url));
    if (screen && screen->playerObject())
        return std::nullopt;
    return "the detail page has no video to show (a list hands it one)";
}
