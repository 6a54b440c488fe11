/*
 * Adds pull-to-refresh to the variable-height delegate. A header above the table's content shows
 * pull, release and loading states as the user drags, and a release far enough down reloads the
 * model from the network. It listens to the model the controller had at init: on start it holds
 * the header open with a top inset, and on finish, failure or cancel it puts it back.
 */
#include "framework/TableViewDragRefreshDelegate.h"

#include "framework/Model.h"
#include "framework/StyleSheet.h"
#include "framework/TableHeaderDragRefreshView.h"
#include "framework/TableViewController.h"
#include "framework/URLRequestModel.h"
#include "uikit/TableView.h"

namespace fw {

TableViewDragRefreshDelegate::~TableViewDragRefreshDelegate()
{
    if (m_headerView)
        m_headerView->removeFromSuperview();
}

ns::Ref<TableViewDelegate> TableViewDragRefreshDelegate::initWithController(const ns::Ref<TableViewController>& controller)
{
    // A controller with no model yet leaves the header inert, since the scroll calls return early.
    if (!TableViewVarHeightDelegate::initWithController(controller) || !controller)
        return nullptr;
    auto table = controller->tableView();
    m_tableView = table;
    m_model = controller->model();
    if (m_model)
        m_model->addDelegate(self<TableViewDragRefreshDelegate>());

    auto bounds = table->bounds();
    m_headerView = ns::alloc<TableHeaderDragRefreshView>();
    // The header is as large as the table's bounds and sits just above the content: for bounds 320
    // by 480 the frame is (0, -480, 320, 480), so it shows only when the table is pulled below its
    // top.
    m_headerView->initWithFrame(ui::Rect(0, -bounds.height(), bounds.width(), bounds.height()));
    m_headerView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    if (auto styleSheet = StyleSheet::globalStyleSheet())
        m_headerView->setBackgroundColor(styleSheet->tableRefreshHeaderBackgroundColor());
    m_headerView->setStatus(TableHeaderDragRefreshView::Status::PullToReload);
    if (auto requestModel = std::dynamic_pointer_cast<URLRequestModel>(m_model); requestModel && requestModel->loadedTime())
        m_headerView->setUpdateDate(requestModel->loadedTime());
    table->addSubview(m_headerView);
    return self<TableViewDelegate>();
}

void TableViewDragRefreshDelegate::scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    TableViewVarHeightDelegate::scrollViewDidScroll(scrollView);
    if (!scrollView || !m_model)
        return;
    double y = scrollView->contentOffset().y;
    bool loading = m_model->isLoading();
    // The status changes only while the finger drags and no load runs; during a load it stays
    // Loading.
    if (scrollView->isDragging() && !loading) {
        if (y > -kRefreshDeltaY && y < 0)
            m_headerView->setStatus(TableHeaderDragRefreshView::Status::PullToReload);
        else if (y < -kRefreshDeltaY)
            m_headerView->setStatus(TableHeaderDragRefreshView::Status::ReleaseToReload);
    }
    // During a load the top inset keeps the header in sight while pulled down, and is removed once
    // the content is scrolled to or past its top.
    if (loading)
        scrollView->setContentInset(y >= 0 ? ui::EdgeInsets() : ui::EdgeInsets { kHeaderVisibleHeight, 0, 0, 0 });
}

void TableViewDragRefreshDelegate::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    TableViewVarHeightDelegate::scrollViewDidEndDragging(scrollView, decelerate);
    if (!scrollView || !m_model)
        return;
    if (scrollView->contentOffset().y <= -kRefreshDeltaY && !m_model->isLoading())
        m_model->load(kURLRequestCachePolicyNetwork, false);
}

void TableViewDragRefreshDelegate::modelDidStartLoad(const ns::Ref<Model>&)
{
    m_headerView->setStatus(TableHeaderDragRefreshView::Status::Loading);
    // The inset is added only if the table is pulled down at that moment, so a load started with
    // the list scrolled normally does not shift it.
    if (auto table = m_tableView.lock(); table && table->contentOffset().y < 0)
        table->setContentInset(ui::EdgeInsets { kHeaderVisibleHeight, 0, 0, 0 });
}

void TableViewDragRefreshDelegate::modelDidFinishLoad(const ns::Ref<Model>& model)
{
    returnHeader();
    if (auto requestModel = std::dynamic_pointer_cast<URLRequestModel>(model); requestModel && requestModel->loadedTime())
        m_headerView->setUpdateDate(requestModel->loadedTime());
    else
        m_headerView->setCurrentDate();
}

void TableViewDragRefreshDelegate::didFailLoadWithError(const ns::Ref<Model>&, const std::string&)
{
    returnHeader();
}

void TableViewDragRefreshDelegate::modelDidCancelLoad(const ns::Ref<Model>&)
{
    returnHeader();
}

// Shared by finish, failure and cancel: the header returns to its resting state and the inset is
// removed.
void TableViewDragRefreshDelegate::returnHeader()
{
    m_headerView->setStatus(TableHeaderDragRefreshView::Status::PullToReload);
    if (auto table = m_tableView.lock())
        table->setContentInset(ui::EdgeInsets());
}

} // namespace fw
