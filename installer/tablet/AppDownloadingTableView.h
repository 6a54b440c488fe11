#pragma once
// The download queue of the tablet manager view (the left table): one row per item of the engine's queue
// list, 90 points high, each the queue row of the my-videos screen (DownloadingCellViewiPhone), under a header
// line that counts them ("  共%ld部影片"; no header for an empty queue). The table is its own data source and
// delegate, and lives in a DownloadManagerView: every count of its rows first has the view show or hide its
// buttons, and pulling the table down carries the view's edit button along with the header.
//
// Every row can be deleted (swiped, or, while the view's edit button has the table edit, through its delete
// control and then its delete button "删除"): the engine removes the item from its queue (its transfer stops,
// its file and stored row go, the queue's notices go out); a downloading item with an address is told to pause
// first, and an item with an address goes back to the installation manager's update list.
//
// The table reads a copy of the engine's queue list, taken at each loadingTableReload: its rows, its header
// and a delete all answer from that copy, so they agree with one another until the next reload; a row past
// the copy shows nothing, and a row whose item has left the engine's queue since deletes nothing (no pause
// is told for it). A row's delete button shown before a reload shows again on the row of the same item, while
// the queue still holds it.
//
// Main thread only.

#include "downloads/DownloadManager.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>

class TabletListParent;

class AppDownloadingTableView : public ui::TableView,
                                public ui::TableViewDataSource,
                                public ui::TableViewEditingDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr const char* kHeaderFormat = "  共%ld部影片";

    // A plain table in the manager view's look, its own data source and delegate, over the engine singleton.
    using ui::TableView::initWithFrame;
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Takes a fresh copy of the engine's queue list and reloads the rows from it.
    void loadingTableReload();
    // The copy of the last reload.
    const DownloadManager::ItemList& items() const { return m_items; }

    // The table's own questions beside the data source's answers.
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    // Data source and delegate.
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return true; }
    void commitEditingStyle(const ns::Ref<ui::TableView>& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    // The edit button follows the header while the table is pulled down.
    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;

private:
    // The copy's item of the row; null past its end.
    ns::Ref<AppUpdateInfo> itemAt(const ui::IndexPath& indexPath) const;
    // The view the table stands in; null when it stands elsewhere.
    ns::Ref<TabletListParent> managerView() const;

    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    DownloadManager::ItemList m_items;
};
