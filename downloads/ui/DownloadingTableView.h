#pragma once
// The download-queue pane of the my-videos screen: one row (DownloadingCellViewiPhone) per item of the
// engine's queue list, 65 points high, under a header strip that counts them ("  共有%ld部影片"; no header
// for an empty list). The pane is its own data source and delegate. Every count of its rows first sends
// switchBarButton to its parent screen, so the screen's right bar item follows the pane. Every row can be
// swiped away: the item leaves the queue list, its transfer and install step stop, its file and stored row
// go (a downloading item is told to pause first), and an installed app's item goes back to the installation
// manager's update list.
//
// The engine's lists are shared with its scheduler thread: the header, building a row and swipe deletion
// hold the engine's lock() while they read or change the queue list; a row asked for past the end of a list
// that shrank meanwhile is left empty. The rows are reloaded only through loadingTableReload (the screen
// calls it, also after a pause or resume; freshLoadingTable performs it on the main loop).
//
// Main thread only, except freshLoadingTable (any thread).

#include "downloads/ui/DownloadListParent.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstddef>
#include <cstdint>

class DownloadManager;

namespace ns {
class Notification;
}

class DownloadingTableView : public ui::TableView,
                             public ui::TableViewDataSource,
                             public ui::TableViewEditingDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 65;
    static constexpr double kHeaderHeight = 15.5;

    // A clear table without separators, its own data source and delegate, over the engine singleton.
    using ui::TableView::initWithFrame;
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // The my-videos screen (not retained).
    ns::Ref<DownloadListParent> parentController() const { return m_parentController.lock(); }
    void setParentController(const ns::Ref<DownloadListParent>& parent) { m_parentController = parent; }

    // Reloads the rows.
    void loadingTableReload();
    // Performs loadingTableReload on the main loop without waiting, then posts "Downloading_Info_Update"
    // with no object (on the calling thread). Any thread.
    void freshLoadingTable(const ns::Notification& notification);

    // The table's own questions (what it counted, the cell it shows) beside the data source's answers.
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    // Data source and delegate.
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return true; }
    void commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return kRowHeight; }
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;

private:
    // The queue list's length, under the engine's lock.
    std::size_t queueCount() const;
    // Performs loadingTableReload on the main loop without waiting.
    void reloadLater();

    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    ns::Weak<DownloadListParent> m_parentController;
};
