/*
 * Builds and drives the parts of a paged list: a plain themed table, a pull-up footer LoadView, a
 * pull-down header RefurbishView, a LoadStatusView panel and a clear mask. layOut has to run
 * first, because it creates every part the other calls use. The remaining calls show or hide the
 * panel and mask, build page requests, switch or park the footer, close a finished pull view, and
 * pass scroll events to both pull views.
 */
#include "appdeals/PagedAppFeed.h"

#include "core/UIThemeViews.h"
#include "foundation/Format.h"
#include "services/TopListRequest.h"
#include "uikit/Animation.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/TableView.h"
#include "widgets/LoadStatusView.h"
#include "widgets/LoadView.h"
#include "widgets/RefurbishView.h"

void PagedAppFeed::layOut(const ui::Rect& frame, const ns::Ref<ui::TableViewDataSource>& dataSource,
    const ns::Ref<ui::TableViewDelegate>& delegate, const ns::Ref<LoadViewProtocol>& pullDelegate)
{
    const double width = frame.size.width;
    const double height = frame.size.height;
    ui::View& list = m_parts.list;

    auto& table = m_parts.table = ns::alloc<UITableViewTheme>();
    table->initWithFrame(ui::Rect(0, 0, width, height), ui::TableViewStyle::Plain);
    table->scrollsToTop = false;
    table->showsVerticalScrollIndicator = true;
    table->showsHorizontalScrollIndicator = false;
    table->setDelegate(delegate);
    table->setDataSource(dataSource);
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(ui::Color::clearColor());
    list.addSubview(table);

    auto& footer = m_parts.footer = ns::alloc<LoadView>();
    footer->initWithFrame(ui::Rect(0, LoadView::kParkedCenterY, width, 80));
    footer->setDelegate(pullDelegate);
    table->addSubview(footer);

    auto& header = m_parts.header = ns::alloc<RefurbishView>();
    // The header sits just above the table's content and is 84 points tall, so it shows only while
    // the table is pulled down past its top.
    header->initWithFrame(ui::Rect(0, -84, width, 84));
    header->setDelegate(pullDelegate);
    table->addSubview(header);

    auto& panel = m_parts.panel = ns::alloc<LoadStatusView>();
    panel->initWithFrame(ui::Rect(0, 0, 180, 100));
    // The panel is centred on the list, raised by kStatusAboveCentre, and hidden by zero alpha
    // until addMask.
    panel->setCenter(ui::Point(list.center().x, list.center().y - kStatusAboveCentre));
    panel->setAlpha(0);
    list.addSubview(panel);

    // The mask is made here but only enters the list in addMask.
    auto& mask = m_parts.mask = ns::alloc<ui::View>();
    mask->initWithFrame(ui::Rect(0, 0, width, height));
    mask->setBackgroundColor(ui::Color::clearColor());
}

ns::Ref<TopListRequest> PagedAppFeed::pageRequest(const std::string& address, bool paging, std::int32_t page)
{
    auto request = ns::alloc<TopListRequest>();
    request->init();
    // With paging, the page is joined to the address with a dash: address x and page 2 give x-2.
    // Without paging, the address is used as is.
    request->setGetRequest(paging ? ns::format("%@-%d", address, page) : address);
    return request;
}

void PagedAppFeed::addMask()
{
    m_parts.panel->beginLoading();
    m_parts.panel->setAlpha(1);
    // The mask is added only once, and the panel is then brought above it so it stays visible over
    // the cover.
    if (!m_parts.mask->superview())
        m_parts.list.addSubview(m_parts.mask);
    m_parts.list.bringSubviewToFront(m_parts.panel);
}

void PagedAppFeed::removeMask(bool animated)
{
    if (m_parts.mask->superview())
        m_parts.mask->removeFromSuperview();
    const ns::Ref<LoadStatusView> panel = m_parts.panel;
    // A hidden panel needs no fade; an animated call fades it out over 2 seconds from its current
    // alpha.
    if (panel->alpha() == 0)
        return;
    if (!animated)
        panel->setAlpha(0);
    else
        ui::Animation::animateWithDuration(2.0, 0, ui::AnimationOption::BeginFromCurrentState,
            [panel] { panel->setAlpha(0); });
}

void PagedAppFeed::parkFooter()
{
    if (const auto& footer = m_parts.footer) {
        // Parking switches the footer off as well as moving it, so it stays off until enablePaging
        // turns it back on.
        footer->isCanUse = false;
        footer->setCenter(ui::Point(footer->center().x, LoadView::kParkedCenterY));
    }
}

void PagedAppFeed::enablePaging(bool paging)
{
    if (m_parts.footer)
        m_parts.footer->isCanUse = paging;
}

void PagedAppFeed::closeHeader()
{
    if (m_parts.header)
        m_parts.header->RefreshScrollViewDataSourceDidFinishedLoading(m_parts.table);
}

void PagedAppFeed::closeFooter()
{
    if (m_parts.footer)
        m_parts.footer->RefreshScrollViewDataSourceDidFinishedLoading(m_parts.table);
}

void PagedAppFeed::didScroll(const ns::Ref<ui::ScrollView>& scrollView)
{
    // Each pull view gets every scroll event, and one that has been removed is skipped.
    if (m_parts.footer)
        m_parts.footer->RefreshScrollViewDidScroll(scrollView);
    if (m_parts.header)
        m_parts.header->RefreshScrollViewDidScroll(scrollView);
}

void PagedAppFeed::didEndDragging(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (m_parts.footer)
        m_parts.footer->RefreshScrollViewDidEndDragging(scrollView);
    if (m_parts.header)
        m_parts.header->RefreshScrollViewDidEndDragging(scrollView);
}

void PagedAppFeed::didEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    if (m_parts.footer)
        m_parts.footer->RefreshScrollViewDidEndDecelerating(scrollView);
    if (m_parts.header)
        m_parts.header->RefreshScrollViewDidEndDecelerating(scrollView);
}
