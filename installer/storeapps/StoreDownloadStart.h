#pragma once
// The first step of every download button of the store screens: an app whose same version already lies in
// the download engine's local list as a package (state 6) is installed again from that package instead of
// being downloaded. The re-install is asked for ("App_ReInstalled_Start" with the item) only when the
// engine takes the item into its installing list; an item already there posts nothing. Main thread.

#include "foundation/Object.h"

class AppUpdateInfo;

enum class LocalPackageOutcome {
    // No such package: the caller starts the download.
    NotLocal,
    ReinstallStarted,
    // The package is being installed already; nothing was asked.
    AlreadyInstalling,
};

LocalPackageOutcome reinstallIfLocalPackage(const ns::Ref<AppUpdateInfo>& item);
