#pragma once
// The bar of tab items at the bottom of a tab bar controller: its items in order and the selected one.
// A tap on an item goes through tapItemAtIndex, which selects it and tells the delegate (the tab bar
// controller, for its own bar). Main thread only.

#include "uikit/View.h"

#include <optional>
#include <vector>

namespace ui {

class Image;
class TabBar;
class TabBarItem;

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    virtual void didSelectItem(const ns::Ref<TabBar>& tabBar, const ns::Ref<TabBarItem>& item) {}
};

class TabBar : public View {
public:
    const std::vector<ns::Ref<TabBarItem>>& items() const { return m_items; }
    // Replaces the items; the selection is kept when the selected item is still among them.
    void setItems(std::vector<ns::Ref<TabBarItem>> items, bool animated = false);
    ns::Ref<TabBarItem> selectedItem() const { return m_selectedItem; }
    // Selects an item of the bar (null selects none); another item is ignored.
    void setSelectedItem(const ns::Ref<TabBarItem>& item);
    // What a tap on the item at the index does: selects it and tells the delegate; an index out of range
    // or a disabled item does nothing. Answers whether the item was tapped.
    bool tapItemAtIndex(std::size_t index);

    std::optional<Color> tintColor;
    std::optional<Color> selectedImageTintColor;
    ns::Ref<Image> backgroundImage;
    ns::Ref<Image> selectionIndicatorImage;

    // Not retained.
    void setDelegate(const ns::Ref<TabBarDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<TabBarDelegate> delegate() const { return m_delegate.lock(); }

    // Reads as its items side by side (the title, else the image's name, else "tab N"; the badge and " *"
    // on the selected one after it), a tap on an enabled one going through tapItemAtIndex; paints them.
    ViewDescription describe() const override;

private:
    std::vector<ns::Ref<TabBarItem>> m_items;
    ns::Ref<TabBarItem> m_selectedItem;
    ns::Weak<TabBarDelegate> m_delegate;
};

} // namespace ui
