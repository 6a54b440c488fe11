#include "uikit/NavigationBar.h"

#include "uikit/BarButtonItem.h"
#include "uikit/NavigationItem.h"

#include <algorithm>

namespace ui {

namespace {

bool isSpace(const BarButtonItem& item)
{
    return item.isSystemItem()
        && (item.systemItem() == BarButtonSystemItem::FixedSpace || item.systemItem() == BarButtonSystemItem::FlexibleSpace);
}

} // namespace

void NavigationBar::setItems(std::vector<ns::Ref<NavigationItem>> items, bool)
{
    for (const auto& item : m_items)
        if (item->m_bar.lock().get() == this)
            item->m_bar.reset();
    m_items = std::move(items);
    for (const auto& item : m_items)
        item->m_bar = self<NavigationBar>();
    showTopItem();
}

void NavigationBar::pushNavigationItem(const ns::Ref<NavigationItem>& item, bool)
{
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    item->m_bar = self<NavigationBar>();
    m_items.push_back(item);
    showTopItem();
}

ns::Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool)
{
    auto top = topItem();
    if (!top)
        return nullptr;
    auto me = self<NavigationBar>();
    if (auto observer = delegate(); observer && !observer->shouldPopItem(me, top))
        return nullptr;
    m_items.pop_back();
    if (top->m_bar.lock().get() == this)
        top->m_bar.reset();
    showTopItem();
    if (auto observer = delegate())
        observer->didPopItem(me, top);
    return top;
}

void NavigationBar::itemsChanged()
{
    showTopItem();
}

void NavigationBar::showTopItem()
{
    // The views the top item places.
    std::vector<ns::Ref<View>> placed;
    if (auto top = topItem()) {
        double width = bounds().width();
        auto place = [&](const ns::Ref<View>& view, double x) {
            Rect f = view->frame();
            view->setFrame(Rect(x, (kHeight - f.height()) / 2, f.width(), f.height()));
            placed.push_back(view);
        };
        double left = kEdgeMargin;
        for (const auto& item : top->leftBarButtonItems()) {
            if (!item)
                continue;
            if (item->customView)
                place(item->customView, left);
            left += itemWidth(*item) + (isSpace(*item) ? 0 : kItemSpacing);
        }
        double right = width - kEdgeMargin;
        for (const auto& item : top->rightBarButtonItems()) {
            if (!item)
                continue;
            double w = itemWidth(*item);
            if (item->customView)
                place(item->customView, right - w);
            right -= w + (isSpace(*item) ? 0 : kItemSpacing);
        }
        if (auto title = top->titleView)
            place(title, (width - title->frame().width()) / 2);
    }
    showItemViews(std::move(placed));
}

void NavigationBar::layoutSubviews()
{
    showTopItem();
}

} // namespace ui
