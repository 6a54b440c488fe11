/*
 * Keeps launcher items in pages, held as a vector of pages, and gives each item one LauncherButton
 * inside a paging scroll view, with a page control under it. The mutators setPages, addItem,
 * removeItem and moveItem edit m_pages and each item's back link, then call rebuildButtons.
 * rebuildButtons reuses or makes buttons and lays them out at once. layoutSubviews first reflows
 * overflowing pages, then places buttons page by page. A long press begins editing, and ending
 * editing persists the items to user defaults. The delegate hears of adds, removals, moves,
 * selection and editing.
 */
#include "framework/LauncherView.h"

#include "foundation/UserDefaults.h"
#include "framework/LauncherButton.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherViewDelegate.h"
#include "uikit/LongPressGestureRecognizer.h"
#include "uikit/PageControl.h"
#include "uikit/ScrollView.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace fw {

LauncherView::LauncherView() = default;

LauncherView::~LauncherView()
{
    // Items outlive the grid, so their weak links are cleared and they stop notifying it.
    for (const auto& page : m_pages) {
        for (const auto& item : page)
            item->m_launcher.reset();
    }
}

ns::Ref<ui::View> LauncherView::initWithFrame(const ui::Rect& frame)
{
    ui::View::initWithFrame(frame);
    const ui::Size size = frame.size;
    m_scrollView = std::static_pointer_cast<ui::ScrollView>(
        ns::alloc<ui::ScrollView>()->initWithFrame(ui::Rect(0, 0, size.width, std::max(0.0, size.height - kPageControlHeight))));
    m_scrollView->pagingEnabled = true;
    m_scrollView->showsHorizontalScrollIndicator = false;
    m_scrollView->showsVerticalScrollIndicator = false;
    m_scrollView->alwaysBounceHorizontal = true;
    m_scrollView->setDelegate(self<LauncherView>());
    m_scrollView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    addSubview(m_scrollView);
    m_pager = std::static_pointer_cast<ui::PageControl>(
        ns::alloc<ui::PageControl>()->initWithFrame(ui::Rect(0, std::max(0.0, size.height - kPageControlHeight), size.width, kPageControlHeight)));
    m_pager->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    m_pager->addTarget(ui::Action(self<LauncherView>(), &LauncherView::pagerDidChange), ui::ControlEvent::ValueChanged);
    addSubview(m_pager);
    // The grid starts with one empty page; dropEmptyPages keeps at least one page.
    m_pages.assign(1, Page());
    updatePager();
    return self<ui::View>();
}

void LauncherView::setColumnCount(std::int64_t count)
{
    // At least one column, so the later division and modulo by the column count never see zero.
    m_columnCount = std::max<std::int64_t>(1, count);
    setNeedsLayout();
}

void LauncherView::setRowCount(std::int64_t count)
{
    // A row count of 0 means rows come from the page height; see effectiveRowCount.
    m_rowCount = std::max<std::int64_t>(0, count);
    setNeedsLayout();
}

ui::Size LauncherView::pageSize() const
{
    // Before the scroll view exists, the view's own bounds stand in.
    return m_scrollView ? m_scrollView->bounds().size : bounds().size;
}

std::int64_t LauncherView::effectiveRowCount() const
{
    if (m_rowCount > 0)
        return m_rowCount;
    // The rows are those that fit whole at the default row height, at least 1; a page 2.5 default
    // rows high gets 2.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(pageSize().height / kDefaultRowHeight)));
}

std::int64_t LauncherView::itemsPerPage() const
{
    return m_columnCount * effectiveRowCount();
}

void LauncherView::setPages(const std::vector<Page>& pages)
{
    // Every current item is released first, so items absent from the new pages end up in no grid.
    for (const auto& page : m_pages) {
        for (const auto& item : page)
            item->m_launcher.reset();
    }
    m_pages.clear();
    for (const auto& page : pages) {
        Page kept;
        for (const auto& item : page) {
            // Nulls and repeats are skipped only within one page.
            if (!item || std::find(kept.begin(), kept.end(), item) != kept.end())
                continue;
            // An item still held by another grid is taken out of it silently (not animated); that
            // grid's delegate still hears of the removal.
            if (auto other = item->launcher(); other && other.get() != this)
                other->removeItem(item, false);
            item->m_launcher = self<LauncherView>();
            kept.push_back(item);
        }
        m_pages.push_back(std::move(kept));
    }
    // Pages left empty are dropped.
    dropEmptyPages();
    rebuildButtons();
}

void LauncherView::placeItem(const ns::Ref<LauncherItem>& item, std::size_t page, std::size_t index)
{
    while (m_pages.size() <= page)
        m_pages.emplace_back();
    auto& target = m_pages[page];
    // An index past the end appends. Missing pages up to the target are created, and reflowPages
    // then pushes any overflow onward.
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(std::min(index, target.size())), item);
    reflowPages();
}

void LauncherView::addItem(const ns::Ref<LauncherItem>& item, bool animated)
{
    (void)animated; // animations end at once
    // Null items and items already in this grid are ignored.
    if (!item || indexPathOfItem(item))
        return;
    if (auto other = item->launcher(); other && other.get() != this)
        other->removeItem(item, false);
    const auto perPage = static_cast<std::size_t>(itemsPerPage());
    std::size_t page = 0;
    // The item goes on the first page with room. With 12 per page and pages of 12 and 5 items it
    // joins page 1; if all pages are full, a new page is made.
    while (page < m_pages.size() && m_pages[page].size() >= perPage)
        ++page;
    if (page == m_pages.size())
        m_pages.emplace_back();
    m_pages[page].push_back(item);
    item->m_launcher = self<LauncherView>();
    rebuildButtons();
    if (auto delegate = this->delegate())
        delegate->didAddItem(self<LauncherView>(), item);
}

void LauncherView::removeItem(const ns::Ref<LauncherItem>& item, bool animated)
{
    (void)animated;
    auto position = indexPathOfItem(item);
    if (!position)
        return;
    auto& page = m_pages[static_cast<std::size_t>(position->section)];
    // The item's position in the grid is its index path: section is the page, row is the index
    // within the page.
    page.erase(page.begin() + position->row);
    item->m_launcher.reset();
    dropEmptyPages();
    rebuildButtons();
    if (auto delegate = this->delegate())
        delegate->didRemoveItem(self<LauncherView>(), item);
}

void LauncherView::moveItem(const ns::Ref<LauncherItem>& item, const ui::IndexPath& indexPath)
{
    auto position = indexPathOfItem(item);
    if (!position)
        return;
    auto& page = m_pages[static_cast<std::size_t>(position->section)];
    page.erase(page.begin() + position->row);
    // The target page is clamped to 0 through the page count, so a page past the end becomes a new
    // page after the last.
    const auto targetPage = static_cast<std::size_t>(std::clamp<std::int64_t>(indexPath.section, 0, static_cast<std::int64_t>(m_pages.size())));
    // Removing before placing means the target index counts positions without the moved item.
    placeItem(item, targetPage, static_cast<std::size_t>(std::max<std::int64_t>(0, indexPath.row)));
    dropEmptyPages();
    rebuildButtons();
    if (auto delegate = this->delegate())
        delegate->didMoveItem(self<LauncherView>(), item);
}

ns::Ref<LauncherItem> LauncherView::itemWithURL(const std::string& url) const
{
    for (const auto& page : m_pages) {
        for (const auto& item : page) {
            // The first item with an equal address wins.
            if (item->URL == url)
                return item;
        }
    }
    return nullptr;
}

std::optional<ui::IndexPath> LauncherView::indexPathOfItem(const ns::Ref<LauncherItem>& item) const
{
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        auto found = std::find(m_pages[p].begin(), m_pages[p].end(), item);
        if (found != m_pages[p].end())
            return ui::IndexPath::indexPathForRow(found - m_pages[p].begin(), static_cast<std::int64_t>(p));
    }
    return std::nullopt;
}

ns::Ref<LauncherButton> LauncherView::buttonForItem(const ns::Ref<LauncherItem>& item) const
{
    for (const auto& button : m_buttons) {
        if (button->item() == item)
            return button;
    }
    return nullptr;
}

void LauncherView::setEditable(bool editable)
{
    m_editable = editable;
    for (const auto& button : m_buttons) {
        for (const auto& recognizer : button->gestureRecognizers())
            recognizer->enabled = editable;
    }
}

void LauncherView::beginEditing()
{
    // Repeated calls to beginEditing or endEditing notify nobody.
    if (m_editing)
        return;
    m_editing = true;
    for (const auto& button : m_buttons)
        button->setEditing(true);
    if (auto delegate = this->delegate())
        delegate->launcherViewDidBeginEditing(self<LauncherView>());
}

void LauncherView::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    for (const auto& button : m_buttons)
        button->setEditing(false);
    // The new order is saved before the delegate hears that editing ended.
    persistLauncherItems();
    if (auto delegate = this->delegate())
        delegate->launcherViewDidEndEditing(self<LauncherView>());
}

void LauncherView::setCurrentPageIndex(std::int64_t index)
{
    const auto last = static_cast<std::int64_t>(m_pages.size()) - 1;
    // The index is clamped to the existing pages; for 3 pages, −1 becomes 0 and 5 becomes 2. The
    // scroll offset moves to that page's left edge.
    m_currentPageIndex = std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(0, last));
    if (m_scrollView)
        m_scrollView->setContentOffset(ui::Point { static_cast<double>(m_currentPageIndex) * pageSize().width, 0 });
    updatePager();
}

void LauncherView::persistLauncherItems()
{
    // Saving happens only in All mode with a key. Picture objects and badges are not part of the
    // stored entries.
    if (persistenceMode != LauncherPersistenceMode::All || persistenceKey.empty())
        return;
    ns::Array pages;
    for (const auto& page : m_pages) {
        ns::Array items;
        for (const auto& item : page) {
            ns::Dictionary entry;
            entry.emplace("title", item->title());
            entry.emplace("imageURL", item->imageURL());
            entry.emplace("URL", item->URL);
            entry.emplace("style", item->style);
            entry.emplace("canDelete", item->canDelete);
            items.push_back(ns::Value(std::move(entry)));
        }
        pages.push_back(ns::Value(std::move(items)));
    }
    ns::UserDefaults::standardUserDefaults().setObject(ns::Value(std::move(pages)), persistenceKey);
}

bool LauncherView::restoreLauncherItems()
{
    if (persistenceMode != LauncherPersistenceMode::All || persistenceKey.empty())
        return false;
    auto stored = ns::UserDefaults::standardUserDefaults().arrayForKey(persistenceKey);
    if (!stored)
        return false;
    std::vector<Page> pages;
    bool restored = false;
    for (const auto& storedPage : *stored) {
        if (!storedPage.isArray())
            continue;
        Page page;
        for (const auto& entry : storedPage.asArray()) {
            // Entries that are not dictionaries, or that have no text URL, are skipped; other
            // missing fields read as their default values.
            if (!entry.isDictionary() || !entry["URL"].isText())
                continue;
            auto item = ns::alloc<LauncherItem>()->initWithTitle(entry["title"].stringValue(),
                entry["imageURL"].stringValue(), entry["URL"].asText(), entry["canDelete"].boolValue());
            item->style = entry["style"].stringValue();
            page.push_back(item);
            restored = true;
        }
        // A page whose entries were all skipped stays empty here; setPages later drops it.
        pages.push_back(std::move(page));
    }
    // When nothing was restored the grid is left untouched and false is returned.
    if (!restored)
        return false;
    setPages(pages);
    return true;
}

void LauncherView::selectItem(const ns::Ref<LauncherItem>& item)
{
    // Taps select nothing while editing, and items not in this grid are ignored.
    if (m_editing || !item || !indexPathOfItem(item))
        return;
    if (auto delegate = this->delegate())
        delegate->didSelectItem(self<LauncherView>(), item);
}

void LauncherView::closeItem(const ns::Ref<LauncherItem>& item)
{
    if (!m_editing || !item || !item->canDelete || !indexPathOfItem(item))
        return;
    auto delegate = this->delegate();
    // With no delegate the item is removed; a delegate returning false from willRemoveItem keeps
    // it.
    if (!delegate || delegate->willRemoveItem(self<LauncherView>(), item))
        removeItem(item, true);
}

void LauncherView::itemDidChange(const ns::Ref<LauncherItem>& item)
{
    if (auto button = buttonForItem(item))
        button->updateFromItem();
}

void LauncherView::buttonTapped(const ns::Ref<ns::Object>& sender)
{
    if (auto button = std::dynamic_pointer_cast<LauncherButton>(sender))
        selectItem(button->item());
}

void LauncherView::buttonHeld(const ns::Ref<ns::Object>& sender)
{
    auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
    // Only the press's Began state starts editing, so one hold starts it once.
    if (recognizer && recognizer->state() == ui::GestureRecognizer::State::Began)
        beginEditing();
}

void LauncherView::pagerDidChange()
{
    setCurrentPageIndex(m_pager->currentPage());
}

void LauncherView::dropEmptyPages()
{
    std::erase_if(m_pages, [](const Page& page) { return page.empty(); });
    if (m_pages.empty())
        m_pages.emplace_back();
    // Keeps the current index inside the remaining pages; 3 pages shrinking to 1 moves index 2
    // down to 0.
    m_currentPageIndex = std::min<std::int64_t>(m_currentPageIndex, static_cast<std::int64_t>(m_pages.size()) - 1);
}

void LauncherView::rebuildButtons()
{
    std::vector<ns::Ref<LauncherButton>> buttons;
    for (const auto& page : m_pages) {
        for (const auto& item : page) {
            // A button is reused for an item that already has one; only new items get a button
            // with a tap target and a long press enabled by m_editable.
            auto button = buttonForItem(item);
            if (!button) {
                button = ns::alloc<LauncherButton>()->initWithItem(item);
                button->addTarget(ui::Action(self<LauncherView>(), &LauncherView::buttonTapped), ui::ControlEvent::TouchUpInside);
                auto hold = ns::alloc<ui::LongPressGestureRecognizer>();
                hold->initWithTarget(ui::Action(self<LauncherView>(), &LauncherView::buttonHeld));
                hold->enabled = m_editable;
                button->addGestureRecognizer(hold);
            }
            button->setEditing(m_editing);
            buttons.push_back(button);
        }
    }
    for (const auto& old : m_buttons) {
        // Buttons whose items left the grid are taken off screen.
        if (std::find(buttons.begin(), buttons.end(), old) == buttons.end())
            old->removeFromSuperview();
    }
    m_buttons = std::move(buttons);
    if (m_scrollView) {
        for (const auto& button : m_buttons) {
            if (button->superview() != m_scrollView)
                m_scrollView->addSubview(button);
        }
    }
    updatePager();
    setNeedsLayout();
    // Layout runs at once, so buttons have frames when the mutator returns.
    layoutIfNeeded();
}

void LauncherView::updatePager()
{
    if (!m_pager)
        return;
    m_pager->setNumberOfPages(static_cast<std::int64_t>(m_pages.size()));
    m_pager->setCurrentPage(m_currentPageIndex);
}

void LauncherView::reflowPages()
{
    const auto perPage = static_cast<std::size_t>(itemsPerPage());
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        // Overflow cascades page by page. With 4 per page and pages of 5 and 4 items, page 0's
        // last moves to the front of page 1, and page 1's last then moves to a new page 2.
        while (m_pages[p].size() > perPage) {
            auto overflow = m_pages[p].back();
            m_pages[p].pop_back();
            if (p + 1 == m_pages.size())
                m_pages.emplace_back();
            m_pages[p + 1].insert(m_pages[p + 1].begin(), overflow);
        }
    }
    updatePager();
}

void LauncherView::layoutSubviews()
{
    if (!m_scrollView)
        return;
    // The room of a page follows the grid's size and counts, which may have changed since items were placed.
    reflowPages();
    const ui::Size page = pageSize();
    const double cellWidth = page.width / static_cast<double>(m_columnCount);
    const double cellHeight = page.height / static_cast<double>(effectiveRowCount());
    const auto columns = static_cast<std::size_t>(m_columnCount);
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        for (std::size_t i = 0; i < m_pages[p].size(); ++i) {
            if (auto button = buttonForItem(m_pages[p][i])) {
                // Pages sit side by side one page width apart. With a 320-wide page and 4 columns
                // (80 each), item 5 of page 1 goes to x = 320 + 1 × 80 = 400 and y = 1 ×
                // cellHeight.
                button->setFrame(ui::Rect(static_cast<double>(p) * page.width + static_cast<double>(i % columns) * cellWidth,
                    static_cast<double>(i / columns) * cellHeight, cellWidth, cellHeight));
            }
        }
    }
    m_scrollView->setContentSize(ui::Size { page.width * static_cast<double>(m_pages.size()), page.height });
}

void LauncherView::scrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>& scrollView)
{
    const double width = pageSize().width;
    // A zero-width page would divide by zero, so the index is left as it is.
    if (width <= 0)
        return;
    // The nearest page by offset, clamped; an offset of 650 on 320-wide pages gives round(2.03) =
    // 2.
    m_currentPageIndex = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::lround(scrollView->contentOffset().x / width)),
        0, static_cast<std::int64_t>(m_pages.size()) - 1);
    updatePager();
}

void LauncherView::scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate)
{
    // Without deceleration the scroll has already stopped, so the page is taken now.
    if (!decelerate)
        scrollViewDidEndDecelerating(scrollView);
}

namespace {

// What an item reads as: its title, or the name of its picture when it has none (a channel's logo).
std::string readingOf(const LauncherItem& item)
{
    if (!item.title().empty())
        return item.title();
    const std::string& image = item.imageURL();
    const auto slash = image.rfind('/');
    return slash == std::string::npos ? image : image.substr(slash + 1);
}

} // namespace

ui::ViewDescription LauncherView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::Launcher;
    description.readOwnElementsOnly();
    // Only the current page is described.
    const auto index = static_cast<std::size_t>(std::max<std::int64_t>(0, m_currentPageIndex));
    if (index >= m_pages.size())
        return description;
    const std::int64_t columns = std::max<std::int64_t>(1, m_columnCount);
    const ui::Rect area = bounds();
    const auto me = ui::weakView(*this);
    const Page& page = m_pages[index];
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto& item = page[i];
        // Read in grid order: a place per item, a line per row.
        const double row = static_cast<double>(static_cast<std::int64_t>(i) / columns);
        const double column = static_cast<double>(static_cast<std::int64_t>(i) % columns);
        // Each element is placed at its row and column offset from the area's corner, so reading
        // order follows the grid.
        const ui::Rect place(area.minX() + column, area.minY() + row, 0.5, 0.5);
        const auto badge = item->badgeText();
        const ns::Weak<LauncherItem> weakItem(item);
        ui::ViewElement element { .frame = place,
            .placement = ui::ViewElement::Placement::Anchored,
            .text = readingOf(*item),
            .mark = badge && !badge->empty() ? " (" + *badge + ")" : "" };
        // Items are tappable only outside editing, matching selectItem, which ignores taps while
        // editing.
        if (!m_editing) {
            // The grid and item are captured weakly, so a kept description holds neither alive and
            // does nothing once either is gone.
            element.tap = [me, weakItem] {
                auto strong = me.lock();
                auto strongItem = weakItem.lock();
                if (strong && strongItem)
                    strong->selectItem(strongItem);
            };
        }
        description.elements.push_back(std::move(element));
        // While editing, each deletable item also gets a close element beside it, which calls
        // closeItem.
        if (m_editing && item->canDelete) {
            description.elements.push_back(ui::ViewElement { .frame = ui::Rect(place.minX() + 0.1, place.minY(), 0.1, 0.5),
                .placement = ui::ViewElement::Placement::Anchored,
                .text = "✕ " + readingOf(*item),
                .inertText = "",
                .tap = [me, weakItem] {
                    auto strong = me.lock();
                    auto strongItem = weakItem.lock();
                    if (strong && strongItem)
                        strong->closeItem(strongItem);
                } });
        }
    }
    if (m_pages.size() > 1) {
        // A drag sideways turns to the page beside the shown one.
        description.scrollsSideways = true;
        description.scroll = [me](ui::ScrollDirection direction) {
            auto strong = me.lock();
            if (!strong)
                return;
            // Right moves to the next page and Left to the previous; setCurrentPageIndex clamps at
            // both ends.
            if (direction == ui::ScrollDirection::Right)
                strong->setCurrentPageIndex(strong->currentPageIndex() + 1);
            else if (direction == ui::ScrollDirection::Left)
                strong->setCurrentPageIndex(strong->currentPageIndex() - 1);
        };
        // The page label is 1-based: index 1 of 3 pages reads "page 2/3".
        description.elements.push_back(ui::ViewElement { .frame = ui::Rect(area.minX(), area.maxY() - 1, 0.5, 0.5),
            .text = "page " + std::to_string(index + 1) + "/" + std::to_string(m_pages.size()) });
    }
    return description;
}

} // namespace fw
