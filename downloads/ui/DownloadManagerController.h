#pragma once
// The my-videos screen, the fifth tab ("tt://playerDownloadView/(initWithTitle:)", one shared screen): under
// the navigation bar a three-way switch chooses one of three panes in the same place:
// - "播放列表": a launcher grid of the videos played before (from the play-history store, with their type's
//   badge) and of 16 TV channels, persisted under "playlist_launcher";
// - "下载队列": the download engine's queue list (DownloadingTableView);
// - "缓存视频": the videos in the install step and the cached ones (DownloadedTableView).
// The right bar item follows the chosen pane (switchBarButton); the left one clears the network caches and the
// playlist. The screen is the download engine's delegate: a finished download that empties the queue brings
// the cached pane to the front. It also carries the handling side of the web-disk page downloader and the
// update-all of installer items, which no control of this screen reaches.
//
// Decisions of this screen:
// - A grid item's store key is the text after "fb://playlist_item-" (a key holding "-" stays whole).
// - Alerts are told apart by which alert they are (the screen keeps the ones it shows), not by their titles.
// - The clearing runs on a thread of its own and hands its outcome to the main thread, where the grid drops
//   the cleared items and saves itself, and "已成功清理缓存" shows only then.
// - A channel without a stream address shows an alert instead of opening an empty player.
// - The web-disk page uses the one link rule (WebDiskLinkRule) and starts a download at most once.
//
// Threads: the screen, its panes, grid, alerts and switch work on the main thread. The notices it observes
// may arrive on the engine's scheduler thread or the install queue's thread: their handlers only post their
// work to the main run loop.

#include "downloads/DownloadManager.h"
#include "downloads/ui/CustomViewController.h"
#include "downloads/ui/DownloadListParent.h"
#include "catalogue/PlayHistoryClearing.h"
#include "framework/LauncherViewDelegate.h"
#include "sdk/StatusBarOverlay.h"
#include "uikit/AlertView.h"
#include "uikit/WebViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AppUpdateInfo;
class DownloadedTableView;
class DownloadingTableView;
class DownloadWebViewController;
class PaneSwitchView;
class WebDiskLinkRule;
namespace fw {
class LauncherItem;
class LauncherView;
}
namespace media {
class AudioPlayer;
}
namespace ns {
class Class;
class Notification;
}
namespace ui {
class BarButtonItem;
class Button;
class ImageView;
class Label;
}

class DownloadManagerController : public CustomViewController, public DownloadListParent, public DownloadManagerDelegate,
                                  public fw::LauncherViewDelegate, public ui::AlertViewDelegate,
                                  public sdk::StatusBarOverlayDelegate, public ui::WebViewDelegate {
public:
    static constexpr const char* kRoutePattern = "tt://playerDownloadView/(initWithTitle:)";
    static constexpr const char* kPersistenceKey = "playlist_launcher";
    static constexpr const char* kItemURLPrefix = "fb://playlist_item-";
    static constexpr const char* kChannelURLPrefix = "tv://";
    static constexpr const char* kFilmURLPrefix = "fb://";
    // The width of each caption of the switch.
    static constexpr double kSwitchCaptionWidth = 83;
    static constexpr const char* kFromWifiReceivedFinishNotification = "App_From_Wifi_Received_Finish";

    // The class the route makes, with its initialiser.
    static ns::Class& routeClass();

    DownloadManagerController();
    ~DownloadManagerController() override;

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

    // The list reloads (only while the application is active), and the installed list's with the grid saved.
    void loadingTableReload();
    void loadedTableReload();
    void installedTableReload();
    // "Wait_Download_Count_Update": loadingTableReload on the main thread.
    void freshLoadingTable(const ns::Notification& notification);
    void reloadAllWhenEnterForeground() override;

    // The bar buttons: the queue's edit button, clearing all cached videos, clearing caches and playlist.
    void toggleEdit(const ns::Ref<ns::Object>& sender);
    void deleteAllIpa(const ns::Ref<ns::Object>& sender);
    void cleanData(const ns::Ref<ns::Object>& sender);
    // Update-all of installer items (no control sends it).
    void updateAll(const ns::Ref<ns::Object>& sender);

    // DownloadManagerDelegate: after each finished download.
    void updateModal() override;
    void appInstalledStart(const ns::Ref<ns::Object>& sender);
    void appFromWifiReceivedFinish(const ns::Notification& notification);
    void appReInstalledStart(const ns::Notification& notification);
    // Queues an install of the item under the re-install category (on a thread of its own).
    static void installIpaApp(const ns::Ref<AppUpdateInfo>& item);
    void installedSucceed(const ns::Notification& notification);
    void installedError(const ns::Notification& notification);
    // Chooses the cached pane without animation and reloads it (nothing sends it).
    void showDownloaded();

    // Plays a TV channel / opens a played video, by the grid item's address.
    void toggleTvURL(const std::string& address);
    void toggleFilmURL(const std::string& address);
    // Plays the bundle's sound of that name and type, kept in audioPlayer.
    void audioplayer(std::string_view name, std::string_view type);


    // The launcher grid's delegate.
    void didSelectItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    bool willRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override;
    void launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>& launcher) override;
    void launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>& launcher) override;

    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;

    // The web-disk downloader's handling side: the page pushed for the item, its load events, the link rule.
    void onShowDownloadWebView(const ns::Ref<AppUpdateInfo>& item);
    void webViewDidFinishLoad(const ns::Ref<ui::WebView>& webView) override;
    bool shouldStartLoadWithRequest(const ns::Ref<ui::WebView>& webView, const std::string& url,
        ui::WebViewNavigationType navigationType) override;
    void downloadAnimation();
    void animationDidStop(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);
    // The hint that the item joined the download queue, taken away 1 s later.
    void showHint(const ns::Ref<AppUpdateInfo>& item);
    void removeHint();

    // The pane a touch at x on the screen's view chooses, the switch standing at switchX (three captions side
    // by side; the ranges are inclusive and the first that matches wins); none outside them.
    static std::optional<DownloadPane> paneForSwitchTouch(double x, double switchX);

    // The parts, for the console and the tests.
    ns::Ref<fw::LauncherView> launcherView;
    ns::Ref<fw::LauncherItem> launcherItem;
    ns::Ref<media::AudioPlayer> audioPlayer;
    ns::Value sportArray;
    const ns::Ref<DownloadingTableView>& downloadingTable() const { return m_downloadingTable; }
    const ns::Ref<DownloadedTableView>& downloadedTable() const { return m_downloadedTable; }
    const ns::Ref<ui::Label>& stateLabel() const { return m_stateLabel; }
    const ns::Ref<ui::ImageView>& hintView() const { return m_hintView; }
    const ns::Ref<DownloadWebViewController>& webViewController() const { return m_webViewController; }

private:
    // The screen's alerts, told apart by which one was shown.
    enum class AlertKind { ClearCaches, ClearCached, RemovePlayed, Notice };

    void buildSwitch();
    void buildPanes();
    void buildBarButtons();
    // Chooses the pane: the marker and caption, which views show, tableFlag; the marker moves in a 0.2 s
    // ease-in animation when animated.
    void choosePane(std::int64_t pane, bool animated);
    // The reload of the chosen pane (the playlist's: the installed list's, with the grid saved); each sets
    // the right bar item for its pane.
    void reloadChosenPane();
    void setRightBarItem(const ns::Ref<ui::BarButtonItem>& item);
    ns::Ref<ui::BarButtonItem> gridEditItem(bool editing);
    void showAlert(AlertKind kind, const std::string& title, const std::string& message,
        const std::optional<std::string>& cancel, const std::vector<std::string>& others);
    void startClearing();
    // Performs a member on the main loop without waiting, holding the screen weakly.
    void performOnMain(void (DownloadManagerController::*member)());
    static bool isApplicationActive();
    // Whether the engine's list is empty, read under its lock.
    static bool isListEmpty(DownloadManager& engine, DownloadManager::ItemList& (DownloadManager::*list)());

    ns::Ref<DownloadingTableView> m_downloadingTable;
    ns::Ref<DownloadedTableView> m_downloadedTable;
    ns::Ref<PaneSwitchView> m_stateSwith;
    ns::Ref<ui::ImageView> m_stateSelected;
    ns::Ref<ui::Label> m_stateLabel;
    ns::Ref<ui::Button> m_editButton;
    ns::Ref<ui::BarButtonItem> m_editBtn;
    ns::Ref<ui::BarButtonItem> m_deleteBtn;
    ns::Ref<DownloadWebViewController> m_webViewController;
    // The record of the web-disk page shown, and its link rule.
    ns::Ref<AppUpdateInfo> m_downloadWebAppUpdateInfo;
    std::unique_ptr<WebDiskLinkRule> m_linkRule;
    ns::Ref<ui::ImageView> m_hintView;
    ns::Ref<ui::Label> m_hintAppName;
    std::int64_t m_tableFlag = kPlaylistPane;
    std::vector<std::pair<ns::Ref<ui::AlertView>, AlertKind>> m_shownAlerts;
    PlayHistoryClearing m_clearing;
};
