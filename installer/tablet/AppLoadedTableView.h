#pragma once
// The loaded-package list of the tablet manager view (the right table), over the engine's installing and
// local lists. With items in the install step, section 0 lists them under "  处理中" (each the processing row
// of the my-videos screen, InstallingCellViewiPhone; a tap does nothing) and section 1 the local items; without,
// the one section lists the local items, under "  共有%ld个影片" while there are any. Rows are 90 points high.
//
// A tap on a local row expands it to 167 points, showing its action strip (DownloadCellView, ExpandCellView);
// a tap on the expanded row collapses it, and at most one row is expanded. The strip's actions and the
// re-install notice change the local list through the engine's commands, and every one of them collapses all
// rows: delete removes the item with its file and row; re-download takes it out and starts its download
// again; re-install takes it out and has the installation manager install it again, on a thread of its own.
//
// The table reads copies of the engine's installing and local lists taken at each loadedTableReload: its
// sections, rows and headers answer from those copies; a row past them shows nothing. It lives in a
// DownloadManagerView: every count of rows first has the view show or hide its buttons, and pulling the table
// down carries the view's clear-all button along with the header.
//
// Main thread only, except refreshTable and appReInstalledStart (any thread; they carry their work to the
// main loop).

#include "downloads/DownloadManager.h"
#include "installer/tablet/LoadedRowActions.h"
#include "uikit/TableView.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"

#include <cstdint>

class TabletListParent;

namespace ns {
class Notification;
}

class AppLoadedTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate,
                           public LoadedRowActions {
public:
    static constexpr const char* kLoadedCellIdentifier = "Loaded_Cell_ReuseIdentifier";
    static constexpr const char* kInstallingCellIdentifier = "Installing_Cell_ReuseIdentifier";
    static constexpr const char* kProcessingHeaderText = "  处理中";
    static constexpr const char* kLocalHeaderFormat = "  共有%ld个影片";
    static constexpr double kExpandedRowHeight = 167;
    static constexpr std::int64_t kNoRow = -1;

    // A plain table in the manager view's look, its own data source and delegate, over the engine singleton;
    // no row expanded; observing the re-install and archive notices.
    using ui::TableView::initWithFrame;
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Takes fresh copies of the engine's installing and local lists and reloads the rows from them.
    void loadedTableReload();
    // "App_Archive_Finished", "App_Archive_DeleteRepeat": loadedTableReload on the main loop. Any thread.
    void refreshTable();
    // "App_ReInstalled_Start": reInstallIPA with the notice's item, on the main loop. Any thread.
    void appReInstalledStart(const ns::Notification& notification);

    // The strip's actions; the sender is the strip (ExpandCellView), whose item they act on.
    // LoadedRowActions: actions aimed at the members below.
    ns::Ref<IMPAction> reDownloadAction() override;
    ns::Ref<IMPAction> reInstallAction() override;
    ns::Ref<IMPAction> deleteAction() override;
    void onDeleteAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs);
    void onReDownloadAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs);
    void onReInstallAction(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs);
    // Takes the item's package out of the local list and installs it again; nothing for anything but an item.
    void reInstallIPA(const ns::Ref<ns::Object>& object);
    // Has the engine delete every local package that is not being shared.
    void deleteAllIpa();

    // The copies of the last reload.
    const DownloadManager::ItemList& installingItems() const { return m_installingItems; }
    const DownloadManager::ItemList& localItems() const { return m_localItems; }
    std::int64_t expandedRow() const { return m_expandedRow; }
    std::int64_t lastExpandRow() const { return m_lastExpandRow; }

    // The table's own questions beside the data source's answers.
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    // Data source and delegate.
    std::int64_t numberOfSectionsInTableView(const ns::Ref<ui::TableView>& tableView) override;
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override { return false; }
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::View> viewForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void willDisplayCell(const ns::Ref<ui::TableView>& tableView, const ns::Ref<ui::TableViewCell>& cell, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    // The clear-all button follows the header while the table is pulled down.
    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;

private:
    bool isProcessingSection(std::int64_t section) const;
    const DownloadManager::ItemList& listOfSection(std::int64_t section) const;
    // The copy's item of the row; null past its end.
    ns::Ref<AppUpdateInfo> itemAt(const ui::IndexPath& indexPath) const;
    // The view the table stands in; null when it stands elsewhere.
    ns::Ref<TabletListParent> managerView() const;
    // After a change of the local list: no row expanded, and the rows reload on the main loop.
    void collapseAndReload();
    // Performs loadedTableReload on the main loop without waiting, while the table lives.
    static void reloadLater(const ns::Weak<AppLoadedTableView>& table);

    // The engine singleton, taken at creation.
    ns::Ref<DownloadManager> m_downloadManager;
    DownloadManager::ItemList m_installingItems;
    DownloadManager::ItemList m_localItems;
    std::int64_t m_expandedRow = kNoRow;
    std::int64_t m_lastExpandRow = kNoRow;
};
