#pragma once
// The shared part of the navigation bar and the toolbar: the look (bar style, tint colours, translucency
// and a background image per bar metrics, which the bar's appearance proxies set when it comes into a
// window or its container), the bar's background drawing, the width of its items, and the custom views of
// the items shown as subviews so that taps reach them. Main thread only.

#include "uikit/BarMetrics.h"
#include "uikit/View.h"

#include <map>
#include <optional>
#include <typeindex>
#include <vector>

namespace ui {

class BarButtonItem;
class Image;
struct ViewDescription;
struct ViewElement;

class BarView : public View {
public:
    static constexpr double kHeight = 44;
    // Distance of the first item from the bar's edge, and between items.
    static constexpr double kEdgeMargin = 5;
    static constexpr double kItemSpacing = 8;
    // The width a bar item without a custom view or a width of its own takes.
    static constexpr double kPlainItemWidth = 50;

    BarStyle barStyle = BarStyle::Default;
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    bool translucent = false;

    ns::Ref<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics);

    // Sets what this bar's appearance proxies say for its present place.
    void applyAppearance();

    void drawRect(const Rect& rect) override;
    void didMoveToWindow() override;
    Size sizeThatFits(Size size) const override { return { size.width, kHeight }; }
    // The bar's background as its last display drew it (a light grey when it drew nothing).
    ViewDescription describe() const override;

protected:
    // The bar class whose replacement drawing draws this bar's background.
    virtual std::type_index barClass() const = 0;
    // How wide the item stands in the bar: a fixed space its width (which may be negative), another item
    // its custom view's width, its own, or the plain width.
    static double itemWidth(const BarButtonItem& item);
    // Whether the item is a fixed or flexible space (which shows nothing).
    static bool isSpaceItem(const BarButtonItem& item);
    // How an item reads: its custom view's texts when it has any, else its title, its image's name, the
    // system item's name or "item"; a tap sends its action while it is enabled. Read at the frame.
    static ViewElement itemElement(const ns::Ref<BarButtonItem>& item, const Rect& frame);
    // How an item without a custom view looks in the frame: its image, else its title (or the system
    // item's name) in the tint colour. A custom view paints itself.
    void addItemDrawing(ViewDescription& description, const BarButtonItem& item, const Rect& frame) const;
    // Makes the views (framed by the caller) the bar's shown item views: views shown before and not now
    // leave the bar, new ones are added; views already in the bar stay, so that they do not leave and
    // re-enter the window on every layout.
    void showItemViews(std::vector<ns::Ref<View>> views);

private:
    std::vector<ns::Ref<View>> m_shownViews;
    std::map<BarMetrics, ns::Ref<Image>> m_backgroundImages;
};

} // namespace ui
