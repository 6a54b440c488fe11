#pragma once
// The paged app grid: pages of an app-list feed requested one after the other through the request queue
// ("<address>-<page>" when paging), shown three records to a table row and ranked on across pages, with
// the pull-down header for a refresh, the pull-up footer for the next page and the status panel. A page of
// 29 records or fewer is the last one until the next refresh. Every end of a request (result, empty or
// failure) closes the header or footer that started it and takes the mask away; a failed next page is
// requested again by the next pull. The table and its pull views are a PagedAppFeed's. Main thread, except the
// request notices, which hop to it.

#include "appdeals/PagedAppFeed.h"
#include "core/UIThemeViews.h"
#include "foundation/Object.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "widgets/LoadViewProtocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AppListProtocol;
class AppObject;
class LoadStatusView;
class LoadView;
class RefurbishView;
class TopListRequest;

class AppListTableView : public UIViewTheme,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public LoadViewProtocol {
public:
    static constexpr double kStaleSeconds = PagedAppFeed::kStaleSeconds;
    static constexpr std::size_t kFullPageCount = PagedAppFeed::kFullPageCount;

    ~AppListTableView() override;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    void SetRequestAddress(const std::string& address, bool isPagination);
    // Requests the first page when the records are stale or a refresh is due; else only takes the mask away.
    void RefreshView();
    bool RefreshData();
    // Requests the next page; the row count is not used.
    bool LoadData(std::int64_t rowCount);
    void beginAppsRequest();
    void FinishRequestData(const std::optional<std::vector<ns::Ref<AppObject>>>& records, std::int32_t flag);
    // Tells the owner how the request ended (1 result, 0 failure).
    void FinishedLoadedData(std::int32_t flag);
    void RefreshByArray(const std::optional<std::vector<ns::Ref<AppObject>>>& records);
    void AddByArray(const std::vector<ns::Ref<AppObject>>& records);
    void AddMask();
    // Removes the mask and hides the status panel, fading it out over 2 s when animated.
    void RemoveMask(bool animated);
    // The footer parked and the table back at the top.
    void ClearList();
    void LoadAllImageIcon();
    void onAppSizeChange();

    void ToBeRefreshData(const ns::Ref<RefurbishView>& view) override;
    void BeginRefreshData(const ns::Ref<RefurbishView>& view) override;
    void FinishedRefreshData(const ns::Ref<RefurbishView>& view) override;
    void BeginLoadingData(const ns::Ref<LoadView>& view) override;
    void FinishedLoadingData(const ns::Ref<LoadView>& view) override;

    std::int64_t numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section) override;
    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView) override;

    ns::Ref<UITableViewTheme> appTableView;
    std::int32_t CurrentPageNum = 0;
    bool isRefreshData = true;
    std::string urlAddress;
    bool paginationFlag = false;
    double requestTime = 0; // when the last refresh was requested
    std::int32_t rowheight = 0;
    std::vector<ns::Ref<AppObject>> datasource;
    ns::Ref<ui::View> maskview;
    ns::Ref<LoadStatusView> viewLoadStatus;
    ns::Ref<LoadView> loadview;
    ns::Ref<RefurbishView> refurbishView;
    ns::Ref<TopListRequest> currentRequest;

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

private:
    // The main-thread steps of the two request notices; a request that is no longer current is ignored.
    void onRequestFinish(const ns::Ref<TopListRequest>& request);
    void onRequestError(const ns::Ref<TopListRequest>& request);
    // The paged feed over this grid's parts.
    PagedAppFeed feed();

    ns::Weak<AppListProtocol> m_touchdelegate;
};
