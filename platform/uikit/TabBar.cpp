/*
 * Holds the ordered tab items and the selected one. The selection is kept valid against the items,
 * and taps are routed through tapItemAtIndex to the weakly held delegate. describe lays the items
 * out in equal-width parts and paints the icon, title, badge and selection of each.
 */
#include "uikit/TabBar.h"

#include "uikit/Image.h"
#include "uikit/TabBarItem.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

void TabBar::setItems(std::vector<ns::Ref<TabBarItem>> items, bool)
{
    m_items = std::move(items);
    // A selection that is not among the new items is cleared. The animated flag is ignored.
    if (m_selectedItem && std::find(m_items.begin(), m_items.end(), m_selectedItem) == m_items.end())
        m_selectedItem = nullptr;
    setNeedsDisplay();
}

void TabBar::setSelectedItem(const ns::Ref<TabBarItem>& item)
{
    // Null clears the selection, and an item not on the bar leaves it unchanged.
    if (item && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
        return;
    m_selectedItem = item;
    setNeedsDisplay();
}

bool TabBar::tapItemAtIndex(std::size_t index)
{
    if (index >= m_items.size() || !m_items[index]->enabled)
        return false;
    // Copies the reference so the item stays alive through selection and the delegate call.
    auto item = m_items[index];
    setSelectedItem(item);
    // The delegate is held weakly, so a delegate that is gone is simply not told.
    if (auto observer = delegate())
        observer->didSelectItem(self<TabBar>(), item);
    return true;
}

ViewDescription TabBar::describe() const
{
    constexpr double kTabIconSize = 30;
    constexpr double kTabTitleHeight = 14;
    ViewDescription description = View::describe();
    description.role = ViewRole::TabBar;
    description.readOwnElementsOnly();
    const Rect area = bounds();
    if (backgroundImage)
        description.drawings.push_back(PictureDrawing { area, backgroundImage });
    else if (!backgroundColor())
        description.drawings.push_back(ShapeDrawing { area, Color(0.1, 0.1, 0.1) });
    if (m_items.empty())
        return description;
    // Parts share the width equally. For example, 320 points with 4 items gives 80 each.
    const double width = area.width() / static_cast<double>(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        const Rect part(area.minX() + width * static_cast<double>(i), area.minY(), width, area.height());
        const bool selected = m_selectedItem == item;
        std::string text = !item->title.empty() ? item->title : imageNameOf(item->image);
        if (text.empty())
            text = "tab " + std::to_string(i + 1);
        std::string mark;
        if (item->badgeValue)
            mark += " (" + *item->badgeValue + ")";
        if (selected)
            mark += " *";
        ViewElement element { .kind = ViewElement::Kind::Tab, .frame = part, .text = text, .mark = mark };
        if (item->enabled) {
            // The closure captures the index and a weak bar reference, so a later tap acts on
            // whatever item sits at that index then.
            element.tap = [weak = weakView(*this), i] {
                if (auto strong = weak.lock())
                    strong->tapItemAtIndex(i);
            };
        }
        description.elements.push_back(std::move(element));

        if (selected) {
            if (selectionIndicatorImage)
                description.drawings.push_back(PictureDrawing { part.insetBy(2, 2), selectionIndicatorImage });
            else
                description.drawings.push_back(ShapeDrawing { part.insetBy(2, 2), Color(1, 1, 1, 0.15), 4 });
        }
        // A selected item uses selectedImageTintColor, else tintColor, else blue. Unselected items
        // are light grey, and the tint colours only the title.
        const Color tint = selected ? selectedImageTintColor.value_or(tintColor.value_or(Color(0, 0.48, 1))) : Color::lightGrayColor();
        const auto icon = selected && item->selectedImage ? item->selectedImage : item->image;
        // Without a title, the icon is centred vertically. Otherwise it sits near the top above
        // the title.
        const double iconTop = item->title.empty() ? part.midY() - kTabIconSize / 2 : part.minY() + 3;
        if (icon)
            description.drawings.push_back(PictureDrawing { Rect(part.midX() - kTabIconSize / 2, iconTop, kTabIconSize, kTabIconSize), icon });
        if (!item->title.empty()) {
            // With an icon, the title is a small 10-point line at the bottom. Without one, it
            // fills the part at 15 points.
            const Rect titleRect = icon ? Rect(part.minX(), part.maxY() - kTabTitleHeight - 2, part.width(), kTabTitleHeight) : part;
            description.drawings.push_back(TextDrawing { .frame = titleRect, .text = item->title, .fontSize = icon ? 10.0 : 15.0, .color = tint, .alignment = TextAlignment::Center });
        }
        if (item->badgeValue) {
            // The badge is at least 18 points wide, else the text width plus 10 points of padding,
            // and sits just right of the part's centre.
            const double badgeWidth = std::max(18.0, TextMetrics::widthOfLine(*item->badgeValue, 12) + 10);
            const Rect badge(part.midX() + 6, part.minY() + 2, badgeWidth, 18);
            description.drawings.push_back(ShapeDrawing { badge, Color::redColor(), 9 });
            description.drawings.push_back(TextDrawing { .frame = badge, .text = *item->badgeValue, .fontSize = 12, .color = Color::whiteColor(), .alignment = TextAlignment::Center });
        }
    }
    return description;
}

} // namespace ui
