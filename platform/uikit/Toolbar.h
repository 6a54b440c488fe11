#pragma once
// A bar of items at the bottom of a navigation controller or anywhere in a view: the items left to right
// (flexible spaces share the room left over; fixed spaces take their width; custom views are laid out as
// subviews so that taps reach them), a bar style, tint colours and a background image per bar metrics,
// which its appearance proxies set. Main thread only.

#include "uikit/BarMetrics.h"
#include "uikit/View.h"

#include <map>
#include <optional>
#include <vector>

namespace ui {

class BarButtonItem;
class Image;

class Toolbar : public View {
public:
    static constexpr double kHeight = 44;

    BarStyle barStyle = BarStyle::Default;
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    bool translucent = false;

    const std::vector<ns::Ref<BarButtonItem>>& items() const { return m_items; }
    void setItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);

    ns::Ref<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics);

    // The frame each item takes in the bar, in item order (what taps and the console use).
    std::vector<Rect> itemFrames() const;
    // Sets what this bar's appearance proxies say for its present place.
    void applyAppearance();

    void layoutSubviews() override;
    void drawRect(const Rect& rect) override;
    void didMoveToWindow() override;
    Size sizeThatFits(Size size) const override { return { size.width, kHeight }; }

private:
    std::vector<ns::Ref<BarButtonItem>> m_items;
    std::vector<ns::Ref<View>> m_shownViews;
    std::map<BarMetrics, ns::Ref<Image>> m_backgroundImages;
};

} // namespace ui
