#pragma once
// The root screen's tab buttons as the catalogue's screens use them: the shared controller of "tt://tabBar"
// (made by the route table on first use), told through TabBarVisibility. Nothing happens when no route is
// registered for it or the route gives no such controller. Main thread only.

inline constexpr const char* kSharedTabBarRoute = "tt://tabBar";

void showSharedTabBar(bool show);
