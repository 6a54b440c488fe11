/*
 * Feeds the paged app table. RefreshView or a header pull loads page 0 and replaces the rows, and
 * a footer pull loads the next page and appends it. FinishRequestData sorts each request end into
 * refresh, append, empty or failure. The table, pull views, status panel and mask are built and
 * driven through PagedAppFeed. Rows are DataTableItem cells whose icons load only for visible rows
 * once scrolling stops, and selections and request ends go to the weak touch delegate.
 */
#include "appdeals/DataTableView.h"

#include "appdeals/DataTableItem.h"
#include "appdeals/PagedAppFeed.h"
#include "core/ConfigCfgManager.h"
#include "foundation/Clock.h"
#include "foundation/ThreadCheck.h"
#include "services/AppObject.h"
#include "services/TopListRequest.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "widgets/LoadStatusView.h"
#include "widgets/LoadView.h"
#include "widgets/RefurbishView.h"

#include <cstddef>
#include <memory>

ns::Ref<ui::View> DataTableView::initWithFrame(const ui::Rect& frame)
{
    if (!BaseListView::initWithFrame(frame))
        return nullptr;
    const auto me = self<DataTableView>();
    // This view is passed three times: as the table's data source, as its delegate, and as the
    // pull views' delegate.
    feed().layOut(frame, me, me, me);
    return me;
}

PagedAppFeed DataTableView::feed()
{
    // A new feed is built on each call over this view and its members, so whatever a feed call
    // changes has to live in those members.
    return PagedAppFeed({ *this, appTableView, loadview, refurbishView, viewLoadStatus, maskview });
}

void DataTableView::SetRequestAddress(const std::string& address, bool isPagination)
{
    urlAddress = address;
    paginationFlag = isPagination;
}

void DataTableView::RefreshView()
{
    ns::checkMainThread();
    // With no request time yet, only a forced refresh loads; otherwise the rows are reloaded once
    // now passes requestTime plus the stale span.
    if (requestTime && ns::Clock::now() > *requestTime + PagedAppFeed::kStaleSeconds)
        isRefresh = true;
    if (!isRefresh)
        return;
    AddMask();
    // The page number is reset before the request starts, because SetRequestAddress() builds the
    // page address from it. Paging is switched back on in case a short page parked the footer.
    CurrentPageNum = 0;
    feed().enablePaging(paginationFlag);
    beginAppsRequest();
}

bool DataTableView::RefreshData()
{
    isRefresh = true;
    RefreshView();
    return true;
}

bool DataTableView::LoadData(std::int64_t)
{
    // The page number moves on before the request; a failure moves it back, so after page 3 fails
    // the next pull asks for page 3 again.
    ++CurrentPageNum;
    beginAppsRequest();
    return true;
}

void DataTableView::SetRequestAddress()
{
    setCurrentRequest(PagedAppFeed::pageRequest(urlAddress, paginationFlag, CurrentPageNum));
}

void DataTableView::FinishRequestData(const ns::Value& records, std::int32_t loaded)
{
    // Only loaded == 1 with an array body counts as data; any other result, including a non-array
    // body, is handled as a failure.
    if (loaded == 1 && records.isArray()) {
        if (!isRefresh) {
            AddByArray(records.asArray());
        } else if (!records.asArray().empty()) {
            RefreshByArray(records.asArray());
        } else {
            viewLoadStatus->loadWithoutApp();
            maskview->removeFromSuperview();
            finishPullView();
        }
    } else {
        if (isRefresh) {
            viewLoadStatus->loadFail();
            datasource.clear();
            appTableView->reloadData();
        } else {
            // The failed page is asked again by the next pull.
            --CurrentPageNum;
        }
        // The panel keeps its text; only the cover goes.
        if (maskview->superview())
            maskview->removeFromSuperview();
        finishPullView();
    }
    // Every end, whether success or failure, applies the current theme and then passes the result
    // to the delegate.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    FinishedLoadedData(loaded);
}

void DataTableView::finishPullView()
{
    if (isRefresh)
        feed().closeHeader();
    else
        feed().closeFooter();
}

void DataTableView::RefreshByArray(const ns::Array& records)
{
    // A refresh replaces every row; the non-animated RemoveMask hides the status panel along with
    // the mask.
    datasource = records;
    appTableView->reloadData();
    RemoveMask();
    FinishedRefreshData(refurbishView);
    // Example: a page of 12 rows is under the full page count, so the footer is parked and
    // switched off until RefreshView turns paging back on.
    parkFooterAfterShortPage(records.size());
    // New rows appear without any scroll event, so the visible rows' icons are started here.
    LoadAllImageIcon();
}

void DataTableView::AddByArray(const ns::Array& records)
{
    datasource.insert(datasource.end(), records.begin(), records.end());
    appTableView->reloadData();
    // A page end closes only the footer; the mask is added only for refreshes, so it is not
    // touched here.
    FinishedLoadingData(loadview);
    parkFooterAfterShortPage(records.size());
    LoadAllImageIcon();
}

void DataTableView::parkFooterAfterShortPage(std::size_t count)
{
    if (count < PagedAppFeed::kFullPageCount)
        feed().parkFooter();
}

void DataTableView::FinishedLoadedData(std::int32_t loaded)
{
    if (const auto delegate = touchdelegate())
        delegate->LoadDataEnd(self<DataTableView>(), loaded);
}

void DataTableView::AddMask()
{
    feed().addMask();
}

void DataTableView::RemoveMask()
{
    feed().removeMask(false);
}

void DataTableView::LoadAllImageIcon()
{
    // Only visible rows load; rows scrolled in later are started by the scroll-end handlers.
    for (const auto& cell : appTableView->visibleCells()) {
        if (const auto row = std::dynamic_pointer_cast<DataTableItem>(cell))
            row->RefreshImage();
    }
}

void DataTableView::DoesNotLoadData()
{
    if (!loadview)
        return;
    // The footer is marked unusable and removed; with loadview null, the feed skips each footer
    // step, since each one checks for a footer.
    loadview->isCanUse = false;
    loadview->removeFromSuperview();
    loadview = nullptr;
}

void DataTableView::DoesNotRefreshData()
{
    if (!refurbishView)
        return;
    refurbishView->isCanUse = false;
    refurbishView->removeFromSuperview();
    refurbishView = nullptr;
}

void DataTableView::ToBeRefreshData(const ns::Ref<RefurbishView>&)
{
    // The mask and status panel go up as the header is about to refresh, before the request
    // starts.
    AddMask();
}

void DataTableView::BeginRefreshData(const ns::Ref<RefurbishView>& view)
{
    if (!RefreshData())
        FinishedRefreshData(view);
}

void DataTableView::FinishedRefreshData(const ns::Ref<RefurbishView>&)
{
    feed().closeHeader();
}

void DataTableView::BeginLoadingData(const ns::Ref<LoadView>& view)
{
    if (!LoadData(static_cast<std::int64_t>(datasource.size())))
        FinishedLoadingData(view);
}

void DataTableView::FinishedLoadingData(const ns::Ref<LoadView>&)
{
    feed().closeFooter();
}

std::int64_t DataTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return static_cast<std::int64_t>(datasource.size());
}

ns::Ref<ui::TableViewCell> DataTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // A reused row is cleaned first so its old icon view leaves before LoadByObject adds a new
    // one; a new row is built only when none is free.
    auto row = std::dynamic_pointer_cast<DataTableItem>(tableView->dequeueReusableCellWithIdentifier(DataTableItem::kReuseIdentifier));
    if (row) {
        row->cleanCellData();
    } else {
        row = ns::alloc<DataTableItem>();
        row->initWithStyle(ui::TableViewCellStyle::Default, DataTableItem::kReuseIdentifier);
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
    // An index past the rows gives a null record, and such a row only takes the theme.
    const auto record = index < datasource.size() ? datasource[index].asObject<AppObject>() : nullptr;
    if (record)
        record->Rank = static_cast<std::int32_t>(indexPath.row);
    row->LoadByObject(record);
    row->setTouchdelegate(touchdelegate());
    return row;
}

double DataTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return DataTableItem::kRowHeight;
}

double DataTableView::heightForHeaderInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return 0;
}

void DataTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath& indexPath)
{
    ns::checkMainThread();
    // A tap past the rows or on a null record is ignored; otherwise the delegate gets the record
    // with its zero-based row as Rank.
    const auto index = static_cast<std::size_t>(indexPath.row);
    const auto record = index < datasource.size() ? datasource[index].asObject<AppObject>() : nullptr;
    if (!record)
        return;
    record->Rank = static_cast<std::int32_t>(indexPath.row);
    if (const auto delegate = touchdelegate())
        delegate->ItemBeTouchAndShowDetail(self<DataTableView>(), record);
}

void DataTableView::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    feed().didScroll(scrollView);
}

void DataTableView::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    feed().didEndDragging(scrollView);
    // When dragging ends without deceleration the list has stopped, so icons load now; otherwise
    // scrollViewDidEndDecelerating does it.
    if (!decelerate)
        LoadAllImageIcon();
}

void DataTableView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    feed().didEndDecelerating(scrollView);
    LoadAllImageIcon();
}
