#pragma once
// The download-queue pane of the my-videos screen: one row (DownloadingCellViewiPhone) per item of the
// engine's queue list, 65 points high, under a header strip that counts them ("  共有%ld部影片"; no header
// for an empty list). The pane is its own data source and delegate. Every count of its rows first sends
// switchBarButton to its parent screen, so the screen's right bar item follows the pane. Every row can be
// deleted, swiped away or, while the screen's edit button has the pane edit, through its delete control and
// then its delete button ("删除"): the engine removes the item from its queue (its transfer and install step
// stop, its file and stored row go, the queue's notices go out); a downloading item is told to pause first,
// and an item with an address goes back to the installation manager's update list.
//
// The pane reads a copy of the engine's queue list, taken at each reload: its rows, its header and a swipe
// all answer from that copy, so they agree with one another until the next reload. The rows are reloaded only
// through loadingTableReload (the screen calls it after the engine's lists or the queue's counts change, after
// a pause or resume, and on a switch to the pane); a swipe reloads on the main loop. A row's delete button
// shown before a reload shows again after it on the row of the same item, while the queue still holds it: an
// item that starts downloading reloads the rows under a user about to tap that button.
//
// Main thread only.

#include "downloads/DownloadManager.h"
#include "downloads/screens/DownloadListParent.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>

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

    // Takes a fresh copy of the engine's queue list and reloads the rows from it.
    void loadingTableReload();

    // What every list of the download queue (this one and the tablet's) does for a row: the row's cell,
    // reused or made, showing the item, its content moved aside while the table edits; and the deletion of
    // the row's item: paused first when it downloads, taken out of the queue by the engine, and, when it came
    // from an address, offered again as an update. False when the engine no longer queued it.
    static ns::Ref<ui::TableViewCell> queueCell(ui::TableView& table, const ns::Ref<AppUpdateInfo>& item);
    static bool deleteQueuedItem(DownloadManager& engine, const ns::Ref<AppUpdateInfo>& item);
    // And the reload: the list's rows become the fresh copy of the queue list and the table reloads them; a
    // delete button that showed on a row (section 0) shows again on the row of the same item, when the copy
    // still holds it.
    static void reloadQueueRows(ui::TableView& table, DownloadManager::ItemList& rows, DownloadManager::ItemList fresh);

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
    // The copy's item of the row; null past its end.
    ns::Ref<AppUpdateInfo> itemAt(const ui::IndexPath& indexPath) const;
    // Performs loadingTableReload on the main loop without waiting.
    void reloadLater();

    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    DownloadManager::ItemList m_items;
    ns::Weak<DownloadListParent> m_parentController;
};
