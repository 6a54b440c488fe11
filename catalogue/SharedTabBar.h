#pragma once
// The root screen's tab buttons as the catalogue's screens use them: the shared controller of "tt://tabBar"
// (made by the route table on first use), told through TabBarVisibility. Nothing happens when that route
// gives no such controller. Main thread only.

void showSharedTabBar(bool show);
