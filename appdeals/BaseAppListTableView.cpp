/*
 * Shows the owner's records in a plain themed table, three tiles to a row, through the
 * AppListTableItem helpers. RefreshByArray scrolls to the top, ranks and stores the records,
 * reloads, loads the icons of the visible rows and tells the owner. The size-change notice feeds
 * the same records back through RefreshByArray, and icons also load whenever scrolling stops.
 */
#include "appdeals/BaseAppListTableView.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppListTableItem.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/ThreadCheck.h"
#include "services/AppObject.h"
#include "uikit/Color.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

BaseAppListTableView::~BaseAppListTableView()
{
    // Observation stops here because initWithFrame registered this object for the size notice.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
}

ns::Ref<ui::View> BaseAppListTableView::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    clipsToBounds = true;
    appTableView = ns::alloc<UITableViewTheme>();
    appTableView->initWithFrame(ui::Rect(0, 0, frame.size.width, frame.size.height), ui::TableViewStyle::Plain);
    appTableView->scrollsToTop = false;
    appTableView->showsVerticalScrollIndicator = true;
    appTableView->showsHorizontalScrollIndicator = false;
    appTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    appTableView->setBackgroundColor(ui::Color::clearColor());
    const auto me = self<BaseAppListTableView>();
    // The view is both delegate and data source of its own table, so the scroll handlers below get
    // its scroll events.
    appTableView->setDelegate(me);
    appTableView->setDataSource(me);
    addSubview(appTableView);
    ns::observeNotification(me, AppListTableItem::kChangeAppSizeNotification, &BaseAppListTableView::onAppSizeChange);
    return self<ui::View>();
}

void BaseAppListTableView::RefreshByArray(const std::vector<ns::Ref<AppObject>>& records)
{
    ns::checkMainThread();
    appTableView->setContentOffset(ui::Point(0, 0));
    // Ranks follow the given order from 1, so the third record gets 3; the ranks are written into
    // the caller's record objects.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i]->Rank = static_cast<std::int32_t>(i + 1);
    datasource = records;
    // The row height is read again on every refill because the size mode can change between
    // refills.
    rowheight = static_cast<std::int32_t>(AppListTableItem::rowHeightForCurrentSizeMode());
    appTableView->reloadData();
    // Icons load after reloadData, so that the visible rows exist when they load.
    LoadAllImageIcon();
    FinishedAddData();
}

void BaseAppListTableView::ClearList()
{
    // Only scrolls to the top; the records stay.
    appTableView->setContentOffset(ui::Point(0, 0));
}

void BaseAppListTableView::LoadAllImageIcon()
{
    AppListTableItem::refreshVisibleRowImages(appTableView);
}

void BaseAppListTableView::FinishedAddData()
{
    if (auto owner = touchdelegate())
        owner->AddDataEnd(self<ns::Object>());
}

void BaseAppListTableView::onAppSizeChange()
{
    // Passing the current records through RefreshByArray re-ranks them and picks up the row height
    // of the new size mode.
    const std::vector<ns::Ref<AppObject>> records = datasource;
    RefreshByArray(records);
}

std::int64_t BaseAppListTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t)
{
    // The row count comes from the record count; for example, seven records at three to a row give
    // 3 rows.
    return AppListTableItem::rowCountForRecords(datasource.size());
}

ns::Ref<ui::TableViewCell> BaseAppListTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView,
                                                                       const ui::IndexPath& indexPath)
{
    return AppListTableItem::gridRow(tableView, datasource, indexPath.row, touchdelegate());
}

double BaseAppListTableView::heightForRowAtIndexPath(const ns::Ref<ui::TableView>&, const ui::IndexPath&)
{
    return rowheight;
}

void BaseAppListTableView::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>&, bool decelerate)
{
    // While the table still decelerates, loading waits for scrollViewDidEndDecelerating.
    if (!decelerate)
        LoadAllImageIcon();
}

void BaseAppListTableView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>&)
{
    LoadAllImageIcon();
}
