#include "appdeals/DataTableView.h"

#include "appdeals/DataTableItem.h"
#include "core/ConfigCfgManager.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "services/AppObject.h"
#include "services/TopListRequest.h"
#include "uikit/Color.h"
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
    const double width = frame.size.width;
    const double height = frame.size.height;
    const auto me = self<DataTableView>();

    appTableView = ns::alloc<UITableViewTheme>();
    appTableView->initWithFrame(ui::Rect(0, 0, width, height), ui::TableViewStyle::Plain);
    appTableView->scrollsToTop = false;
    appTableView->showsVerticalScrollIndicator = true;
    appTableView->showsHorizontalScrollIndicator = false;
    appTableView->setDelegate(me);
    appTableView->setDataSource(me);
    appTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    appTableView->setBackgroundColor(ui::Color::clearColor());
    addSubview(appTableView);

    loadview = ns::alloc<LoadView>();
    loadview->initWithFrame(ui::Rect(0, LoadView::kParkedCenterY, width, 80));
    loadview->setDelegate(me);
    appTableView->addSubview(loadview);

    refurbishView = ns::alloc<RefurbishView>();
    refurbishView->initWithFrame(ui::Rect(0, -84, width, 84));
    refurbishView->setDelegate(me);
    appTableView->addSubview(refurbishView);

    viewLoadStatus = ns::alloc<LoadStatusView>();
    viewLoadStatus->initWithFrame(ui::Rect(0, 0, 180, 100));
    viewLoadStatus->setCenter(ui::Point(center().x, center().y - kStatusAboveCentre));
    viewLoadStatus->setAlpha(0);
    addSubview(viewLoadStatus);

    maskview = ns::alloc<ui::View>();
    maskview->initWithFrame(ui::Rect(0, 0, width, height));
    maskview->setBackgroundColor(ui::Color::clearColor());
    return me;
}

void DataTableView::SetRequestAddress(const std::string& address, bool isPagination)
{
    urlAddress = address;
    paginationFlag = isPagination;
}

void DataTableView::RefreshView()
{
    if (requestTime && ns::Clock::now() > *requestTime + kStaleSeconds)
        isRefresh = true;
    if (!isRefresh)
        return;
    AddMask();
    CurrentPageNum = 0;
    if (loadview)
        loadview->isCanUse = paginationFlag;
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
    ++CurrentPageNum;
    beginAppsRequest();
    return true;
}

void DataTableView::SetRequestAddress()
{
    auto request = ns::alloc<TopListRequest>();
    request->init();
    request->setGetRequest(paginationFlag ? ns::format("%@-%d", urlAddress, CurrentPageNum) : urlAddress);
    setCurrentRequest(request);
}

void DataTableView::FinishRequestData(const ns::Value& records, std::int32_t loaded)
{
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
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    FinishedLoadedData(loaded);
}

void DataTableView::finishPullView()
{
    if (isRefresh)
        FinishedRefreshData(refurbishView);
    else
        FinishedLoadingData(loadview);
}

void DataTableView::RefreshByArray(const ns::Array& records)
{
    datasource = records;
    appTableView->reloadData();
    RemoveMask();
    FinishedRefreshData(refurbishView);
    parkFooterAfterShortPage(records.size());
    LoadAllImageIcon();
}

void DataTableView::AddByArray(const ns::Array& records)
{
    datasource.insert(datasource.end(), records.begin(), records.end());
    appTableView->reloadData();
    FinishedLoadingData(loadview);
    parkFooterAfterShortPage(records.size());
    LoadAllImageIcon();
}

void DataTableView::parkFooterAfterShortPage(std::size_t count)
{
    if (count >= kPageSize || !loadview)
        return;
    loadview->isCanUse = false;
    loadview->setCenter(ui::Point(loadview->center().x, LoadView::kParkedCenterY));
}

void DataTableView::FinishedLoadedData(std::int32_t loaded)
{
    if (const auto delegate = touchdelegate())
        delegate->LoadDataEnd(self<DataTableView>(), loaded);
}

void DataTableView::AddMask()
{
    viewLoadStatus->beginLoading();
    viewLoadStatus->setAlpha(1);
    if (!maskview->superview())
        addSubview(maskview);
    bringSubviewToFront(viewLoadStatus);
}

void DataTableView::RemoveMask()
{
    if (maskview->superview())
        maskview->removeFromSuperview();
    if (viewLoadStatus->alpha() != 0)
        viewLoadStatus->setAlpha(0);
}

void DataTableView::LoadAllImageIcon()
{
    for (const auto& cell : appTableView->visibleCells()) {
        if (const auto row = std::dynamic_pointer_cast<DataTableItem>(cell))
            row->RefreshImage();
    }
}

void DataTableView::DoesNotLoadData()
{
    if (!loadview)
        return;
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
    AddMask();
}

void DataTableView::BeginRefreshData(const ns::Ref<RefurbishView>& view)
{
    if (!RefreshData())
        FinishedRefreshData(view);
}

void DataTableView::FinishedRefreshData(const ns::Ref<RefurbishView>&)
{
    if (refurbishView)
        refurbishView->RefreshScrollViewDataSourceDidFinishedLoading(appTableView);
}

void DataTableView::BeginLoadingData(const ns::Ref<LoadView>& view)
{
    if (!LoadData(static_cast<std::int64_t>(datasource.size())))
        FinishedLoadingData(view);
}

void DataTableView::FinishedLoadingData(const ns::Ref<LoadView>&)
{
    if (loadview)
        loadview->RefreshScrollViewDataSourceDidFinishedLoading(appTableView);
}

std::int64_t DataTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    return static_cast<std::int64_t>(datasource.size());
}

ns::Ref<ui::TableViewCell> DataTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    auto row = std::dynamic_pointer_cast<DataTableItem>(tableView->dequeueReusableCellWithIdentifier(DataTableItem::kReuseIdentifier));
    if (row) {
        row->cleanCellData();
    } else {
        row = ns::alloc<DataTableItem>();
        row->initWithStyle(ui::TableViewCellStyle::Default, DataTableItem::kReuseIdentifier);
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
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
    if (loadview)
        loadview->RefreshScrollViewDidScroll(scrollView);
    if (refurbishView)
        refurbishView->RefreshScrollViewDidScroll(scrollView);
}

void DataTableView::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    if (loadview)
        loadview->RefreshScrollViewDidEndDragging(scrollView);
    if (refurbishView)
        refurbishView->RefreshScrollViewDidEndDragging(scrollView);
    if (!decelerate)
        LoadAllImageIcon();
}

void DataTableView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (loadview)
        loadview->RefreshScrollViewDidEndDecelerating(scrollView);
    if (refurbishView)
        refurbishView->RefreshScrollViewDidEndDecelerating(scrollView);
    LoadAllImageIcon();
}
