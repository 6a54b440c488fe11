/*
 * Lays out a toolbar's items in one row. itemFrames measures every item and shares the leftover
 * width among flexible spaces; layoutSubviews places the custom views in those frames, and
 * describe reports the non-space items at the same frames. setItems lays the bar out again at once
 * and ignores the animation flag.
 */
#include "uikit/Toolbar.h"

#include "uikit/BarButtonItem.h"
#include "uikit/ViewDescription.h"

namespace ui {

namespace {

bool isSystem(const BarButtonItem& item, BarButtonSystemItem which)
{
    return item.isSystemItem() && item.systemItem() == which;
}

} // namespace

void Toolbar::setItems(std::vector<ns::Ref<BarButtonItem>> items, bool)
{
    m_items = std::move(items);
    layoutSubviews();
}

std::vector<Rect> Toolbar::itemFrames() const
{
    // Items and fixed spaces take their widths (items with a spacing after them); flexible spaces share
    // what is left.
    std::vector<double> widths;
    double used = 0;
    int flexible = 0;
    for (const auto& item : m_items) {
        double w = 0;
        if (isSystem(*item, BarButtonSystemItem::FlexibleSpace))
            ++flexible;
        else if (isSystem(*item, BarButtonSystemItem::FixedSpace))
            w = item->width;
        else
            w = itemWidth(*item) + kItemSpacing;
        widths.push_back(w);
        used += w;
    }
    double room = bounds().width() - 2 * kEdgeMargin - used;
    // The leftover width is split equally, so with 100 points left and two flexible spaces each is
    // 50 wide; with no room left they shrink to zero.
    double share = flexible > 0 && room > 0 ? room / flexible : 0;
    std::vector<Rect> frames;
    double x = kEdgeMargin;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = *m_items[i];
        bool flexibleSpace = isSystem(item, BarButtonSystemItem::FlexibleSpace);
        bool space = flexibleSpace || isSystem(item, BarButtonSystemItem::FixedSpace);
        double advance = flexibleSpace ? share : widths[i];
        // Plain items advance by their width plus kItemSpacing, but their frame leaves the spacing
        // out.
        double w = space ? advance : advance - kItemSpacing;
        // A custom view keeps its own height, centred vertically; every other item takes the bar's
        // full height.
        double h = item.customView ? item.customView->frame().height() : bounds().height();
        frames.emplace_back(x, (bounds().height() - h) / 2, w, h);
        x += advance;
    }
    return frames;
}

void Toolbar::layoutSubviews()
{
    auto frames = itemFrames();
    std::vector<ns::Ref<View>> shown;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (auto view = m_items[i]->customView) {
            view->setFrame(frames[i]);
            shown.push_back(view);
        }
    // Receives only the custom views, in item order.
    showItemViews(std::move(shown));
}

ViewDescription Toolbar::describe() const
{
    ViewDescription description = BarView::describe();
    description.role = ViewRole::Toolbar;
    const auto frames = itemFrames();
    for (std::size_t i = 0; i < m_items.size() && i < frames.size(); ++i) {
        if (isSpaceItem(*m_items[i]))
            continue;
        ViewElement element = itemElement(m_items[i], frames[i]);
        element.placement = ViewElement::Placement::Fixed;
        description.elements.push_back(std::move(element));
        addItemDrawing(description, *m_items[i], frames[i]);
    }
    return description;
}

} // namespace ui
