#pragma once
// What a navigation bar shows for one controller: the title or a title view, and the bar items on each
// side (the first left item stands at the left edge, the first right item at the right edge). Main thread
// only.

#include "foundation/Object.h"

#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class View;

class NavigationItem : public ns::Object {
public:
    std::string title;
    std::string prompt;
    ns::Ref<View> titleView;
    ns::Ref<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;

    const std::vector<ns::Ref<BarButtonItem>>& leftBarButtonItems() const { return m_left; }
    const std::vector<ns::Ref<BarButtonItem>>& rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items) { m_left = std::move(items); }
    void setRightBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items) { m_right = std::move(items); }
    // The first item of a side, and setting a side to that one item (none clears it).
    ns::Ref<BarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    ns::Ref<BarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setLeftBarButtonItem(const ns::Ref<BarButtonItem>& item);
    void setRightBarButtonItem(const ns::Ref<BarButtonItem>& item);

private:
    std::vector<ns::Ref<BarButtonItem>> m_left;
    std::vector<ns::Ref<BarButtonItem>> m_right;
};

} // namespace ui
