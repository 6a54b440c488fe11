#pragma once
// The bar at the top of a navigation stack: a stack of navigation items, the top one shown (its title or
// title view in the middle, its left items from the left edge, its right items from the right edge; the
// back item's title on a back button when the top item has no left item). A title view that the middle
// would put over an item stands beside the items instead, when it fits between them. The custom views of
// the shown items and the title view are laid out as subviews, so that taps reach them; other items are drawn by
// the bar (the console reads them from the top item). A fixed space advances by its width, a negative one
// pulls the next item towards the edge, but never past it: an item stays whole on the bar, as on the phone.
//
// The look is the bar's (BarView). Main thread only.

#include "uikit/BarView.h"

#include <vector>

namespace ui {

class BarButtonItem;
class NavigationItem;
class NavigationBar;

class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    virtual bool shouldPopItem(const ns::Ref<NavigationBar>& bar, const ns::Ref<NavigationItem>& item) { return true; }
    virtual void didPopItem(const ns::Ref<NavigationBar>& bar, const ns::Ref<NavigationItem>& item) {}
};

class NavigationBar : public BarView {
public:
    // The item stack, bottom first.
    const std::vector<ns::Ref<NavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<ns::Ref<NavigationItem>> items, bool animated);
    void pushNavigationItem(const ns::Ref<NavigationItem>& item, bool animated);
    // Pops the top item (asking the delegate); answers it, or null when the stack is empty or the delegate
    // refused.
    ns::Ref<NavigationItem> popNavigationItemAnimated(bool animated);
    ns::Ref<NavigationItem> topItem() const { return m_items.empty() ? nullptr : m_items.back(); }
    ns::Ref<NavigationItem> backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2]; }

    // Not retained.
    void setDelegate(const ns::Ref<NavigationBarDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<NavigationBarDelegate> delegate() const { return m_delegate.lock(); }

    // Lays the top item's views out again; call after changing the top item's bar items or title view.
    void itemsChanged();

    void layoutSubviews() override;
    // Reads as the top item's line: the back button (when the top item has no left item), the left items,
    // the title (or the title view's texts), the right items, in their order; the prompt above it. A tap
    // on the back button pops the top item. Paints the items where they stand.
    ViewDescription describe() const override;

protected:
    std::type_index barClass() const override { return typeid(NavigationBar); }

private:
    // A bar item of the top item and where it stands across the bar.
    struct PlacedItem {
        ns::Ref<BarButtonItem> item;
        double x = 0;
        double width = 0;
    };
    // The top item's left (or right) items other than spaces, each where it stands, from `startingAt`
    // inwards (see the class comment).
    std::vector<PlacedItem> placeItems(bool rightSide, double startingAt) const;
    // Lays out the custom and title views of the top item.
    void showTopItem();

    std::vector<ns::Ref<NavigationItem>> m_items;
    ns::Weak<NavigationBarDelegate> m_delegate;
};

} // namespace ui
