/*
 * Ties a table's scrolling to its model's loading. A drag-refresh header above the content changes
 * status as the user pulls and reloads from the network on release. An infinite-scroll footer asks
 * the model for more once the scroll ratio passes a threshold. At init the delegate registers with
 * the controller's model, and it answers the model's start, finish, fail and cancel callbacks by
 * sliding the header in with a top inset and back out. The table is held weakly. The header exists
 * only when drag refresh is enabled, which is why every header step checks that flag first.
 */
#include "catalogue/TableViewNetworkEnabledDelegate.h"

#include "catalogue/TableFooterInfiniteScrollView.h"
#include "catalogue/TableNetworkEnabledTableViewController.h"
#include "foundation/NoticeName.h"
#include "framework/Model.h"
#include "framework/StyleSheet.h"
#include "framework/TableHeaderDragRefreshView.h"
#include "framework/TableViewController.h"
#include "framework/URLRequestModel.h"
#include "uikit/Animation.h"
#include "uikit/TableView.h"

#include <algorithm>
#include <cmath>

namespace {

// The durations, in seconds, of the animations that show and hide the header inset.
constexpr double kNetworkDelegateInsetInDuration = 0.2;
constexpr double kNetworkDelegateInsetOutDuration = 0.3;

// The load time of a model that keeps one.
std::optional<ns::Date> networkDelegateLoadedTime(const ns::Ref<fw::Model>& model)
{
    // Only URL request models keep a load time; any other model gives none.
    if (auto requestModel = std::dynamic_pointer_cast<fw::URLRequestModel>(model))
        return requestModel->loadedTime();
    return std::nullopt;
}

} // namespace

TableViewNetworkEnabledDelegate::~TableViewNetworkEnabledDelegate()
{
    // The table may already be gone. The footer is removed only while it is still the table's
    // footer, so a footer someone else set is left in place.
    auto table = m_tableView.lock();
    if (table && m_footerView && table->tableFooterView() == m_footerView)
        table->setTableFooterView(nullptr);
    // Being destroyed, this delegate has already left the model's weakly held delegates.
    if (m_headerView)
        m_headerView->removeFromSuperview();
}

ns::Ref<fw::TableViewDelegate> TableViewNetworkEnabledDelegate::initWithController(const ns::Ref<fw::TableViewController>& controller)
{
    // The plain init turns on both drag refresh and infinite scroll.
    return initWithController(controller, true, true);
}

ns::Ref<TableViewNetworkEnabledDelegate> TableViewNetworkEnabledDelegate::initWithController(
    const ns::Ref<fw::TableViewController>& controller, bool dragRefresh, bool infiniteScroll)
{
    // A null controller or a failed base init returns null before any state is set.
    if (!controller || !fw::TableViewVarHeightDelegate::initWithController(controller))
        return nullptr;
    m_dragRefreshEnabled = dragRefresh;
    m_infiniteScrollEnabled = infiniteScroll;
    // The model may be null. It is then never registered, and the scroll callbacks return early.
    m_model = controller->model();
    if (m_model)
        m_model->addDelegate(self<TableViewNetworkEnabledDelegate>());
    auto table = controller->tableView();
    m_tableView = table;
    const ui::Rect bounds = table->bounds();

    if (dragRefresh) {
        m_headerView = ns::alloc<fw::TableHeaderDragRefreshView>();
        // The header is one table height tall and sits just above the content, at y = -height, so
        // only pulling the table down brings it into view.
        m_headerView->initWithFrame(ui::Rect(0, -bounds.height(), bounds.width(), bounds.height()));
        m_headerView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        if (auto styleSheet = fw::StyleSheet::globalStyleSheet())
            m_headerView->setBackgroundColor(styleSheet->tableRefreshHeaderBackgroundColor());
        m_headerView->setStatus(fw::TableHeaderDragRefreshView::Status::PullToReload);
        if (auto loaded = networkDelegateLoadedTime(m_model))
            m_headerView->setUpdateDate(loaded);
        table->addSubview(m_headerView);
    }
    if (infiniteScroll) {
        m_footerView = ns::alloc<TableFooterInfiniteScrollView>();
        m_footerView->initWithFrame(ui::Rect(0, 0, bounds.width(), kFooterHeight));
        m_footerView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        table->setTableFooterView(m_footerView);
    }
    return self<TableViewNetworkEnabledDelegate>();
}

double TableViewNetworkEnabledDelegate::scrollRatio(double offsetY, double contentHeight, double viewHeight)
{
    // For example, offset 300, content 1000 and view 400 give 300 / 600 = 0.5. A content shorter
    // than the view gives a negative denominator, and the result is clamped into 0..1.
    const double ratio = offsetY / (contentHeight - viewHeight);
    // A content exactly as tall as the view has no range to scroll: at rest (0 / 0) it counts as the end.
    if (std::isnan(ratio))
        return 1;
    return std::clamp(ratio, 0.0, 1.0);
}

void TableViewNetworkEnabledDelegate::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    fw::TableViewVarHeightDelegate::scrollViewDidScroll(scrollView);
    if (!scrollView || !m_model)
        return;
    if (m_dragRefreshEnabled)
        trackPull(*scrollView);
    // No further page is asked for while a load is running.
    if (m_infiniteScrollEnabled && !m_model->isLoading())
        loadMoreIfWanted(*scrollView);
}

void TableViewNetworkEnabledDelegate::trackPull(ui::ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    const bool loading = m_model->isLoading();
    if (scrollView.isDragging() && !loading) {
        // An offset between kRefreshDeltaY and 0 shows "pull"; one past kRefreshDeltaY shows
        // "release". At exactly kRefreshDeltaY the status is left as it was, and it only changes
        // while dragging with no load running.
        if (y > kRefreshDeltaY && y < 0)
            m_headerView->setStatus(fw::TableHeaderDragRefreshView::Status::PullToReload);
        else if (y < kRefreshDeltaY)
            m_headerView->setStatus(fw::TableHeaderDragRefreshView::Status::ReleaseToReload);
    }
    // While loading, the top inset keeps the header in view as long as the content is pulled down.
    // Once the content scrolls past the top, the inset drops so no gap is left.
    if (loading)
        scrollView.setContentInset(y >= 0 ? ui::EdgeInsets() : ui::EdgeInsets { kHeaderVisibleHeight, 0, 0, 0 });
}

void TableViewNetworkEnabledDelegate::loadMoreIfWanted(ui::ScrollView& scrollView)
{
    const double ratio = scrollRatio(scrollView.contentOffset().y, scrollView.contentSize().height, scrollView.frame().height());
    // A model that has given its last page is not asked again: it would only repeat the last request.
    if (!m_model->finished() && shouldLoadAt(ratio)) {
        // Loading more uses the default cache policy, whereas the drag refresh below asks for the
        // network policy.
        m_model->load(fw::kURLRequestCachePolicyDefault, true);
        setFooterLoading(true);
    } else {
        setFooterLoading(false);
    }
}

bool TableViewNetworkEnabledDelegate::shouldLoadAt(double ratio) const
{
    // A TableNetworkEnabledTableViewController decides for itself. Any other controller loads only
    // when the ratio is strictly above kDefaultLoadRatio.
    auto asker = std::dynamic_pointer_cast<TableNetworkEnabledTableViewController>(controller());
    if (asker)
        return asker->shouldLoadAtScrollRatio(ratio);
    return ratio > kDefaultLoadRatio;
}

void TableViewNetworkEnabledDelegate::setFooterLoading(bool loading)
{
    auto table = m_tableView.lock();
    if (!table)
        return;
    // Only a footer of the infinite-scroll class is updated. If the table's footer has been
    // replaced with something else, nothing happens.
    auto footer = std::dynamic_pointer_cast<TableFooterInfiniteScrollView>(table->tableFooterView());
    if (!footer)
        return;
    // Idle at the end of the list, the footer says so rather than invite a pull that would load nothing.
    if (!loading && m_model && m_model->finished())
        footer->setEnded();
    else
        footer->setLoading(loading);
}

void TableViewNetworkEnabledDelegate::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    fw::TableViewVarHeightDelegate::scrollViewDidEndDragging(scrollView, decelerate);
    if (!scrollView || !m_model || !m_dragRefreshEnabled)
        return;
    // Releasing at or past the threshold with no load running posts the reload notice first and
    // then starts the load.
    if (scrollView->contentOffset().y <= kRefreshDeltaY && !m_model->isLoading()) {
        ns::postNotice(kDragRefreshTableReloadNotification);
        m_model->load(fw::kURLRequestCachePolicyNetwork, false);
    }
}

void TableViewNetworkEnabledDelegate::modelDidStartLoad(const ns::Ref<fw::Model>&)
{
    if (!m_dragRefreshEnabled)
        return;
    // The header exists here because drag refresh is enabled.
    m_headerView->setStatus(fw::TableHeaderDragRefreshView::Status::Loading);
    auto table = m_tableView.lock();
    if (!table)
        return;
    // The block holds the table strongly while the animation runs. The inset is added only if the
    // content is still pulled down.
    ui::Animation::animateWithDuration(kNetworkDelegateInsetInDuration, [table] {
        if (table->contentOffset().y < 0)
            table->setContentInset(ui::EdgeInsets { kHeaderVisibleHeight, 0, 0, 0 });
    });
}

void TableViewNetworkEnabledDelegate::modelDidFinishLoad(const ns::Ref<fw::Model>& model)
{
    if (m_dragRefreshEnabled) {
        // The header is returned before its date is updated. A model without a load time shows the
        // current date instead.
        returnHeader();
        if (auto loaded = networkDelegateLoadedTime(model))
            m_headerView->setUpdateDate(loaded);
        else
            m_headerView->setCurrentDate();
    }
    if (m_infiniteScrollEnabled)
        setFooterLoading(false);
}

void TableViewNetworkEnabledDelegate::didFailLoadWithError(const ns::Ref<fw::Model>&, const std::string&)
{
    // A failed or cancelled load returns the header to "pull" but leaves both the footer and the
    // date as they were.
    if (m_dragRefreshEnabled)
        returnHeader();
}

void TableViewNetworkEnabledDelegate::modelDidCancelLoad(const ns::Ref<fw::Model>&)
{
    if (m_dragRefreshEnabled)
        returnHeader();
}

void TableViewNetworkEnabledDelegate::returnHeader()
{
    // Resets the status and animates the top inset back to zero. The status is still set when the
    // table is already gone.
    m_headerView->setStatus(fw::TableHeaderDragRefreshView::Status::PullToReload);
    auto table = m_tableView.lock();
    if (!table)
        return;
    ui::Animation::animateWithDuration(kNetworkDelegateInsetOutDuration, [table] { table->setContentInset(ui::EdgeInsets()); });
}
