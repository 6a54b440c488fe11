#include "uikit/TabBar.h"

#include "uikit/TabBarItem.h"

#include <algorithm>

namespace ui {

void TabBar::setItems(std::vector<ns::Ref<TabBarItem>> items, bool)
{
    m_items = std::move(items);
    if (m_selectedItem && std::find(m_items.begin(), m_items.end(), m_selectedItem) == m_items.end())
        m_selectedItem = nullptr;
    setNeedsDisplay();
}

void TabBar::setSelectedItem(const ns::Ref<TabBarItem>& item)
{
    if (item && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
        return;
    m_selectedItem = item;
    setNeedsDisplay();
}

bool TabBar::tapItemAtIndex(std::size_t index)
{
    if (index >= m_items.size() || !m_items[index]->enabled)
        return false;
    auto item = m_items[index];
    setSelectedItem(item);
    if (auto observer = delegate())
        observer->didSelectItem(self<TabBar>(), item);
    return true;
}

} // namespace ui
