#pragma once
// The my-videos screen's side of the download engine and the installer: it hears the engine's and the install
// step's notices and reloads the screen's lists after them, brings the cached pane to the front when a finished
// download empties the queue, hands a re-install asked for in the cached pane to the installation manager,
// clears all cached videos after asking (not while any is being shared), and starts the update-all of
// installer items (no control of the screen reaches that).
//
// The side reaches its screen through DownloadPaneChooser (held weakly) and the engine through its copies and
// commands. It lives on the main thread; the handlers of the engine's count notice and of the install notices
// may be called on the engine's scheduler thread or the install queue's thread, and only post their work to
// the main run loop.

#include "downloads/ui/DownloadPaneChooser.h"
#include "foundation/Object.h"
#include "uikit/AlertView.h"

#include <cstdint>

class AppUpdateInfo;

namespace ns {
class Notification;
}

class DownloadManagerEngineSide : public ns::Object, public ui::AlertViewDelegate {
public:
    // The side of the screen (not retained), observing the notices.
    ns::Ref<DownloadManagerEngineSide> initWithScreen(const ns::Ref<DownloadPaneChooser>& screen);

    // "Wait_Download_Count_Update": the queue's list reloads on the main loop. Any thread.
    void freshLoadingTable(const ns::Notification& notification);
    // "App_From_Wifi_Received_Finish": appInstalledStart on the main loop. Any thread.
    void appFromWifiReceivedFinish(const ns::Notification& notification);
    // "App_Installed_Finished" and "App_Installed_Error" with an item: the cached list reloads on the main
    // loop; an error also posts "Downloading_Info_Update" with the item on the calling thread. Any thread.
    void installedSucceed(const ns::Notification& notification);
    void installedError(const ns::Notification& notification);

    // After a finished download: a queue left empty brings the cached pane (animated); both lists reload on
    // the main loop.
    void appInstalledStart(const ns::Ref<ns::Object>& sender);
    // "App_ReInstalled_Start" (the cached pane posts it): the cached copy of the item leaves the engine's local
    // list (its file stays) and the cached list scrolls to its top; then the item is installed again on a
    // thread of its own (ReinstallHandOver).
    void appReInstalledStart(const ns::Notification& notification);
    // Asks whether to clear all cached videos, or says that videos being shared cannot be.
    void deleteAllIpa(const ns::Ref<ns::Object>& sender);
    // Starts the downloads of the installer's updates that the download queue can take, and says how many
    // it cannot.
    void updateAll(const ns::Ref<ns::Object>& sender);

    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;

private:
    // Performs a member on the main loop without waiting, holding the side weakly.
    void performOnMain(void (DownloadManagerEngineSide::*member)());
    // What appInstalledStart does.
    void showFinishedDownloads();
    void reloadQueuePane();
    void reloadCachedPane();
    void reloadBothPanes();

    ns::Weak<DownloadPaneChooser> m_screen;
    ns::Weak<ui::AlertView> m_clearAlert;
};
