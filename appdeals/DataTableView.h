#pragma once
// The paged app table: a themed table of app rows fed page by page by app-list requests on the plain
// request queue, with the pull-down header (refresh page 0), the pull-up footer (next page) and the
// status panel over a clear mask while a refresh loads. A page of fewer than 30 rows is the last:
// the footer goes off until the next refresh. Every request end, success, empty or failure, closes the
// header or footer that started it and takes the mask away; a failed refresh empties the rows and shows
// "网络连接失败", an empty one shows "没有符合的应用" over the old rows, and a failed page is asked again by
// the next pull. A refresh older than two hours is redone even when not forced.
// The request hand-off is BaseListView's, the table and its pull views are a PagedAppFeed's. Main thread only.

#include "appdeals/AppListProtocol.h"
#include "appdeals/BaseListView.h"
#include "appdeals/PagedAppFeed.h"
#include "foundation/Value.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "widgets/LoadViewProtocol.h"

#include <cstdint>
#include <string>

class LoadStatusView;
class LoadView;
class RefurbishView;

class DataTableView : public BaseListView, public LoadViewProtocol, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void SetRequestAddress(const std::string& address, bool isPagination);
    // Makes the request of page CurrentPageNum (or of the address alone without paging).
    void SetRequestAddress() override;
    // Loads page 0 when forced (isRefresh) or when the last refresh is stale; otherwise the rows stay.
    void RefreshView();
    // Forces a refresh; answers YES.
    bool RefreshData();
    // The next page; the row count is not used. Answers YES.
    bool LoadData(std::int64_t rowCount);
    void FinishRequestData(const ns::Value& records, std::int32_t loaded) override;
    void RefreshByArray(const ns::Array& records);
    void AddByArray(const ns::Array& records);
    void FinishedLoadedData(std::int32_t loaded);
    void AddMask();
    void RemoveMask();
    // Starts the icon load of every visible row.
    void LoadAllImageIcon();
    // Switch the footer (header) off for good.
    void DoesNotLoadData();
    void DoesNotRefreshData();

    // LoadViewProtocol
    void ToBeRefreshData(const ns::Ref<RefurbishView>& view) override;
    void BeginRefreshData(const ns::Ref<RefurbishView>& view) override;
    void FinishedRefreshData(const ns::Ref<RefurbishView>& view) override;
    void BeginLoadingData(const ns::Ref<LoadView>& view) override;
    void FinishedLoadingData(const ns::Ref<LoadView>& view) override;

    // Table and scroll events.
    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    ns::Ref<UITableViewTheme> appTableView;
    std::string urlAddress;
    bool paginationFlag = false;
    ns::Array datasource;
    ns::Ref<ui::View> maskview;
    ns::Ref<LoadStatusView> viewLoadStatus;
    ns::Ref<LoadView> loadview;
    ns::Ref<RefurbishView> refurbishView;

private:
    // The paged feed over this table's parts.
    PagedAppFeed feed();
    // Ends the load that started the request: the header for a refresh, the footer for a page.
    void finishPullView();
    void parkFooterAfterShortPage(std::size_t count);

    ns::Weak<AppListProtocol> m_touchdelegate;
};
