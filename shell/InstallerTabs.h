#pragma once
// The installer's tab bar controller, the one place that lists its tabs, each screen under a navigation bar:
// the store's recommendations, its top list, the installed apps, the manager screen "软件管理" (always the
// fourth, kInstallerManagerTab, which carries the update badge) and the settings. A tablet shows its own
// installed list and manager view. The delegate (the installer's application delegate) hears the
// selections. Main thread.

#include "foundation/Object.h"
#include "uikit/Device.h"

#include <cstddef>

namespace ui {
class TabBarController;
class TabBarControllerDelegate;
}

inline constexpr std::size_t kInstallerManagerTab = 3;
inline constexpr const char* kInstallerManagerTitle = "软件管理";

ns::Ref<ui::TabBarController> makeInstallerTabs(ui::UserInterfaceIdiom idiom, const ns::Ref<ui::TabBarControllerDelegate>& delegate);
