#pragma once
// The installer's package screen on a 1024-point-wide landscape tablet: under a grey top strip, the download
// queue on the left (AppDownloadingTableView) and the loaded packages on the right (AppLoadedTableView: the
// items in the install step, then the local packages), side by side over the download engine. Two buttons
// stand in the tables' header lines, each shown only while its list has items: "编辑" switches the queue
// table into editing and back ("完成" while editing; an emptied queue ends the editing and gives the title
// back), "全部清空" asks, then has the engine delete every local package that is not being shared.
//
// The view is the engine's delegate from its creation; the engine holds it weakly, so the view stops being it
// when it goes. Each change of the engine's lists reloads both tables from fresh copies; so do a finished
// download, a package from another device and the install step's notices. Reloads are skipped while the
// application is not active (a return to the foreground reloads both).
//
// Threads: the view and its tables live on the main thread. The notice handlers (the queue's count notice
// comes from the scheduler thread too, the install step's error from the install queue's thread) only post
// their reloads to the main run loop and post their follow-up notices on the calling thread.

#include "downloads/DownloadManagerDelegate.h"
#include "installer/tablet/CustomView.h"
#include "installer/tablet/TabletListParent.h"
#include "uikit/AlertView.h"

class AppDownloadingTableView;
class AppLoadedTableView;
class DownloadManager;

namespace ns {
class Notification;
}
namespace ui {
class Button;
}

class DownloadManagerView : public CustomView, public ui::AlertViewDelegate, public DownloadManagerDelegate,
                            public TabletListParent {
public:
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kDeleteAllTitle = "全部清空";
    static constexpr const char* kSharingTitle = "正在分享的影片无法一键删除";
    static constexpr const char* kConfirmTitle = "确定清空所有影片";
    // Where the buttons stand while their table is not pulled down.
    static constexpr double kEditButtonX = 391;
    static constexpr double kDeleteAllButtonX = 902;
    static constexpr double kButtonY = 28;
    // The clear-all alert's "确定".
    static constexpr std::int64_t kConfirmButton = 1;

    // Builds the view and its tables, becomes the engine's delegate and observes the engine's and the
    // install step's notices.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Reload the queue table, the loaded table, from fresh copies; nothing while the application is not
    // active.
    void loadingTableReload();
    void loadedTableReload();
    // Both reloads, on the main loop.
    void reloadAllWhenEnterForeground() override;
    void appInstalledStart(const ns::Ref<ns::Object>& sender);
    // "App_From_Wifi_Received_Finish": appInstalledStart. Any thread.
    void appFromWifiReceivedFinish(const ns::Notification& notification);
    // "Wait_Download_Count_Update" (and the queue table): the queue table's reload on the main loop, then
    // "Downloading_Info_Update" without an object. Any thread.
    void freshLoadingTable();
    // "App_Installed_Finished" and "App_Installed_Error" with an item: the loaded table's reload on the main
    // loop; an error also posts "Downloading_Info_Update" with the item. Any thread; other objects are ignored.
    void installedSucceed(const ns::Notification& notification);
    void installedError(const ns::Notification& notification);

    // DownloadManagerDelegate: after each finished download; after each change of the engine's lists.
    void updateModal() override;
    void listsChanged() override;

    // The edit button: the queue table's editing on or off (nothing while the button is disabled).
    void editData(const ns::Ref<ns::Object>& sender);
    // The clear-all button: the alert that asks (its title says when packages are being shared).
    void deleteAllIpa(const ns::Ref<ns::Object>& sender);
    // The alert's "确定" has the loaded table delete every local package that is not being shared.
    void clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex) override;
    // TabletListParent: the tables send displayButton each time they count their rows.
    void displayButton() override;
    void followQueuePull(double contentOffsetY) override;
    void followLoadedPull(double contentOffsetY) override;
    void reloadQueueLater() override;

    // Puts a header button where its table's header stands: pulled down by the table (a negative offset), it
    // moves down with it; scrolled up, it stays.
    static void followPull(const ns::Ref<ui::Button>& button, double x, double contentOffsetY);
    // Performs a member on the main loop without waiting, while the view lives.
    void performOnMain(void (DownloadManagerView::*member)());

    const ns::Ref<AppDownloadingTableView>& downloadingTable() const { return m_downloadingTable; }
    const ns::Ref<AppLoadedTableView>& loadedTable() const { return m_loadedTable; }
    const ns::Ref<ui::Button>& editBtn() const { return m_editBtn; }
    const ns::Ref<ui::Button>& deleteAllBtn() const { return m_deleteAllBtn; }

private:
    void buildBackground(double height);
    void buildTables(double height);
    void buildButtons();

    ns::Ref<AppDownloadingTableView> m_downloadingTable;
    ns::Ref<AppLoadedTableView> m_loadedTable;
    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    ns::Ref<ui::Button> m_editBtn;
    ns::Ref<ui::Button> m_deleteAllBtn;
    ns::Weak<ui::AlertView> m_clearAlert;
};
