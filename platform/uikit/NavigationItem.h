#pragma once
// What a navigation bar shows for one controller: the title or a title view, and the bar items on each
// side (the first left item stands at the left edge, the first right item at the right edge). Changing
// the bar items or the title view of an item a bar shows lays the bar out again. Main thread only.

#include "foundation/Object.h"

#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class NavigationBar;
class View;

class NavigationItem : public ns::Object {
public:
    std::string title;
    std::string prompt;
    // The view shown in place of the title; setting it while a bar shows the item lays the bar out again.
    const ns::Ref<View>& titleView() const { return m_titleView; }
    void setTitleView(const ns::Ref<View>& view);
    ns::Ref<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;

    const std::vector<ns::Ref<BarButtonItem>>& leftBarButtonItems() const { return m_left; }
    const std::vector<ns::Ref<BarButtonItem>>& rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items);
    void setRightBarButtonItems(std::vector<ns::Ref<BarButtonItem>> items);
    // The first item of a side, and setting a side to that one item (none clears it).
    ns::Ref<BarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    ns::Ref<BarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setLeftBarButtonItem(const ns::Ref<BarButtonItem>& item);
    void setRightBarButtonItem(const ns::Ref<BarButtonItem>& item);

private:
    friend class NavigationBar;
    void changed();

    ns::Ref<View> m_titleView;
    std::vector<ns::Ref<BarButtonItem>> m_left;
    std::vector<ns::Ref<BarButtonItem>> m_right;
    ns::Weak<NavigationBar> m_bar; // the bar that shows this item on top, set by the bar
};

} // namespace ui
