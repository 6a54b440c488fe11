#include "shell/RouteTable.h"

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
    // The help pictures, a new browser per open.
    map.from("tt://helpphotoView", ns::Class::of<HelpPhotoViewController>());
}
