/*
 * Keeps per-wheel row counts and selections, read lazily from a weakly held data source, and asks
 * a weakly held delegate for titles, widths, row heights and row views. Every reader goes through
 * loadIfNeeded, so the first query after setDataSource reads everything, and the reloads read
 * again and pull selections back into range. Row views live in each Component's map only for the
 * rows shownRows reports. updateRowViews drops views outside that range into m_spareRowViews, asks
 * the delegate for the missing rows (offering a spare for reuse), then centres every view on its
 * row rect. describe builds the readable and drawn form from the same geometry.
 */
#include "uikit/PickerView.h"

#include "foundation/Format.h"
#include "uikit/PickerViewDataSource.h"
#include "uikit/PickerViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Far more wheels than any picker shows; a data source answering more is not believed.
constexpr std::int64_t kMaxComponents = 64;
// Used when the delegate is gone or answers a height that is not positive and finite.
constexpr double kDefaultRowHeight = 44;
constexpr double kRowTitleFontSize = 20;
// Horizontal inset on each side of a title row's text frame.
constexpr double kRowTitleInset = 8;
}

ns::Ref<View> PickerView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    return self<View>();
}

void PickerView::setFrame(const Rect& frame)
{
    // Only the origin and width are taken; the height is always kHeight.
    View::setFrame(Rect(frame.origin, Size { frame.width(), kHeight }));
}

Size PickerView::sizeThatFits(Size size) const
{
    // A proposed width of 0 or less falls back to 320 points.
    return { size.width > 0 ? size.width : 320, kHeight };
}

void PickerView::setDataSource(const ns::Ref<PickerViewDataSource>& dataSource)
{
    // Nothing is read here: the old source's row views become spares and the counts are marked
    // unread, so the next reader asks the new source.
    m_dataSource = dataSource;
    dropAllRowViews();
    m_loaded = false;
}

void PickerView::readCounts(std::optional<std::int64_t> only) const
{
    // Without a live source or a shared owner, the picker reads as having no components and counts
    // as loaded, so it does not ask again until a reload or setDataSource.
    auto source = m_dataSource.lock();
    auto me = std::const_pointer_cast<PickerView>(self<PickerView>());
    if (!source || !me) {
        m_components.clear();
        m_loaded = true;
        return;
    }
    // Only a full read asks for the component count. A single-component read keeps the vector as
    // it is, so an index past its end is simply skipped by the loop.
    if (!only) {
        // Example: an answer of 100 gives 64 wheels and -3 gives none. resize keeps the selections
        // of existing wheels, and new ones start at -1.
        const std::int64_t count = std::clamp<std::int64_t>(source->numberOfComponentsInPickerView(me), 0, kMaxComponents);
        m_components.resize(static_cast<std::size_t>(count));
    }
    for (std::size_t index = 0; index < m_components.size(); ++index) {
        if (only && static_cast<std::int64_t>(index) != *only)
            continue;
        Component& component = m_components[index];
        // Negative counts become 0. A wheel that had row 7 selected and now has 5 rows selects row
        // 4, and a new wheel (selected -1) gets row 0 once it has rows.
        component.rows = std::max<std::int64_t>(0, source->numberOfRowsInComponent(me, static_cast<std::int64_t>(index)));
        if (component.rows == 0)
            component.selected = -1;
        else
            component.selected = std::clamp<std::int64_t>(component.selected, 0, component.rows - 1);
    }
    m_loaded = true;
}

void PickerView::loadIfNeeded() const
{
    if (!m_loaded)
        readCounts(std::nullopt);
}

std::int64_t PickerView::numberOfComponents() const
{
    loadIfNeeded();
    return static_cast<std::int64_t>(m_components.size());
}

std::int64_t PickerView::numberOfRowsInComponent(std::int64_t component) const
{
    loadIfNeeded();
    // An unknown component answers 0 rows, which also makes selectRow and titleForRow refuse it.
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return 0;
    return m_components[static_cast<std::size_t>(component)].rows;
}

void PickerView::reloadAllComponents()
{
    // Views are dropped before the counts change, so none is left on a row that may no longer
    // exist; every shown row is then asked for again.
    dropAllRowViews();
    readCounts(std::nullopt);
    updateAllRowViews();
    setNeedsDisplay();
}

void PickerView::reloadComponent(std::int64_t component)
{
    // Before the first read there is nothing to reload in part, so everything is read.
    if (!m_loaded) {
        reloadAllComponents();
        return;
    }
    // All of this wheel's views are dropped, so each shown row is asked for again even when its
    // count is unchanged.
    dropRowViews(component, std::nullopt);
    readCounts(component);
    updateRowViews(component);
    setNeedsDisplay();
}

bool PickerView::selectRow(std::int64_t row, std::int64_t component, bool animated)
{
    // The row check also loads the counts and refuses an unknown component (it has 0 rows), so the
    // index below is in range.
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return false;
    m_components[static_cast<std::size_t>(component)].selected = row;
    // The shown range follows the selection, so the wheel's row views are brought in line and
    // placed again.
    updateRowViews(component);
    setNeedsDisplay();
    return true;
}

bool PickerView::pickRow(std::int64_t row, std::int64_t component)
{
    // A refused row tells the delegate nothing; it hears only of a selection that took.
    if (!selectRow(row, component))
        return false;
    if (auto delegate = m_delegate.lock())
        delegate->didSelectRow(self<PickerView>(), row, component);
    return true;
}

std::int64_t PickerView::selectedRowInComponent(std::int64_t component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return -1;
    return m_components[static_cast<std::size_t>(component)].selected;
}

std::optional<std::string> PickerView::titleForRow(std::int64_t row, std::int64_t component) const
{
    auto delegate = m_delegate.lock();
    // Rows outside the counts answer nothing without asking the delegate.
    if (!delegate || row < 0 || row >= numberOfRowsInComponent(component))
        return std::nullopt;
    return delegate->titleForRow(std::const_pointer_cast<PickerView>(self<PickerView>()), row, component);
}

ns::Ref<View> PickerView::viewForRow(std::int64_t row, std::int64_t component) const
{
    // Does not load the counts: before the first read there are no components and so no views.
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return nullptr;
    const auto& rowViews = m_components[static_cast<std::size_t>(component)].rowViews;
    auto found = rowViews.find(row);
    return found == rowViews.end() ? nullptr : found->second;
}

double PickerView::rowHeightForComponent(std::int64_t component) const
{
    // Zero, negative, infinite and NaN answers fall back to kDefaultRowHeight; a positive answer
    // below one point, such as 0.5, becomes 1.
    if (auto delegate = m_delegate.lock()) {
        const double height = delegate->rowHeightForComponent(std::const_pointer_cast<PickerView>(self<PickerView>()), component);
        // A point at least, so that the wheel never holds more rows than it has points.
        if (height > 0 && std::isfinite(height))
            return std::max(1.0, height);
    }
    return kDefaultRowHeight;
}

Rect PickerView::rectForComponent(std::int64_t component) const
{
    const std::int64_t count = numberOfComponents();
    if (component < 0 || component >= count)
        return Rect();
    auto delegate = m_delegate.lock();
    auto me = std::const_pointer_cast<PickerView>(self<PickerView>());
    std::vector<double> widths(static_cast<std::size_t>(count), 0);
    double given = 0;
    std::int64_t sharing = 0;
    // Positive finite widths are taken as given; every other wheel gets an equal share of what the
    // bounds have left.
    for (std::int64_t index = 0; index < count; ++index) {
        const double width = delegate ? delegate->widthForComponent(me, index) : 0;
        if (width > 0 && std::isfinite(width)) {
            widths[static_cast<std::size_t>(index)] = width;
            given += width;
        } else {
            ++sharing;
        }
    }
    const Rect area = bounds();
    // Example: bounds 320 wide, three wheels, and the delegate gives 100 for wheel 0 and 0 for the
    // others. given is 100, sharing is 2 and share is 110, so wheel 1 starts at minX + 100. Given
    // widths wider than the bounds leave the sharing wheels 0 wide.
    const double share = sharing ? std::max(0.0, area.width() - given) / static_cast<double>(sharing) : 0;
    double total = 0;
    for (auto& width : widths) {
        if (width <= 0)
            width = share;
        total += width;
    }
    // Wheels narrower than the picker stand in its middle.
    double x = area.minX() + std::max(0.0, area.width() - total) / 2;
    // x is the left edge plus the widths of every wheel before this one.
    for (std::int64_t index = 0; index < component; ++index)
        x += widths[static_cast<std::size_t>(index)];
    return Rect(x, area.minY(), widths[static_cast<std::size_t>(component)], area.height());
}

Rect PickerView::rectForRow(std::int64_t row, std::int64_t component) const
{
    const Rect wheel = rectForComponent(component);
    const double height = rowHeightForComponent(component);
    const std::int64_t selected = std::max<std::int64_t>(0, selectedRowInComponent(component));
    // The selected row is centred on the wheel's middle, and other rows stack by whole row
    // heights. Example: midY 108, height 44, selected 3: row 3 has its top at 86, row 5 at 174 and
    // row 1 at -2. A wheel without rows counts row 0 as its selected row.
    const double top = wheel.midY() - height / 2 + static_cast<double>(row - selected) * height;
    return Rect(wheel.minX(), top, wheel.width(), height);
}

std::int64_t PickerView::rowsAround(std::int64_t component) const
{
    // The rows whose middle lies inside the wheel, on each side of the selected one in the middle.
    const double reach = std::floor(bounds().height() / 2 / rowHeightForComponent(component) + 1e-9);
    // Example: 216 points high with 44-point rows gives floor(2.45) = 2 rows on each side, five in
    // all. The 1e-9 keeps an exact quotient such as 216 / 2 / 36 = 3 from rounding down to 2.
    return static_cast<std::int64_t>(std::max(0.0, reach));
}

std::optional<std::pair<std::int64_t, std::int64_t>> PickerView::shownRows(std::int64_t component) const
{
    const std::int64_t rows = numberOfRowsInComponent(component);
    if (rows <= 0)
        return std::nullopt;
    const std::int64_t around = rowsAround(component);
    const std::int64_t selected = std::max<std::int64_t>(0, selectedRowInComponent(component));
    // The range is clipped at both ends, so fewer rows show near an end: 10 rows, selected 1 and 2
    // around gives rows 0 to 3.
    return std::make_pair(std::max<std::int64_t>(0, selected - around), std::min(rows - 1, selected + around));
}

void PickerView::dropRowViews(std::int64_t component, std::optional<std::pair<std::int64_t, std::int64_t>> keep)
{
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return;
    auto& rowViews = m_components[static_cast<std::size_t>(component)].rowViews;
    for (auto it = rowViews.begin(); it != rowViews.end();) {
        // Views inside keep stay; with no keep, every view goes.
        if (keep && it->first >= keep->first && it->first <= keep->second) {
            ++it;
            continue;
        }
        ns::Ref<View> view = it->second;
        it = rowViews.erase(it);
        // Only a view still in this picker is removed from its superview; one placed elsewhere
        // stays there but is still kept as a spare.
        if (view->superview().get() == this)
            view->removeFromSuperview();
        m_spareRowViews.push_back(std::move(view));
    }
}

void PickerView::dropAllRowViews()
{
    for (std::int64_t component = 0; component < static_cast<std::int64_t>(m_components.size()); ++component)
        dropRowViews(component, std::nullopt);
}

void PickerView::updateRowViews(std::int64_t component)
{
    const auto shown = shownRows(component);
    dropRowViews(component, shown);
    auto delegate = m_delegate.lock();
    // Without rows or a delegate, the update only drops views.
    if (shown && delegate) {
        auto me = self<PickerView>();
        for (std::int64_t row = shown->first; row <= shown->second; ++row) {
            // The delegate may have reloaded the wheel meanwhile: the component is looked up again each time.
            if (component >= static_cast<std::int64_t>(m_components.size()) || viewForRow(row, component))
                continue;
            // The spare dropped last is offered first.
            ns::Ref<View> reusing;
            if (!m_spareRowViews.empty()) {
                reusing = std::move(m_spareRowViews.back());
                m_spareRowViews.pop_back();
            }
            ns::Ref<View> view = delegate->viewForRow(me, row, component, reusing);
            // The delegate's call may have reloaded or shrunk the wheel, so the component and row
            // are checked again before the view is stored. A null answer leaves the row to its
            // title.
            if (!view || component >= static_cast<std::int64_t>(m_components.size()) || row >= numberOfRowsInComponent(component))
                continue;
            m_components[static_cast<std::size_t>(component)].rowViews[row] = view;
            addSubview(view);
        }
    }
    // Spares not taken in this update are let go; none carries over to the next update.
    m_spareRowViews.clear();
    // The views of every wheel are placed, not only this one's.
    placeRowViews();
}

void PickerView::updateAllRowViews()
{
    for (std::int64_t component = 0; component < static_cast<std::int64_t>(m_components.size()); ++component)
        updateRowViews(component);
}

void PickerView::placeRowViews()
{
    for (std::int64_t component = 0; component < static_cast<std::int64_t>(m_components.size()); ++component) {
        for (const auto& [row, view] : m_components[static_cast<std::size_t>(component)].rowViews) {
            const Rect place = rectForRow(row, component);
            const Size size = view->frame().size;
            // The view keeps its own size and is centred on the row's rect, so a view taller than
            // the row overflows it.
            view->setFrame(Rect(place.midX() - size.width / 2, place.midY() - size.height / 2, size.width, size.height));
        }
    }
}

void PickerView::didMoveToWindow()
{
    // Counts are read and views asked for once the picker enters a window; leaving the window
    // keeps them.
    if (window()) {
        loadIfNeeded();
        updateAllRowViews();
    }
}

void PickerView::layoutSubviews()
{
    View::layoutSubviews();
    // Before the first read, layout does not start one.
    if (m_loaded)
        updateAllRowViews();
}

void PickerView::spin(std::int64_t rows)
{
    // Only the first wheel spins. A spin past either end stops there, and one that stays on the
    // current row picks nothing, so the delegate hears nothing.
    const std::int64_t count = numberOfRowsInComponent(0);
    if (count <= 0)
        return;
    const std::int64_t from = std::max<std::int64_t>(0, selectedRowInComponent(0));
    const std::int64_t to = std::clamp<std::int64_t>(from + rows, 0, count - 1);
    if (to != from)
        pickRow(to, 0);
}

std::string PickerView::description() const
{
    std::string shown;
    for (std::int64_t component = 0; component < numberOfComponents(); ++component) {
        const std::int64_t row = selectedRowInComponent(component);
        // Each wheel gives its selected row's title (empty without one), joined by " | ".
        shown += (shown.empty() ? "" : " | ") + (row >= 0 ? titleForRow(row, component).value_or("") : std::string());
    }
    return ns::format("PickerView [%@]", shown);
}

ViewDescription PickerView::describe() const
{
    ViewDescription description = View::describe();
    description.readOwnElementsOnly();
    // Rows beyond the wheel's edges do not show.
    description.clipsToBounds = true;
    const Rect area = bounds();
    const auto weak = weakView(*this);
    // The band uses the first wheel's row height across the full width: a faint fill, with a
    // one-point line at its top and at its bottom.
    if (showsSelectionIndicator && numberOfComponents() > 0) {
        const double height = rowHeightForComponent(0);
        const double top = area.midY() - height / 2;
        description.drawings.push_back(ShapeDrawing { Rect(area.minX(), top, area.width(), height), Color(0, 0, 0, 0.04) });
        description.drawings.push_back(ShapeDrawing { Rect(area.minX(), top, area.width(), 1), Color::lightGrayColor() });
        description.drawings.push_back(ShapeDrawing { Rect(area.minX(), top + height - 1, area.width(), 1), Color::lightGrayColor() });
    }
    for (std::int64_t component = 0; component < numberOfComponents(); ++component) {
        const auto shown = shownRows(component);
        if (!shown)
            continue;
        const std::int64_t selected = selectedRowInComponent(component);
        for (std::int64_t row = shown->first; row <= shown->second; ++row) {
            const Rect place = rectForRow(row, component);
            ViewElement element { .frame = place };
            // The tap holds the picker weakly, so a description kept after the picker is gone does
            // nothing.
            element.tap = [weak, row, component] {
                if (auto strong = weak.lock())
                    strong->pickRow(row, component);
            };
            const std::string fallback = "row " + std::to_string(row + 1);
            // A row with a view reads as "row N" (counting from 1) with its text taken from the
            // view, and carries the marks of the view's own elements. The " *" selection mark is
            // given only to title rows.
            if (auto view = viewForRow(row, component)) {
                element.text = fallback;
                element.textFrom = view;
                for (const auto& part : view->describe().elements)
                    element.mark += part.mark;
            } else {
                const std::string title = oneLineText(titleForRow(row, component).value_or(""));
                element.text = title.empty() ? fallback : title;
                element.mark = row == selected ? " *" : "";
                // An empty title draws nothing and reads as "row N".
                if (!title.empty()) {
                    TextDrawing text;
                    text.frame = place.insetBy(kRowTitleInset, 0);
                    text.text = title;
                    text.fontSize = kRowTitleFontSize;
                    text.color = row == selected ? Color::blackColor() : Color::grayColor();
                    text.alignment = TextAlignment::Center;
                    description.drawings.push_back(std::move(text));
                }
            }
            description.elements.push_back(std::move(element));
        }
    }
    // A drag spins the first wheel by the rows it shows, as far as its ends.
    description.scroll = [weak](ScrollDirection direction) {
        auto strong = weak.lock();
        if (!strong)
            return;
        // A page is the whole shown span: with 2 rows around, a drag moves 5 rows. Directions
        // other than up and down do nothing.
        const std::int64_t page = 2 * strong->rowsAround(0) + 1;
        if (direction == ScrollDirection::Down)
            strong->spin(page);
        else if (direction == ScrollDirection::Up)
            strong->spin(-page);
    };
    return description;
}

} // namespace ui
