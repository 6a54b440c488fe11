/*
 * Runs the paged grid's request cycle. RefreshView, or a pull on the header, restarts at page 0; a
 * pull on the footer asks for the next page. beginAppsRequest keeps one request current and drops
 * the notices of any earlier one. A result comes back through onRequestFinish or onRequestError to
 * FinishRequestData, which either replaces the records (RefreshByArray) or appends them
 * (AddByArray) and then tells the owner. isRefreshData stays true until a first page succeeds and
 * decides which branch a result takes. The table, pull views, mask and status panel are driven
 * through a PagedAppFeed built anew over these fields on each call.
 */
#include "appdeals/AppListTableView.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppListTableItem.h"
#include "appdeals/PagedAppFeed.h"
#include "core/ConfigCfgManager.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/ThreadCheck.h"
#include "foundation/Value.h"
#include "services/AppObject.h"
#include "services/RequestEnds.h"
#include "services/TopListRequest.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"
#include "widgets/LoadStatusView.h"
#include "widgets/LoadView.h"
#include "widgets/RefurbishView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps only the array elements that are AppObjects. A data source that is not an array gives no
// records, which then counts as an empty page.
std::vector<ns::Ref<AppObject>> recordsOf(const ns::Value& dataSource)
{
    std::vector<ns::Ref<AppObject>> records;
    if (dataSource.isArray())
        for (const auto& element : dataSource.asArray())
            if (auto record = element.asObject<AppObject>())
                records.push_back(record);
    return records;
}

} // namespace

AppListTableView::~AppListTableView()
{
    // Drops this view's notice observations, including the size-change one registered in
    // initWithFrame.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<ui::View> AppListTableView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const auto me = self<AppListTableView>();
    isRefreshData = true;
    feed().layOut(frame, me, me, me);
    ns::observeNotification(me, AppListTableItem::kChangeAppSizeNotification, &AppListTableView::onAppSizeChange);
    return self<ui::View>();
}

PagedAppFeed AppListTableView::feed()
{
    return PagedAppFeed({ *this, appTableView, loadview, refurbishView, viewLoadStatus, maskview });
}

void AppListTableView::SetRequestAddress(const std::string& address, bool isPagination)
{
    urlAddress = address;
    paginationFlag = isPagination;
}

void AppListTableView::RefreshView()
{
    ns::checkMainThread();
    AddMask();
    // Records older than kStaleSeconds since the last refresh request are fetched again, even when
    // no refresh was asked for.
    if (ns::Clock::now() > requestTime + PagedAppFeed::kStaleSeconds)
        isRefreshData = true;
    if (!isRefreshData) {
        RemoveMask(false);
        return;
    }
    // A refresh always restarts at the first page.
    CurrentPageNum = 0;
    feed().enablePaging(paginationFlag);
    beginAppsRequest();
}

bool AppListTableView::RefreshData()
{
    isRefreshData = true;
    RefreshView();
    return true;
}

bool AppListTableView::LoadData(std::int64_t)
{
    // The page number moves on before the request; FinishRequestData moves it back if that page
    // fails.
    ++CurrentPageNum;
    beginAppsRequest();
    return true;
}

void AppListTableView::beginAppsRequest()
{
    ns::checkMainThread();
    // Only one request is current. The earlier one's notices are forgotten so that its late result
    // cannot be applied over the new page.
    if (currentRequest) {
        forgetRequestEnds(this, currentRequest);
        currentRequest = nullptr;
    }
    const auto request = PagedAppFeed::pageRequest(urlAddress, paginationFlag, CurrentPageNum);
    currentRequest = request;
    // Only a refresh stamps requestTime, so paging on does not put off the staleness check.
    if (isRefreshData)
        requestTime = ns::Clock::now();
    sendWatchingEnds(self<AppListTableView>(), request, &AppListTableView::onRequestFinish, &AppListTableView::onRequestError);
}

void AppListTableView::onRequestFinish(const ns::Ref<TopListRequest>& request)
{
    ns::checkMainThread();
    if (!currentRequest || currentRequest != request)
        return;
    FinishRequestData(recordsOf(request->dataSource()), 1);
    // This is set false only after a result came; a failed first page leaves it true, so the next
    // RefreshView requests again.
    isRefreshData = false;
    currentRequest = nullptr;
}

void AppListTableView::onRequestError(const ns::Ref<TopListRequest>& request)
{
    ns::checkMainThread();
    if (!currentRequest || currentRequest != request)
        return;
    FinishRequestData(std::nullopt, 0);
}

void AppListTableView::FinishRequestData(const std::optional<std::vector<ns::Ref<AppObject>>>& records, std::int32_t flag)
{
    if (flag == 1 && records) {
        if (isRefreshData) {
            if (records->empty())
                viewLoadStatus->loadWithoutApp();
            // An empty first page still goes through RefreshByArray, which parks the footer and
            // fades the mask out.
            RefreshByArray(records);
        } else {
            AddByArray(*records);
        }
    } else if (isRefreshData) {
        viewLoadStatus->loadFail();
        RefreshByArray(std::nullopt);
    } else {
        // The next page failed: the footer closes and the next pull asks for the same page again.
        --CurrentPageNum;
        RemoveMask(false);
        FinishedLoadingData(loadview);
    }
    FinishedLoadedData(flag);
}

void AppListTableView::FinishedLoadedData(std::int32_t flag)
{
    if (auto owner = touchdelegate())
        owner->LoadDataEnd(self<ns::Object>(), flag);
}

void AppListTableView::RefreshByArray(const std::optional<std::vector<ns::Ref<AppObject>>>& records)
{
    ClearList();
    const std::size_t count = records ? records->size() : 0;
    if (count < 1) {
        feed().parkFooter();
        RemoveMask(true);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            (*records)[i]->Rank = static_cast<std::int32_t>(i + 1);
        datasource = *records;
        // A page shorter than kFullPageCount is taken as the last one: the footer is parked, so no
        // pull asks for the next page.
        if (count < kFullPageCount)
            feed().parkFooter();
        RemoveMask(false);
        // Row height is read on each refill, so a size-mode change picks up the new height when
        // onAppSizeChange runs this again.
        rowheight = static_cast<std::int32_t>(AppListTableItem::rowHeightForCurrentSizeMode());
    }
    appTableView->reloadData();
    FinishedRefreshData(refurbishView);
    LoadAllImageIcon();
}

void AppListTableView::AddByArray(const std::vector<ns::Ref<AppObject>>& records)
{
    const std::size_t shown = datasource.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Ranks go on from the shown count: with 30 records shown, the first record of the next
        // page gets Rank 31.
        records[i]->Rank = static_cast<std::int32_t>(shown + i + 1);
        datasource.push_back(records[i]);
    }
    if (records.size() < kFullPageCount)
        feed().parkFooter();
    RemoveMask(false);
    appTableView->reloadData();
    LoadAllImageIcon();
    FinishedLoadingData(loadview);
}

void AppListTableView::AddMask()
{
    feed().addMask();
}

void AppListTableView::RemoveMask(bool animated)
{
    feed().removeMask(animated);
}

void AppListTableView::ClearList()
{
    loadview->setCenter(ui::Point(loadview->center().x, LoadView::kParkedCenterY));
    appTableView->setContentOffset(ui::Point(0, 0));
}

void AppListTableView::LoadAllImageIcon()
{
    AppListTableItem::refreshVisibleRowImages(appTableView);
}

void AppListTableView::onAppSizeChange()
{
    const std::vector<ns::Ref<AppObject>> records = datasource;
    // Runs the refill path again over the shown records, so rows are rebuilt and rowheight is read
    // anew for the new size mode; no request is sent.
    RefreshByArray(records);
}

void AppListTableView::ToBeRefreshData(const ns::Ref<RefurbishView>&)
{
    AddMask();
}

void AppListTableView::BeginRefreshData(const ns::Ref<RefurbishView>&)
{
    RefreshData();
}

void AppListTableView::FinishedRefreshData(const ns::Ref<RefurbishView>&)
{
    feed().closeHeader();
}

void AppListTableView::BeginLoadingData(const ns::Ref<LoadView>&)
{
    LoadData(numberOfRowsInSection(appTableView, 0));
}

void AppListTableView::FinishedLoadingData(const ns::Ref<LoadView>&)
{
    feed().closeFooter();
}

std::int64_t AppListTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return AppListTableItem::rowCountForRecords(datasource.size());
}

ns::Ref<ui::TableViewCell> AppListTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView,
                                                                   const ui::IndexPath& indexPath)
{
    return AppListTableItem::gridRow(tableView, datasource, indexPath.row, touchdelegate());
}

double AppListTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return rowheight;
}

double AppListTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return 0;
}

void AppListTableView::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    feed().didScroll(scrollView);
}

void AppListTableView::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    feed().didEndDragging(scrollView);
    // When a drag ends without deceleration the scroll has stopped, so the visible icons load now;
    // otherwise they load when deceleration ends.
    if (!decelerate)
        LoadAllImageIcon();
}

void AppListTableView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    feed().didEndDecelerating(scrollView);
    LoadAllImageIcon();
}
