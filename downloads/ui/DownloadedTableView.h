#pragma once
// The cached-videos pane of the my-videos screen: the items of the engine's installing list (in the install
// step), then those of its local list (finished: cached videos, state 8, and packages placed into the
// cache), one row each, 65 points high. With items installing, section 0 lists them under "  影片处理中"
// and section 1 the local items; without, the one section lists the local items. The local section's header
// counts them ("  共有%ld部影片") while the screen shows this pane; an empty cached pane has no header and
// takes the screen's right bar item away. Every count of rows first sends switchBarButton to the screen.
//
// A tap on a finished row opens the sheet "选中 <name>" in the screen's window: for a cached video "播放",
// "删除" (after a confirmation), "取消"; for any other item "无线分享" (the device picker, AlertTableView),
// "重装" (back to the head of the installing list, with "App_ReInstalled_Start" posted when the engine took
// it), "删除" (at once), "取消". A device chosen in the picker posts "App_Share_Start" with the item.
// A tap on an installing row does nothing. Rows cannot be edited or moved.
//
// The pane reads copies of the engine's installing and local lists, taken at each reload: its sections, rows,
// headers and taps all answer from those copies, so they agree with one another until the next reload. It
// changes the lists only through the engine's commands.
//
// Decisions of this pane:
// - The sheet, the confirmation and the picker's choice act only when the item is still in the engine's local
//   list (a download ending or a delete elsewhere may have changed it since the copy); otherwise they do
//   nothing. A delete is the engine's removeLocalItem, which does nothing for an item that has left the list.
// - Sheets and alerts are told apart by which one they are (the pane keeps the ones it shows).
// - Playing opens the file the path helper gives for the item; when there is no such path or no file there,
//   the alert "影片文件不存在" shows and nothing opens.
//
// The pane observes "App_Archive_Finished" for its whole life and reloads on the main loop, whatever thread
// posts it. Main thread only, except refreshTable (any thread).

#include "downloads/DownloadManager.h"
#include "downloads/screens/SheetListTable.h"

#include <cstdint>

class AppUpdateInfo;

namespace ns {
class Notification;
}

class DownloadedTableView : public SheetListTable {
public:
    static constexpr const char* kLoadedCellIdentifier = "Loaded_Cell_ReuseIdentifier";
    static constexpr const char* kInstallingCellIdentifier = "Installing_Cell_ReuseIdentifier";
    static constexpr const char* kInstallingHeaderText = "  影片处理中";
    static constexpr const char* kLocalHeaderFormat = "  共有%ld部影片";
    static constexpr const char* kMissingFileMessage = "影片文件不存在";

    // The sheets' buttons, by index: a cached video's, then any other item's.
    static constexpr std::int64_t kPlayButton = 0;
    static constexpr std::int64_t kDeleteVideoButton = 1;
    static constexpr std::int64_t kShareButton = 0;
    static constexpr std::int64_t kReinstallButton = 1;
    static constexpr std::int64_t kDeletePackageButton = 2;
    // The confirmation's "确定".
    static constexpr std::int64_t kConfirmButton = 1;

    // A clear table without separators, its own data source and delegate, over the engine singleton.
    using ui::TableView::initWithFrame;
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // The parent (parentController) is the my-videos screen.
    // The item of the last sheet opened (not retained).
    ns::Ref<AppUpdateInfo> appUpdateInfo() const { return m_appUpdateInfo.lock(); }

    // Takes fresh copies of the engine's installing and local lists and reloads the rows from them.
    void loadedTableReload();
    // Performs loadedTableReload on the main loop without waiting. Any thread.
    void refreshTable(const ns::Notification& notification);

    // Data source and delegate.
    using ui::TableView::cellForRowAtIndexPath;
    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return false; }
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;

    // The device picker's choice.
    void didSelectNSNetService(const ns::Ref<sys::NetService>& service) override;

protected:
    std::int64_t rowCount(std::int64_t section) const override;
    // The sheet's and the confirmation's answers.
    void sheetAnswered(std::int64_t buttonIndex) override;
    void confirmationAnswered(const ui::AlertView& alertView, std::int64_t buttonIndex) override;

private:
    enum class SheetKind { CachedVideo, Package };
    struct Header {
        const char* text = nullptr; // a format over the section's count; none for no header
        double height = 0;
        bool removesRightBarItem = false;
    };

    // Over the copies.
    bool hasInstallingSection() const;
    bool isInstallingSection(std::int64_t section) const;
    Header headerForSection(std::int64_t section) const;
    const DownloadManager::ItemList& listOfSection(std::int64_t section) const;
    // The copy's item of the row; null past its end.
    ns::Ref<AppUpdateInfo> itemAt(const ui::IndexPath& indexPath) const;
    // The item of the last sheet while it is still in the local list; null otherwise.
    ns::Ref<AppUpdateInfo> sheetItemStillLocal() const;

    void playCachedVideo(const AppUpdateInfo& item);
    void confirmDelete(const AppUpdateInfo& item);
    void reinstall(const ns::Ref<AppUpdateInfo>& item);
    // Has the engine remove the item with its file and row, and reloads; nothing when the item has left the
    // local list.
    void deleteLocalItem(const ns::Ref<AppUpdateInfo>& item);
    // Performs loadedTableReload on the main loop without waiting, while the pane lives.
    static void reloadLater(const ns::Weak<DownloadedTableView>& pane);

    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    DownloadManager::ItemList m_installingItems;
    DownloadManager::ItemList m_localItems;
    ns::Weak<AppUpdateInfo> m_appUpdateInfo;
    SheetKind m_sheetKind = SheetKind::CachedVideo;
};
