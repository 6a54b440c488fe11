#pragma once
// The my-videos screen, the fifth tab ("tt://playerDownloadView/(initWithTitle:)", one shared screen): under
// the navigation bar a three-way switch chooses one of three panes in the same place:
// - "播放列表": the playlist, a launcher grid of the videos played before and of 16 TV channels
//   (DownloadManagerPlaylist);
// - "下载队列": the download engine's queue list (DownloadingTableView);
// - "缓存视频": the videos in the install step and the cached ones (DownloadedTableView).
// Under them lies the installed-apps list (InstalledTableView), hidden: no control of this screen shows it,
// but its reload takes part in the playlist's (installedTableReload).
// The right bar item follows the chosen pane (switchBarButton); the left one clears the network caches and the
// playlist.
//
// The screen is the download engine's delegate: whenever the engine's lists change it reloads both lists from
// fresh copies, and after each finished download its engine side (DownloadManagerEngineSide) brings the cached
// pane to the front when the queue is empty. The engine side also hears the engine's and the installer's
// notices, hands re-installs on and clears all cached videos. The web-disk side (DownloadManagerWebDisk)
// carries the web-disk page downloader, which no control of this screen reaches. The screen owns these
// collaborators and the panes; they reach it through DownloadListParent and DownloadPaneChooser.
//
// Threads: the screen, its panes and collaborators live on the main thread; the notices the engine side hears
// may arrive on other threads, and its handlers only post their work to the main run loop.

#include "downloads/DownloadManager.h"
#include "downloads/screens/CustomViewController.h"
#include "downloads/screens/DownloadListParent.h"
#include "downloads/ui/DownloadPaneChooser.h"

#include <cstdint>
#include <optional>
#include <string>

class DownloadedTableView;
class DownloadingTableView;
class InstalledTableView;
class DownloadManagerEngineSide;
class DownloadManagerPlaylist;
class DownloadManagerWebDisk;
class PaneSwitchView;
namespace fw {
class LauncherView;
}
namespace ns {
class Class;
}
namespace ui {
class BarButtonItem;
class Button;
class ImageView;
class Label;
}

class DownloadManagerController : public CustomViewController, public DownloadListParent, public DownloadPaneChooser,
                                  public DownloadManagerDelegate {
public:
    static constexpr const char* kRoutePattern = "tt://playerDownloadView/(initWithTitle:)";
    // The width of each caption of the switch.
    static constexpr double kSwitchCaptionWidth = 83;

    // The class the route makes, with its initialiser.
    static ns::Class& routeClass();

    // Builds the screen; the argument is not used, the title is always "管理".
    ns::Ref<DownloadManagerController> initWithTitle(const std::string& title);
    // A label of its own as the navigation item's title view; also the screen's title.
    void setTitleEx(const std::string& text);

    // Refreshes the playlist from the history and, while nothing downloads, picks the pane.
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;
    // The switch: a touch that ends on one of its captions chooses that pane.
    void touchesEnded(const ui::Touches& touches) override;

    // DownloadListParent.
    void switchBarButton() override;
    std::int64_t tableFlag() const override { return m_tableFlag; }
    ui::ViewController& parentViewController() override { return *this; }

    // DownloadPaneChooser. The list reloads run only while the application is active.
    void choosePane(DownloadPane pane, bool animated) override;
    void loadingTableReload() override;
    void loadedTableReload() override;
    void scrollCachedPaneToTop() override;
    // The playlist's reload: the installed list reloads (its row count sets the right bar item for the pane
    // chosen), and the grid is saved.
    void installedTableReload();
    void reloadAllWhenEnterForeground() override;

    // The bar buttons: the queue's edit button, clearing all cached videos, clearing caches and playlist.
    void toggleEdit(const ns::Ref<ns::Object>& sender);
    void deleteAllIpa(const ns::Ref<ns::Object>& sender);
    void cleanData(const ns::Ref<ns::Object>& sender);

    // DownloadManagerDelegate: after each finished download; after each change of the engine's lists.
    void updateModal() override;
    void listsChanged() override;
    // Chooses the cached pane without animation and reloads it (nothing sends it).
    void showDownloaded();

    // The pane a touch at x on the screen's view chooses, the switch standing at switchX (three captions side
    // by side; the ranges are inclusive and the first that matches wins); none outside them.
    static std::optional<DownloadPane> paneForSwitchTouch(double x, double switchX);

    // The parts, for the console and the tests.
    const ns::Ref<fw::LauncherView>& launcherView() const;
    const ns::Ref<DownloadingTableView>& downloadingTable() const { return m_downloadingTable; }
    const ns::Ref<DownloadedTableView>& downloadedTable() const { return m_downloadedTable; }
    const ns::Ref<InstalledTableView>& installedTable() const { return m_installedTable; }
    const ns::Ref<ui::Label>& stateLabel() const { return m_stateLabel; }
    const ns::Ref<DownloadManagerPlaylist>& playlist() const { return m_playlist; }
    const ns::Ref<DownloadManagerEngineSide>& engineSide() const { return m_engineSide; }
    const ns::Ref<DownloadManagerWebDisk>& webDisk() const { return m_webDisk; }

private:
    void buildSwitch();
    void buildPanes();
    void buildBarButtons();
    // The reload of the chosen pane; each sets the right bar item for its pane.
    void reloadChosenPane();
    void setRightBarItem(const ns::Ref<ui::BarButtonItem>& item);
    // Performs a member on the main loop without waiting, holding the screen weakly.
    void performOnMain(void (DownloadManagerController::*member)());
    static bool isApplicationActive();

    ns::Ref<DownloadManagerPlaylist> m_playlist;
    ns::Ref<DownloadManagerEngineSide> m_engineSide;
    ns::Ref<DownloadManagerWebDisk> m_webDisk;
    ns::Ref<DownloadingTableView> m_downloadingTable;
    ns::Ref<DownloadedTableView> m_downloadedTable;
    ns::Ref<InstalledTableView> m_installedTable;
    ns::Ref<PaneSwitchView> m_stateSwith;
    ns::Ref<ui::ImageView> m_stateSelected;
    ns::Ref<ui::Label> m_stateLabel;
    ns::Ref<ui::Button> m_editButton;
    ns::Ref<ui::BarButtonItem> m_editBtn;
    ns::Ref<ui::BarButtonItem> m_deleteBtn;
    std::int64_t m_tableFlag = kPlaylistPane;
};
