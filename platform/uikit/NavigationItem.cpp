/*
 * Holds the title view and the bar items of each side for one controller. Each setter stores its
 * value and then calls changed, which asks the bar to lay out again only when this item is that
 * bar's top item.
 */
#include "uikit/NavigationItem.h"

#include "uikit/BarButtonItem.h"
#include "uikit/NavigationBar.h"

namespace ui {

void NavigationItem::setLeftBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items)
{
    m_left = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items)
{
    m_right = std::move(items);
    changed();
}

void NavigationItem::setTitleView(const ns::Ref<View>& view)
{
    m_titleView = view;
    changed();
}

void NavigationItem::setLeftBarButtonItem(const ns::Ref<BarButtonItem>& item)
{
    // A null item clears the side rather than storing a one-entry list that holds null.
    setLeftBarButtonItems(item ? std::vector<ns::Ref<BarButtonItem>> { item } : std::vector<ns::Ref<BarButtonItem>> {});
}

void NavigationItem::setRightBarButtonItem(const ns::Ref<BarButtonItem>& item)
{
    setRightBarButtonItems(item ? std::vector<ns::Ref<BarButtonItem>> { item } : std::vector<ns::Ref<BarButtonItem>> {});
}

void NavigationItem::changed()
{
    // m_bar is weak, so an item whose bar is gone, or that is no longer on top, changes nothing
    // outside itself.
    if (auto bar = m_bar.lock(); bar && bar->topItem().get() == this)
        bar->itemsChanged();
}

} // namespace ui
