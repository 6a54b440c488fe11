/*
 * Lays rows out as a vertical list of sections and keeps cells only for the rows on screen.
 * reloadData has computeGeometry ask the data source and delegate for counts, heights and section
 * views. placeFixedViews then turns those heights into y positions and the content size, and
 * tileRows asks for cells for the visible rows and recycles the rest through queues keyed by
 * identifier. Row insertions patch the stored heights in place; other updates fall back to a full
 * reload, which inside beginUpdates waits for the outermost endUpdates. Selection and the swipe or
 * editing delete button are kept as index paths, so cells can come and go.
 */
#include "uikit/TableView.h"

#include "uikit/Label.h"
#include "uikit/SystemCaption.h"
#include "uikit/TableViewCell.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {

// The height a delegate answered, or the table's own when it left it to the table.
double chosenHeight(double answered, double fallback)
{
    // Any negative answer falls back to the table's value; zero is kept as a real height, and
    // indexPathsForVisibleRows then never reports that row.
    return answered < 0 ? fallback : answered;
}

} // namespace

TableView::TableView() = default;

TableView::~TableView() = default;

ns::Ref<TableView> TableView::initWithFrame(const Rect& frame, TableViewStyle style)
{
    ScrollView::initWithFrame(frame);
    m_style = style;
    // Grouped tables start with 10-point section header and footer heights; plain tables keep the
    // defaults.
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight = 10;
        sectionFooterHeight = 10;
    }
    return self<TableView>();
}

ns::Ref<View> TableView::initWithFrame(const Rect& frame)
{
    return initWithFrame(frame, TableViewStyle::Plain);
}

ns::Ref<TableViewDelegate> TableView::delegate() const
{
    // The scroll view stores a single delegate; one that is not a TableViewDelegate reads back as
    // null here.
    return std::dynamic_pointer_cast<TableViewDelegate>(ScrollView::delegate());
}

void TableView::setDelegate(const ns::Ref<TableViewDelegate>& delegate)
{
    ScrollView::setDelegate(delegate);
}

void TableView::setTableHeaderView(const ns::Ref<View>& view)
{
    // Setting the same view again does nothing. A new view replaces the old one in the hierarchy,
    // and placeFixedViews runs because everything below it moves.
    if (m_tableHeaderView == view)
        return;
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = view;
    if (view)
        addSubview(view);
    placeFixedViews();
}

void TableView::setTableFooterView(const ns::Ref<View>& view)
{
    if (m_tableFooterView == view)
        return;
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = view;
    if (view)
        addSubview(view);
    placeFixedViews();
}

void TableView::setBackgroundView(const ns::Ref<View>& view)
{
    if (m_backgroundView == view)
        return;
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    // The background sits at index 0, behind the cells; tileRows inserts cells at index 1 when a
    // background exists.
    if (view)
        insertSubviewAtIndex(view, 0);
    placeFixedViews();
}

ns::Ref<View> TableView::makeSectionView(const std::optional<std::string>& title) const
{
    // No title gives no view; a title gives a label whose frame placeFixedViews sets later.
    if (!title)
        return nullptr;
    auto label = std::dynamic_pointer_cast<Label>(ns::alloc<Label>()->initWithFrame(Rect()));
    label->setText(*title);
    return label;
}

void TableView::reloadData()
{
    m_loaded = true;
    // Every shown cell goes back to its reuse queue before the map is cleared, so the data source
    // can dequeue it during tileRows.
    for (const auto& [indexPath, cell] : std::map<IndexPath, ns::Ref<TableViewCell>>(m_visible))
        enqueue(cell);
    m_visible.clear();
    for (const auto& section : m_sections) {
        if (section.headerView)
            section.headerView->removeFromSuperview();
        if (section.footerView)
            section.footerView->removeFromSuperview();
    }
    m_sections.clear();
    // The selection is dropped because its row may no longer exist after the reload.
    m_selected.reset();
    computeGeometry();
    // Section views are added only after computeGeometry has replaced the old set, which was
    // removed above.
    for (const auto& section : m_sections) {
        if (section.headerView)
            addSubview(section.headerView);
        if (section.footerView)
            addSubview(section.footerView);
    }
    placeFixedViews();
    // The rows may have changed under the swiped one: its button goes, as on the phone.
    hideDeleteConfirmation();
    // A list that shrank under the offset comes back to its end, unless a finger or a settle holds it.
    Point offset = contentOffset();
    Point highest = maximumContentOffset();
    if (!isDragging() && !isDecelerating() && offset.y > highest.y)
        setContentOffset({ offset.x, highest.y });
    // Tiling comes last, so cells are fetched for the final, possibly clamped offset.
    tileRows();
}

void TableView::computeGeometry()
{
    auto me = self<TableView>();
    auto source = dataSource();
    auto listener = delegate();
    // Negative counts from the data source count as zero; without a data source the table has no
    // sections.
    std::int64_t count = source ? std::max<std::int64_t>(0, source->numberOfSectionsInTableView(me)) : 0;
    m_sections.resize(std::size_t(count));
    for (std::int64_t s = 0; s < count; ++s) {
        Section& section = m_sections[std::size_t(s)];
        std::int64_t rows = source ? std::max<std::int64_t>(0, source->numberOfRowsInSection(me, s)) : 0;

        // A delegate's view wins over a title, and a title gives a label only when there is a data
        // source.
        section.headerView = listener ? listener->viewForHeaderInSection(me, s) : nullptr;
        if (!section.headerView && source)
            section.headerView = makeSectionView(source->titleForHeaderInSection(me, s));
        double header = listener ? listener->heightForHeaderInSection(me, s) : TableViewDelegate::kAutomaticHeight;
        // With a header view but no height answer, sectionHeaderHeight applies; with neither, the
        // header takes 0.
        section.headerHeight = chosenHeight(header, section.headerView ? sectionHeaderHeight : 0);

        section.rowHeights.resize(std::size_t(rows));
        for (std::int64_t r = 0; r < rows; ++r) {
            double height = listener ? listener->heightForRowAtIndexPath(me, IndexPath { s, r }) : TableViewDelegate::kAutomaticHeight;
            section.rowHeights[std::size_t(r)] = chosenHeight(height, rowHeight);
        }

        section.footerView = listener ? listener->viewForFooterInSection(me, s) : nullptr;
        if (!section.footerView && source)
            section.footerView = makeSectionView(source->titleForFooterInSection(me, s));
        double footer = listener ? listener->heightForFooterInSection(me, s) : TableViewDelegate::kAutomaticHeight;
        section.footerHeight = chosenHeight(footer, section.footerView ? sectionFooterHeight : 0);
    }
}

void TableView::placeFixedViews()
{
    double width = bounds().width();
    // One pass runs down the content: table header, then each section's header, rows and footer,
    // then table footer. A 44 table header and one section with header 10, rows 44 and 44 and
    // footer 10 give rowTops 54 and 98 and a content height of 152.
    double y = 0;
    if (m_tableHeaderView) {
        // Header and footer views keep their own height and are stretched to the table's width.
        m_tableHeaderView->setFrame(Rect(0, 0, width, m_tableHeaderView->frame().height()));
        y = m_tableHeaderView->frame().height();
    }
    for (auto& section : m_sections) {
        section.top = y;
        if (section.headerView)
            section.headerView->setFrame(Rect(0, y, width, section.headerHeight));
        y += section.headerHeight;
        section.rowTops.resize(section.rowHeights.size());
        for (std::size_t r = 0; r < section.rowHeights.size(); ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
        if (section.footerView)
            section.footerView->setFrame(Rect(0, y, width, section.footerHeight));
        y += section.footerHeight;
    }
    if (m_tableFooterView) {
        m_tableFooterView->setFrame(Rect(0, y, width, m_tableFooterView->frame().height()));
        y += m_tableFooterView->frame().height();
    }
    setContentSize(Size { width, y });
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    // Before the first reload there are no cells to place.
    if (m_loaded)
        tileRows();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> visible;
    Rect area = bounds();
    if (area.isEmpty())
        return visible;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.rowTops.empty())
            continue;
        // upper_bound finds the first row that starts below the top edge. The row before it may
        // straddle the edge, so the scan starts there: rowTops 0, 44 and 88 with minY 50 start r
        // at 1.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), area.minY());
        std::size_t r = first == section.rowTops.begin() ? 0 : std::size_t(first - section.rowTops.begin()) - 1;
        for (; r < section.rowTops.size() && section.rowTops[r] < area.maxY(); ++r) {
            double top = section.rowTops[r];
            double height = section.rowHeights[r];
            // Rows of zero height are never reported. The result comes out sorted by section and
            // then row, which the binary_search in tileRows relies on.
            if (height > 0 && top + height > area.minY())
                visible.push_back(IndexPath { std::int64_t(s), std::int64_t(r) });
        }
    }
    return visible;
}

void TableView::tileRows()
{
    // m_tiling keeps a nested call, made while cells are being placed, from running.
    if (m_tiling || !m_loaded)
        return;
    m_tiling = true;
    auto me = self<TableView>();
    std::vector<IndexPath> wanted = indexPathsForVisibleRows();

    // Cells for rows no longer wanted are recycled first, so the data source can dequeue them for
    // the new rows below.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            auto cell = it->second;
            it = m_visible.erase(it);
            enqueue(cell);
        } else {
            ++it;
        }
    }
    for (const IndexPath& indexPath : wanted) {
        Rect rect = rectForRowAtIndexPath(indexPath);
        if (auto found = m_visible.find(indexPath); found != m_visible.end()) {
            found->second->setFrame(rect);
            continue;
        }
        auto source = dataSource();
        // Without a data source no new cells can be made, so the loop stops.
        if (!source)
            break;
        auto cell = source->cellForRowAtIndexPath(me, indexPath);
        // A null cell leaves that row empty and unrecorded, so the next tiling asks for it again.
        if (!cell)
            continue;
        cell->setFrame(rect);
        // A new or reused cell takes its editing, selection and delete-button state from the table
        // before the delegate sees it.
        showEditingState(cell, indexPath, false);
        cell->setSelected(m_selected == indexPath, false);
        if (m_deleteConfirmationRow == indexPath)
            showDeleteButton(cell, indexPath);
        else
            cell->hideDeleteConfirmation();
        if (auto listener = delegate())
            listener->willDisplayCell(me, cell, indexPath);
        insertSubviewAtIndex(cell, m_backgroundView ? 1 : 0);
        m_visible[indexPath] = cell;
    }
    m_tiling = false;
}

void TableView::enqueue(const ns::Ref<TableViewCell>& cell)
{
    cell->removeFromSuperview();
    // Cells with an empty reuse identifier are only removed from the view, never queued.
    if (!cell->reuseIdentifier().empty())
        m_reuseQueues[cell->reuseIdentifier()].push_back(cell);
}

ns::Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto found = m_reuseQueues.find(identifier);
    if (found == m_reuseQueues.end() || found->second.empty())
        return nullptr;
    // The most recently queued cell is handed out, after prepareForReuse.
    auto cell = found->second.back();
    found->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::contentOffsetDidChange()
{
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    tileRows();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout loads the data, so a table shows its rows without an explicit reloadData.
    if (!m_loaded) {
        reloadData();
        return;
    }
    placeFixedViews();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation)
{
    endUpdatesOrReload();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    // Inside an update block, before the first load, or when insertRows rejects the change, the
    // whole table reloads (deferred inside a block).
    if (m_updateDepth > 0 || !m_loaded || !insertRows(indexPaths))
        endUpdatesOrReload();
}

bool TableView::insertRows(std::vector<IndexPath> indexPaths)
{
    auto me = self<TableView>();
    auto source = dataSource();
    // The section count must be unchanged; a change in sections is left to a full reload.
    if (!source || source->numberOfSectionsInTableView(me) != numberOfSections())
        return false;
    std::sort(indexPaths.begin(), indexPaths.end());
    // Sorting groups the paths by section and drops duplicates, so each group's size is the number
    // of new rows in that section.
    indexPaths.erase(std::unique(indexPaths.begin(), indexPaths.end()), indexPaths.end());
    // Each section touched must now count its old rows plus the inserted ones, and every inserted row
    // must fall inside its section as it now stands; otherwise the table loads again from scratch.
    for (auto first = indexPaths.begin(); first != indexPaths.end();) {
        const std::int64_t section = first->section;
        const auto last = std::find_if(first, indexPaths.end(), [&](const IndexPath& p) { return p.section != section; });
        // A section with 3 rows and inserts at rows 1 and 4 needs the data source to report 5
        // rows, and the last insert (row 4) must be below 5.
        const std::int64_t rows = numberOfRowsInSection(section) + std::int64_t(last - first);
        if (section < 0 || section >= numberOfSections() || first->row < 0 || (last - 1)->row >= rows
            || source->numberOfRowsInSection(me, section) != rows)
            return false;
        first = last;
    }

    // The rows after an inserted one move down: their cells, the selection and a shown delete button
    // follow them.
    auto moved = [&](IndexPath path) {
        for (const IndexPath& inserted : indexPaths)
            if (inserted.section == path.section && inserted.row <= path.row)
                ++path.row;
        return path;
    };
    std::map<IndexPath, ns::Ref<TableViewCell>> visible;
    for (auto& [indexPath, cell] : m_visible)
        visible.emplace(moved(indexPath), std::move(cell));
    m_visible = std::move(visible);
    if (m_selected)
        m_selected = moved(*m_selected);
    if (m_deleteConfirmationRow)
        m_deleteConfirmationRow = moved(*m_deleteConfirmationRow);

    // Only the inserted rows are measured; in ascending order each lands at its final place.
    auto listener = delegate();
    for (const IndexPath& indexPath : indexPaths) {
        auto& heights = m_sections[std::size_t(indexPath.section)].rowHeights;
        double height = listener ? listener->heightForRowAtIndexPath(me, indexPath) : TableViewDelegate::kAutomaticHeight;
        heights.insert(heights.begin() + std::ptrdiff_t(indexPath.row), chosenHeight(height, rowHeight));
    }
    // Recomputes the row tops and the content size, and retiles, which moves the kept cells and
    // fetches cells for the new rows.
    placeFixedViews();
    return true;
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation)
{
    endUpdatesOrReload();
}

void TableView::reloadSections(const std::vector<std::int64_t>&, TableViewRowAnimation)
{
    endUpdatesOrReload();
}

void TableView::insertSections(const std::vector<std::int64_t>&, TableViewRowAnimation)
{
    endUpdatesOrReload();
}

void TableView::deleteSections(const std::vector<std::int64_t>&, TableViewRowAnimation)
{
    endUpdatesOrReload();
}

void TableView::endUpdatesOrReload()
{
    // Inside beginUpdates only a flag is set; the reload happens once, at the outermost
    // endUpdates.
    if (m_updateDepth > 0)
        m_reloadAfterUpdates = true;
    else
        reloadData();
}

void TableView::beginUpdates()
{
    ++m_updateDepth;
}

void TableView::endUpdates()
{
    // An unbalanced endUpdates is ignored, so the depth never wraps below zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_reloadAfterUpdates) {
        m_reloadAfterUpdates = false;
        reloadData();
    }
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return std::int64_t(m_sections[std::size_t(section)].rowHeights.size());
}

bool TableView::exists(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRowsInSection(indexPath.section);
}

ns::Ref<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    auto found = m_visible.find(indexPath);
    return found == m_visible.end() ? nullptr : found->second;
}

std::vector<ns::Ref<TableViewCell>> TableView::visibleCells() const
{
    std::vector<ns::Ref<TableViewCell>> cells;
    cells.reserve(m_visible.size());
    for (const auto& [indexPath, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::optional<IndexPath> TableView::indexPathForCell(const ns::Ref<TableViewCell>& cell) const
{
    for (const auto& [indexPath, shown] : m_visible)
        if (shown == cell)
            return indexPath;
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.rowTops.empty() || point.y < section.rowTops.front())
            continue;
        auto after = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        // Sections whose first row starts below the point were skipped, so r is the last row
        // starting at or above point.y. A point in a header or footer misses every row and gives
        // nullopt.
        std::size_t r = std::size_t(after - section.rowTops.begin()) - 1;
        if (point.y < section.rowTops[r] + section.rowHeights[r])
            return IndexPath { std::int64_t(s), std::int64_t(r) };
    }
    return std::nullopt;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!exists(indexPath))
        return Rect();
    const Section& section = m_sections[std::size_t(indexPath.section)];
    std::size_t r = std::size_t(indexPath.row);
    return Rect(0, section.rowTops[r], bounds().width(), section.rowHeights[r]);
}

Rect TableView::rectForSection(std::int64_t index) const
{
    if (index < 0 || index >= numberOfSections())
        return Rect();
    const Section& section = m_sections[std::size_t(index)];
    double height = section.headerHeight + section.footerHeight;
    for (double row : section.rowHeights)
        height += row;
    return Rect(0, section.top, bounds().width(), height);
}

Rect TableView::rectForHeaderInSection(std::int64_t index) const
{
    if (index < 0 || index >= numberOfSections())
        return Rect();
    const Section& section = m_sections[std::size_t(index)];
    return Rect(0, section.top, bounds().width(), section.headerHeight);
}

Rect TableView::rectForFooterInSection(std::int64_t index) const
{
    Rect whole = rectForSection(index);
    // An out-of-range section gives the empty rect, which is passed on unchanged.
    if (whole == Rect())
        return whole;
    double height = m_sections[std::size_t(index)].footerHeight;
    return Rect(0, whole.maxY() - height, whole.width(), height);
}

ns::Ref<View> TableView::headerViewForSection(std::int64_t section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[std::size_t(section)].headerView : nullptr;
}

ns::Ref<View> TableView::footerViewForSection(std::int64_t section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[std::size_t(section)].footerView : nullptr;
}

void TableView::showSelection(const IndexPath& indexPath, bool selected, bool animated)
{
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(selected, animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition scrollPosition)
{
    // A null path clears any selection. Selecting in code sends no delegate messages.
    if (!indexPath) {
        if (m_selected)
            deselectRowAtIndexPath(*m_selected, animated);
        return;
    }
    if (!exists(*indexPath))
        return;
    // Selecting the row that is already selected skips the deselection and only shows it selected
    // again.
    if (m_selected && *m_selected != *indexPath)
        showSelection(*m_selected, false, animated);
    m_selected = *indexPath;
    showSelection(*indexPath, true, animated);
    if (scrollPosition != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // When the row is not the selected one, only its cell's look changes.
    if (m_selected == indexPath)
        m_selected.reset();
    showSelection(indexPath, false, animated);
}

void TableView::tapRowAtIndexPath(const IndexPath& indexPath)
{
    // A tap while a row shows its delete button only takes the button away.
    if (m_deleteConfirmationRow) {
        hideDeleteConfirmation();
        return;
    }
    // The permission that applies depends on whether the table is in editing mode.
    if (!exists(indexPath) || !(m_editing ? allowsSelectionDuringEditing : allowsSelection))
        return;
    auto me = self<TableView>();
    std::optional<IndexPath> target = indexPath;
    if (auto listener = delegate())
        target = listener->willSelectRowAtIndexPath(me, indexPath);
    if (!target || !exists(*target))
        return;
    // The previous row is deselected and the delegate told before the new row is selected; tapping
    // the selected row sends didSelect again without a deselect.
    if (m_selected && *m_selected != *target) {
        IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, false);
        if (auto listener = delegate())
            listener->didDeselectRowAtIndexPath(me, previous);
    }
    m_selected = *target;
    showSelection(*target, true, false);
    if (auto listener = delegate())
        listener->didSelectRowAtIndexPath(me, *target);
}

void TableView::tapAccessoryButtonForRowAtIndexPath(const IndexPath& indexPath)
{
    if (!exists(indexPath))
        return;
    if (auto listener = delegate())
        listener->accessoryButtonTappedForRowWithIndexPath(self<TableView>(), indexPath);
}

void TableView::setEditing(bool editing, bool animated)
{
    // A delete button belongs to the mode it was shown in.
    if (editing != m_editing)
        hideDeleteConfirmation();
    m_editing = editing;
    for (const auto& [indexPath, cell] : std::map<IndexPath, ns::Ref<TableViewCell>>(m_visible))
        showEditingState(cell, indexPath, animated);
}

void TableView::showEditingState(const ns::Ref<TableViewCell>& cell, const IndexPath& indexPath, bool animated)
{
    cell->setEditing(m_editing, animated);
    // The editing control appears only on rows whose editing style is Delete.
    if (m_editing && rowTakesDeletion(indexPath))
        cell->showEditingControl(Action(self<TableView>(), &TableView::editingControlTapped));
    else
        cell->hideEditingControl();
}

bool TableView::commitEditingForRowAtIndexPath(const IndexPath& indexPath)
{
    auto me = self<TableView>();
    auto source = dataSource();
    auto editor = std::dynamic_pointer_cast<TableViewEditingDataSource>(source);
    // Returns false without a change when the row or the editing data source is missing, or when
    // the row may not be edited.
    if (!exists(indexPath) || !editor || !source->canEditRowAtIndexPath(me, indexPath))
        return false;
    auto listener = delegate();
    TableViewCellEditingStyle style = listener ? listener->editingStyleForRowAtIndexPath(me, indexPath) : TableViewCellEditingStyle::Delete;
    if (style == TableViewCellEditingStyle::None)
        return false;
    // Outside editing mode, the commit is bracketed by willBegin and didEnd, as a swipe would be.
    bool swiped = !m_editing;
    if (swiped && listener)
        listener->willBeginEditingRowAtIndexPath(me, indexPath);
    editor->commitEditingStyle(me, style, indexPath);
    if (swiped)
        if (auto after = delegate())
            after->didEndEditingRowAtIndexPath(me, indexPath);
    return true;
}

bool TableView::rowTakesDeletion(const IndexPath& indexPath)
{
    auto me = self<TableView>();
    auto source = dataSource();
    // Needs an editing data source that allows the row; with no delegate, Delete is assumed.
    if (!exists(indexPath) || !std::dynamic_pointer_cast<TableViewEditingDataSource>(source) || !source->canEditRowAtIndexPath(me, indexPath))
        return false;
    auto listener = delegate();
    return !listener || listener->editingStyleForRowAtIndexPath(me, indexPath) == TableViewCellEditingStyle::Delete;
}

bool TableView::swipeRowAtIndexPath(const IndexPath& indexPath)
{
    if (m_editing)
        return false;
    // Swiping the row that already shows its button keeps the button and reports success.
    if (m_deleteConfirmationRow == indexPath)
        return true;
    if (m_deleteConfirmationRow)
        hideDeleteConfirmation();
    if (!rowTakesDeletion(indexPath))
        return false;
    auto me = self<TableView>();
    m_deleteConfirmationRow = indexPath;
    if (auto listener = delegate())
        listener->willBeginEditingRowAtIndexPath(me, indexPath);
    // The delegate may have changed the table.
    if (m_deleteConfirmationRow != indexPath)
        return false;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        showDeleteButton(cell, indexPath);
    return true;
}

void TableView::editingControlTapped(const ns::Ref<ns::Object>& sender)
{
    auto control = std::dynamic_pointer_cast<View>(sender);
    auto cell = control ? std::dynamic_pointer_cast<TableViewCell>(control->superview()) : nullptr;
    const std::optional<IndexPath> indexPath = cell ? indexPathForCell(cell) : std::nullopt;
    if (!m_editing || !indexPath)
        return;
    // A second tap on the same row's control only hides the button.
    const bool showing = m_deleteConfirmationRow == indexPath;
    hideDeleteConfirmation();
    if (showing || !rowTakesDeletion(*indexPath))
        return;
    m_deleteConfirmationRow = indexPath;
    showDeleteButton(cell, *indexPath);
}

void TableView::showDeleteButton(const ns::Ref<TableViewCell>& cell, const IndexPath& indexPath)
{
    auto me = self<TableView>();
    auto listener = delegate();
    // Without a delegate, the system's "Delete" caption is used.
    const std::string caption = listener ? listener->titleForDeleteConfirmationButtonForRowAtIndexPath(me, indexPath) : systemCaption("Delete");
    cell->showDeleteConfirmation(caption, Action(me, &TableView::deleteButtonTapped));
}

void TableView::hideDeleteConfirmation()
{
    if (!m_deleteConfirmationRow)
        return;
    const IndexPath indexPath = *m_deleteConfirmationRow;
    // Cleared before the cell and the delegate are told, so a delegate calling back finds no
    // button shown.
    m_deleteConfirmationRow.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->hideDeleteConfirmation();
    // Only a swipe began the row's editing.
    if (!m_editing)
        if (auto listener = delegate())
            listener->didEndEditingRowAtIndexPath(self<TableView>(), indexPath);
}

void TableView::deleteButtonTapped(const ns::Ref<ns::Object>&)
{
    if (!m_deleteConfirmationRow)
        return;
    auto me = self<TableView>();
    const IndexPath indexPath = *m_deleteConfirmationRow;
    const bool swiped = !m_editing;
    // Cleared before commitEditingStyle, so a reload started by the data source neither shows the
    // button again nor sends a second didEnd from hideDeleteConfirmation.
    m_deleteConfirmationRow.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->hideDeleteConfirmation();
    if (auto editor = std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource()); editor && exists(indexPath))
        editor->commitEditingStyle(me, TableViewCellEditingStyle::Delete, indexPath);
    if (!swiped)
        return;
    if (auto listener = delegate())
        listener->didEndEditingRowAtIndexPath(me, indexPath);
}

void TableView::dragWillBegin()
{
    // Starting a drag takes any delete button away.
    hideDeleteConfirmation();
}

bool TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to)
{
    auto me = self<TableView>();
    auto source = dataSource();
    // The destination may be one past the last row, such as row 3 in a section of 3 rows.
    bool destinationValid = to.section >= 0 && to.section < numberOfSections() && to.row >= 0 && to.row <= numberOfRowsInSection(to.section);
    if (!exists(from) || !destinationValid || !source || !source->canMoveRowAtIndexPath(me, from))
        return false;
    source->moveRowAtIndexPath(me, from, to);
    reloadData();
    return true;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    if (!exists(indexPath))
        return;
    Rect row = rectForRowAtIndexPath(indexPath);
    EdgeInsets inset = contentInset();
    double height = bounds().height();
    Point offset = contentOffset();
    // With bounds 460 high, zero insets and a row 44 high at y 500: Top gives 500, Middle gives
    // 522 − 230 = 292 and Bottom gives 544 − 460 = 84, each then clamped to the scrollable range.
    switch (position) {
    case TableViewScrollPosition::Top:
        offset.y = row.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        offset.y = row.midY() - (height - inset.top - inset.bottom) * 0.5 - inset.top;
        break;
    case TableViewScrollPosition::Bottom:
        offset.y = row.maxY() - height + inset.bottom;
        break;
    case TableViewScrollPosition::None:
        // None leaves the choice of offset to scrollRectToVisible, with no clamping here.
        scrollRectToVisible(row, animated);
        return;
    }
    Point low = minimumContentOffset();
    Point high = maximumContentOffset();
    offset.y = std::clamp(offset.y, low.y, high.y);
    setContentOffset(offset, animated);
}

ViewDescription TableView::describe() const
{
    ViewDescription description = ScrollView::describe();
    description.role = ViewRole::Table;
    // Only a description already marked as scrolling is flagged as vertical.
    if (description.scroll)
        description.scrollsVertically = true;
    return description;
}

} // namespace ui
