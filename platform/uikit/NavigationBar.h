#pragma once
// The bar at the top of a navigation stack: a stack of navigation items, the top one shown (its title or
// title view in the middle, its left items from the left edge, its right items from the right edge; the
// back item's title on a back button when the top item has no left item). The custom views of the shown
// items and the title view are laid out as subviews, so that taps reach them; other items are drawn by
// the bar (the console reads them from the top item). A fixed space advances by its width, a negative one
// pulls the next item towards the edge.
//
// Look: bar style, tint colours, translucency and a background image per bar metrics, which the bar's
// appearance proxies set when the bar comes into a window or its container. Main thread only.

#include "uikit/BarMetrics.h"
#include "uikit/View.h"

#include <map>
#include <optional>
#include <vector>

namespace ui {

class Image;
class NavigationItem;
class NavigationBar;

class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    virtual bool shouldPopItem(const ns::Ref<NavigationBar>& bar, const ns::Ref<NavigationItem>& item) { return true; }
    virtual void didPopItem(const ns::Ref<NavigationBar>& bar, const ns::Ref<NavigationItem>& item) {}
};

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    // Distance of the first item from the bar's edge, and between items.
    static constexpr double kEdgeMargin = 5;
    static constexpr double kItemSpacing = 8;

    BarStyle barStyle = BarStyle::Default;
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    bool translucent = false;

    ns::Ref<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics);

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
    // Sets what this bar's appearance proxies say for its present place.
    void applyAppearance();

    void layoutSubviews() override;
    void drawRect(const Rect& rect) override;
    void didMoveToWindow() override;
    Size sizeThatFits(Size size) const override { return { size.width, kHeight }; }

private:
    void showTopItem();

    std::vector<ns::Ref<NavigationItem>> m_items;
    std::vector<ns::Ref<View>> m_shownViews; // the custom and title views laid out for the top item
    std::map<BarMetrics, ns::Ref<Image>> m_backgroundImages;
    ns::Weak<NavigationBarDelegate> m_delegate;
};

} // namespace ui
