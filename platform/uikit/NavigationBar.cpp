/*
 * Keeps the stack of navigation items, links each item to this bar through its weak m_bar, and
 * lays out the top item whenever the stack or the bar changes. placeItems() is the one placement
 * rule used both by showTopItem, which moves custom views and the title view, and by describe(),
 * which paints the plain items and builds the readable line. Views and drawings therefore stand in
 * the same places. A pop asks the delegate first, and it is told after the stack and layout have
 * changed.
 */
#include "uikit/NavigationBar.h"

#include "uikit/BarButtonItem.h"
#include "uikit/EventDispatch.h"
#include "uikit/NavigationItem.h"
#include "uikit/SystemCaption.h"
#include "uikit/TextMetrics.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {

bool isSpace(const BarButtonItem& item)
{
    // Only the two system space kinds count as spaces; a custom item never does.
    return item.isSystemItem()
        && (item.systemItem() == BarButtonSystemItem::FixedSpace || item.systemItem() == BarButtonSystemItem::FlexibleSpace);
}

} // namespace

void NavigationBar::setItems(std::vector<ns::Ref<NavigationItem>> items, bool)
{
    // Clears the link only on items that still point at this bar, so an item since moved to
    // another bar keeps its link there. The animated flag is ignored and the change shows at once.
    for (const auto& item : m_items)
        if (item->m_bar.lock().get() == this)
            item->m_bar.reset();
    m_items = std::move(items);
    for (const auto& item : m_items)
        item->m_bar = self<NavigationBar>();
    showTopItem();
}

void NavigationBar::pushNavigationItem(const ns::Ref<NavigationItem>& item, bool)
{
    // A null item, or one already in the stack, is ignored, so an item is in the stack at most
    // once.
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    item->m_bar = self<NavigationBar>();
    m_items.push_back(item);
    showTopItem();
}

ns::Ref<NavigationItem> NavigationBar::popNavigationItemAnimated(bool)
{
    auto top = topItem();
    if (!top)
        return nullptr;
    auto me = self<NavigationBar>();
    // A refusing delegate leaves the stack as it was, and the call answers null.
    if (auto observer = delegate(); observer && !observer->shouldPopItem(me, top))
        return nullptr;
    m_items.pop_back();
    if (top->m_bar.lock().get() == this)
        top->m_bar.reset();
    showTopItem();
    // The delegate hears of the pop only after the new top item is already shown.
    if (auto observer = delegate())
        observer->didPopItem(me, top);
    return top;
}

void NavigationBar::itemsChanged()
{
    showTopItem();
}

std::vector<NavigationBar::PlacedItem> NavigationBar::placeItems(bool rightSide, double startingAt) const
{
    std::vector<PlacedItem> placed;
    const auto top = topItem();
    if (!top)
        return placed;
    const double width = bounds().width();
    // A space moves the next item by its width (a negative one towards the edge); an item stays whole on
    // the bar, however far a negative space pulls it.
    double cursor = startingAt;
    for (const auto& item : rightSide ? top->rightBarButtonItems() : top->leftBarButtonItems()) {
        if (!item)
            continue;
        const double w = itemWidth(*item);
        if (isSpace(*item)) {
            cursor += rightSide ? -w : w;
            continue;
        }
        // The clamp keeps an item inside the bar. On the right, starting at 310 on a bar 320 wide,
        // a fixed space of width -20 moves the cursor to 330, which is clamped to 320, so a
        // 40-wide item stands at 280 rather than 290.
        const double x = rightSide ? std::min(cursor, width) - w : std::max(cursor, 0.0);
        placed.push_back({ item, x, w });
        // The next item starts one kItemSpacing further towards the middle.
        cursor = rightSide ? x - kItemSpacing : x + w + kItemSpacing;
    }
    return placed;
}

void NavigationBar::showTopItem()
{
    // The views the top item places.
    std::vector<ns::Ref<View>> placed;
    if (auto top = topItem()) {
        double width = bounds().width();
        auto place = [&](const ns::Ref<View>& view, double x) {
            Rect f = view->frame();
            // Keeps the view's size and centres it vertically in the bar height kHeight.
            view->setFrame(Rect(x, (kHeight - f.height()) / 2, f.width(), f.height()));
            placed.push_back(view);
        };
        // The room the items leave for the title view between them (the whole bar on a side without items).
        double roomStart = 0;
        double roomEnd = width;
        for (bool rightSide : { false, true }) {
            // Each side starts one kEdgeMargin in from its own edge.
            for (const auto& item : placeItems(rightSide, rightSide ? width - kEdgeMargin : kEdgeMargin)) {
                if (item.item->customView)
                    place(item.item->customView, item.x);
                // Items without a custom view still narrow the title's room, since the bar draws
                // them in the same place.
                if (rightSide)
                    roomEnd = std::min(roomEnd, item.x - kItemSpacing);
                else
                    roomStart = std::max(roomStart, item.x + item.width + kItemSpacing);
            }
        }
        if (auto title = top->titleView()) {
            // As on the phone: centred on the bar unless that puts it over an item; then it moves beside the
            // items, when it fits between them.
            const double titleWidth = title->frame().width();
            const double centred = (width - titleWidth) / 2;
            // With a bar 320 wide, a title 100 wide and room 150 to 300, the centred x of 110
            // clamps to 150, beside the left items. A title wider than the room stays centred even
            // if it covers items.
            place(title, titleWidth <= roomEnd - roomStart ? std::clamp(centred, roomStart, roomEnd - titleWidth) : centred);
        }
    }
    // With no top item the list is empty.
    showItemViews(std::move(placed));
}

void NavigationBar::layoutSubviews()
{
    showTopItem();
}

ViewDescription NavigationBar::describe() const
{
    ViewDescription description = BarView::describe();
    description.role = ViewRole::NavigationBar;
    const auto top = topItem();
    if (!top)
        return description;
    const Rect area = bounds();
    // The elements read in the order the bar shows them, on one line: each takes the next place of it.
    double place = area.minX();
    auto nextPlace = [&] {
        // Each element gets a zero-width frame 0.01 further along, so sorting by x keeps the
        // reading order without taking up real space.
        place += 0.01;
        return Rect(place, area.minY(), 0, area.height());
    };
    // Where the plain items paint, from each edge inwards as the bar lays out their views.
    double left = kEdgeMargin;
    double right = area.width() - kEdgeMargin;

    const auto back = backItem();
    // The back button appears only when the top item has no left items and does not hide it. Its
    // title is the back item's own back button title, else the back item's title, else the system
    // "Back".
    if (back && top->leftBarButtonItems().empty() && !top->hidesBackButton) {
        const std::string title = back->backBarButtonItem && !back->backBarButtonItem->title.empty()
            ? back->backBarButtonItem->title
            : (!back->title.empty() ? back->title : systemCaption("Back"));
        description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Back,
            .frame = Rect(area.minX() - 1, area.minY(), 0, area.height()),
            .text = "‹ " + title,
            .tap = [weak = weakView(*this)] {
                if (auto strong = weak.lock())
                    strong->popNavigationItemAnimated(true);
            } });
        // The text width at size 13 plus 24 points of padding, but never more than a third of the
        // bar.
        const double width = std::min(area.width() / 3, TextMetrics::widthOfLine(title, 13) + 24);
        const Rect button(area.minX() + left, area.midY() - 15, width, 30);
        description.drawings.push_back(ShapeDrawing { button, tintColor.value_or(Color(0, 0.48, 1)), 6, 1 });
        TextDrawing text { .frame = button, .text = "‹ " + title, .fontSize = 13, .color = tintColor.value_or(Color(0, 0.48, 1)), .alignment = TextAlignment::Center };
        description.drawings.push_back(std::move(text));
        description.elements.back().touchFrame = button;
        left += width + kItemSpacing;
    }
    // Left items start after the back button when it is drawn, as they do in layout, whose
    // placement ignores it.
    for (const auto& placed : placeItems(false, left)) {
        const Rect stands(area.minX() + placed.x, area.minY(), placed.width, area.height());
        addItemDrawing(description, *placed.item, stands);
        description.elements.push_back(itemElement(placed.item, nextPlace()));
        description.elements.back().touchFrame = stands;
        left = placed.x + placed.width + kItemSpacing;
    }
    ViewElement titleElement { .kind = ViewElement::Kind::Title,
        .frame = nextPlace(),
        .text = top->titleView() ? std::string() : top->title,
        .textFrom = top->titleView() };
    // A title view that takes touches (a title button) is tapped as a finger would: at its centre.
    if (top->titleView() && top->titleView()->userInteractionEnabled) {
        titleElement.touchFrame = top->titleView()->frame();
        // Holds the title view weakly, so the element does not keep it alive; a tap after it is
        // gone does nothing.
        titleElement.tap = [weak = ns::Weak<View>(top->titleView())] {
            auto titleView = weak.lock();
            if (!titleView)
                return;
            const Rect bounds = titleView->bounds();
            EventDispatch::tap(titleView, Point { bounds.midX(), bounds.midY() });
        };
    }
    description.elements.push_back(std::move(titleElement));
    // Right items run inwards from the right margin; `right` ends at the innermost one's edge less
    // spacing.
    for (const auto& placed : placeItems(true, right)) {
        const Rect stands(area.minX() + placed.x, area.minY(), placed.width, area.height());
        addItemDrawing(description, *placed.item, stands);
        description.elements.push_back(itemElement(placed.item, nextPlace()));
        description.elements.back().touchFrame = stands;
        right = placed.x - kItemSpacing;
    }
    if (!top->titleView() && !top->title.empty()) {
        // The wider of the two margins is used on both sides, so the title stays centred on the
        // bar. Its width stops at 0 when the items fill the bar.
        const double margin = std::max(left, area.width() - right);
        TextDrawing title { .frame = Rect(area.minX() + margin, area.minY(), std::max(0.0, area.width() - 2 * margin), area.height()),
            .text = top->title,
            .fontSize = 17,
            .color = barStyle == BarStyle::Default ? Color::blackColor() : Color::whiteColor(),
            .alignment = TextAlignment::Center,
            .bold = true };
        description.drawings.push_back(std::move(title));
    }
    // Placed one point above the bar, so the prompt reads before the bar's line.
    if (!top->prompt.empty())
        description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Prompt, .frame = Rect(area.minX(), area.minY() - 1, 0, 1), .text = oneLineText(top->prompt) });
    return description;
}

} // namespace ui
