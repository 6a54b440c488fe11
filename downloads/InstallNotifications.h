#pragma once
// The notices of the install step and the installation manager, all on the default centre. What each carries
// and who posts it is told where it is posted (InstallOperation.h, InstallationManager.h). The download bus
// and the engine's notices, which the manager also observes and posts, are named in DownloadManager.h.

namespace install_notice {

// The install step ended an item unverified (state 8): object the item, user info {kErrorKey: text}.
inline constexpr const char* kAppInstalledError = "App_Installed_Error";
inline constexpr const char* kErrorKey = "Error";
// An installer began or finished installing an item (object the item); nothing in this process posts them.
inline constexpr const char* kAppInstalledStart = "App_Installed_Start";
inline constexpr const char* kAppInstalledFinished = "App_Installed_Finished";
// The update list changed; no object.
inline constexpr const char* kAppUpdateCountChange = "App_UpdateCount_Change";
// An update check ended; no object. Main thread.
inline constexpr const char* kUpdateAppListFinished = "AI_UpdateAppList_Finished";
// The installed list is ready: object the number 0 after the first update check, 1 after folder sizes or an
// installation. Main thread.
inline constexpr const char* kInstalledAppListFinished = "AI_InstalledAppList_Finished";
// Asks the manager to scan the phone's applications again; the poster waits for the scan. No object.
inline constexpr const char* kStartScannAppVersion = "AI_Start_ScannAppVersion";

} // namespace install_notice
