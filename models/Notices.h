#pragma once
// The notices that travel between the subsystems, and between the download engine and the screens and
// installer that stand around it: each name once, with the class its object carries (ns::NoObject for none)
// and, where there is one, its user info. A notice that stays inside one class or one screen is named there.
// Every notice is posted on the default centre; the thread it arrives on is the poster's, as said beside it.

#include "foundation/NoticeName.h"

class AppUpdateInfo;
class NetworkCheckerBase;

namespace notice {

// The network state was read again (reachability); object the checker that read it. Main thread.
inline constexpr ns::NoticeName<NetworkCheckerBase> kNetworkStateNotify { "NetworkState_Notify" };

// The download bus: commands to the download engine (and the installation manager, which hears the first
// two as well). Any thread; the engine carries each to its scheduler thread.
// Start a download of the item.
inline constexpr ns::NoticeName<AppUpdateInfo> kStartDownload { "AppFile_Start_Download" };
// Pause, resume the item's download.
inline constexpr ns::NoticeName<AppUpdateInfo> kPauseDownload { "AppFile_Pause_Download" };
inline constexpr ns::NoticeName<AppUpdateInfo> kResumeDownload { "AppFile_Resume_Download" };
// Start the downloads of several items: object an array of AppUpdateInfo (an ns::Value array).
inline constexpr ns::NoticeName<ns::NoObject> kUpdateAllStartDownload { "UpdateAll_Start_Download" };
// The item is being shared over the local network, and no longer.
inline constexpr ns::NoticeName<AppUpdateInfo> kShareStart { "App_Share_Start" };
inline constexpr ns::NoticeName<AppUpdateInfo> kShareEnd { "App_Share_End" };

// The download engine's notices (scheduler or main thread; observers carry their work to the main thread).
// The queue's counts changed.
inline constexpr ns::NoticeName<ns::NoObject> kWaitDownloadCountUpdate { "Wait_Download_Count_Update" };
// An item's download state changed (or, without an object, some item's).
inline constexpr ns::NoticeName<AppUpdateInfo> kDownloadingInfoUpdate { "Downloading_Info_Update" };
// Whether the phone may lock its screen is to be decided again (it may not while anything downloads).
inline constexpr ns::NoticeName<ns::NoObject> kDecideLockScreen { "Decide_Lock_Screen" };
// The item's address is dead; its download is paused.
inline constexpr ns::NoticeName<AppUpdateInfo> kDownloadInvalidURL { "App_Download_Invalid_URL" };
// The item's transfer made progress (its received and total bytes, its speed). Main thread.
inline constexpr ns::NoticeName<AppUpdateInfo> kDownloadUpdate { "App_Download_Update" };

// The install step and the installation manager.
// The install step ended an item unverified (state 8): user info {kInstalledErrorKey: text}.
inline constexpr ns::NoticeName<AppUpdateInfo> kAppInstalledError { "App_Installed_Error" };
inline constexpr const char* kInstalledErrorKey = "Error";
// An installer began or finished installing the item; nothing in this process posts them.
inline constexpr ns::NoticeName<AppUpdateInfo> kAppInstalledStart { "App_Installed_Start" };
inline constexpr ns::NoticeName<AppUpdateInfo> kAppInstalledFinished { "App_Installed_Finished" };
// An installer finished uninstalling the application last chosen in the installed list: object a number, NO
// (0) when it succeeded (an ns::Value bool or integer). Nothing in this process posts it.
inline constexpr ns::NoticeName<ns::NoObject> kAppUnInstallFinished { "App_UnInstall_Finished" };
// The update list changed.
inline constexpr ns::NoticeName<ns::NoObject> kAppUpdateCountChange { "App_UpdateCount_Change" };
// An update check ended. Main thread.
inline constexpr ns::NoticeName<ns::NoObject> kUpdateAppListFinished { "AI_UpdateAppList_Finished" };
// The installed list is ready: object the number 0 after the first update check, 1 after folder sizes or an
// installation (an ns::Value integer). Main thread.
inline constexpr ns::NoticeName<ns::NoObject> kInstalledAppListFinished { "AI_InstalledAppList_Finished" };
// Asks the manager to scan the phone's applications again; the poster waits for the scan.
inline constexpr ns::NoticeName<ns::NoObject> kStartScannAppVersion { "AI_Start_ScannAppVersion" };

// The cached-videos pane: a re-install of the item was asked for; an item arrived from another phone over
// Wi-Fi. Main thread.
inline constexpr ns::NoticeName<AppUpdateInfo> kAppReInstalledStart { "App_ReInstalled_Start" };
inline constexpr ns::NoticeName<ns::NoObject> kAppFromWifiReceivedFinish { "App_From_Wifi_Received_Finish" };
// The archive of an installed application was placed in the local list: object that item. Posted on the
// thread of the backup job.
inline constexpr ns::NoticeName<AppUpdateInfo> kAppArchiveFinished { "App_Archive_Finished" };
// A backup of the installed application has to wait for the one running. Main thread.
inline constexpr ns::NoticeName<AppUpdateInfo> kAppArchiveQueue { "App_Archive_Queue" };

} // namespace notice
