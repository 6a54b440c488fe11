#pragma once
// A scrolling list of rows in sections, fed by a data source and told about by a delegate (also the
// scroll view's delegate), both not retained.
//
// reloadData asks the data source for the counts and the delegate for every height (rowHeight and the
// section header and footer heights where the delegate does not answer; a section header or footer
// without a view or title is 0 high), sets the content size from them (table header view, then each
// section's header, rows and footer, then the table footer view), and then asks for the cells of the
// VISIBLE rows only: the rows whose rectangle meets the bounds (frame size at the content offset). When
// the content offset or the size changes, rows that left the view give their cells back to the reuse
// queue of their identifier and cells are asked for the rows that came into view, each told to the
// delegate's willDisplayCell first. A table that was never loaded loads at its first layout pass.
// An insertion of rows into the sections the table has asks the delegate for the heights of the new rows
// only (index paths as the rows stand after it): the rows below move down with their cells, the
// selection and a shown delete button, and the cells of rows that came into view are asked for. Inside
// beginUpdates/endUpdates, on a table not loaded yet, or when the data source's counts do not match the
// insertion, it reloads the whole table instead, as do deletions and reloads of rows and sections.
//
// dequeueReusableCellWithIdentifier hands out a queued cell after its prepareForReuse. tapRowAtIndexPath
// is how the console and tests tap a row: willSelect, then the deselection of the row selected before
// (didDeselect), then the selection (the visible cell shows selected) and didSelect.
//
// Main thread only.

#include "uikit/IndexPath.h"
#include "uikit/ScrollView.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

enum class TableViewStyle : std::int64_t {
    Plain = 0,
    Grouped = 1,
};

enum class TableViewCellSeparatorStyle : std::int64_t {
    None = 0,
    SingleLine = 1,
    SingleLineEtched = 2,
};

enum class TableViewScrollPosition : std::int64_t {
    None = 0,
    Top = 1,
    Middle = 2,
    Bottom = 3,
};

enum class TableViewRowAnimation : std::int64_t {
    Fade = 0,
    Right = 1,
    Left = 2,
    Top = 3,
    Bottom = 4,
    None = 5,
    Middle = 6,
    Automatic = 100,
};

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 22;
    static constexpr double kDefaultSectionFooterHeight = 22;

    TableView();
    ~TableView() override;

    // The designated initialiser; initWithFrame makes a plain table.
    virtual ns::Ref<TableView> initWithFrame(const Rect& frame, TableViewStyle style);
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    TableViewStyle style() const { return m_style; }

    // Not retained. The delegate is the scroll view's delegate too.
    ns::Ref<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const ns::Ref<TableViewDataSource>& dataSource) { m_dataSource = dataSource; }
    ns::Ref<TableViewDelegate> delegate() const;
    void setDelegate(const ns::Ref<TableViewDelegate>& delegate);

    double rowHeight = kDefaultRowHeight;
    double sectionHeaderHeight = kDefaultSectionHeaderHeight;
    double sectionFooterHeight = kDefaultSectionFooterHeight;
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    std::optional<Color> separatorColor;
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;

    // Above the first section and below the last; each a subview while set, as wide as the table.
    const ns::Ref<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(const ns::Ref<View>& view);
    const ns::Ref<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(const ns::Ref<View>& view);
    // Behind everything, the size of the table; it does not scroll.
    const ns::Ref<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const ns::Ref<View>& view);

    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    void insertSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    // Changes between these two are shown once, at endUpdates.
    void beginUpdates();
    void endUpdates();

    // What the last load counted.
    std::int64_t numberOfSections() const { return std::int64_t(m_sections.size()); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const;

    // The cell shown for the row, or null when the row is not on screen.
    ns::Ref<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    // The cells on screen, in row order.
    std::vector<ns::Ref<TableViewCell>> visibleCells() const;
    // The rows whose rectangles meet the bounds, in order (from the geometry, whether or not their cells
    // were made yet).
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const ns::Ref<TableViewCell>& cell) const;
    // The row under a point in content coordinates.
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    // In content coordinates; the zero rectangle for a row that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForSection(std::int64_t section) const;
    Rect rectForHeaderInSection(std::int64_t section) const;
    Rect rectForFooterInSection(std::int64_t section) const;

    // A queued cell of the identifier, after its prepareForReuse; null when none waits.
    ns::Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    // Selection, without telling the delegate (as on the platform).
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition scrollPosition);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // A tap on a row, telling the delegate. Does nothing for a row that does not exist, or when
    // selection is not allowed (in the current editing mode).
    void tapRowAtIndexPath(const IndexPath& indexPath);
    // A tap on a row's detail disclosure button.
    void tapAccessoryButtonForRowAtIndexPath(const IndexPath& indexPath);

    // Editing: the table and its visible cells edit; the data source commits changes. While the table edits,
    // each row that can be deleted (as for a swipe: the data source carries out deletions and lets the row be
    // edited, and the delegate's editing style for it is delete) shows its editing control at its left
    // (TableViewCell's); a tap on the control shows the row's delete button, captioned with the delegate's
    // delete confirmation title, and a second tap takes it away. A tap on that button commits the deletion to
    // the data source (commitEditingStyle); the delegate hears no willBegin/didEndEditing for rows of an
    // editing table. Changing the editing mode takes a row's delete button away.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    // The swipe-to-delete and the editing control of a row, at once: when the data source carries out edits
    // (TableViewEditingDataSource) and lets the row be edited, and the delegate's editing style is not none,
    // commits that style to the data source (delegate
    // told willBeginEditing and didEndEditing around it when the table was not editing). Answers
    // whether it committed.
    bool commitEditingForRowAtIndexPath(const IndexPath& indexPath);
    // A row moved by its reorder control: when the data source lets it move, tells it and reloads.
    bool moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);

    // Swipe-to-delete, as a finger's swipe across a row does on the phone: when the table is not editing,
    // the data source carries out deletions (TableViewEditingDataSource) and lets the row be edited, and the
    // delegate's editing style for it is delete, the delegate hears willBeginEditingRowAtIndexPath and the
    // row shows its delete button (TableViewCell's), captioned
    // with the delegate's delete confirmation title. A tap on the button commits the deletion to the data
    // source (commitEditingStyle), then the delegate hears didEndEditingRowAtIndexPath. A tap on a row, a
    // drag of the list, editing, a swipe of another row or a reload (the rows may have changed under it)
    // takes the button away instead (the delegate hears didEndEditing too). Answers whether the button shows.
    bool swipeRowAtIndexPath(const IndexPath& indexPath);
    // The row whose delete button shows (swiped, or through its editing control); none while no row's does.
    std::optional<IndexPath> indexPathForRowShowingDeleteButton() const { return m_deleteConfirmationRow; }
    // Takes the row's delete button away (after a swipe, the delegate hears didEndEditingRowAtIndexPath).
    void hideDeleteConfirmation();

    // Scrolls so that the row stands at the position (None: as little as needed), within the limits.
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // The section header and footer views made for the last load, where a section has one.
    ns::Ref<View> headerViewForSection(std::int64_t section) const;
    ns::Ref<View> footerViewForSection(std::int64_t section) const;

    void layoutSubviews() override;
    // A scroll view whose rows (the cells) read each as one piece; it moves up and down, as a list bounces
    // whatever its height.
    ViewDescription describe() const override;

protected:
    void contentOffsetDidChange() override;
    void dragWillBegin() override;

private:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
        ns::Ref<View> headerView;
        ns::Ref<View> footerView;
        double top = 0;               // where the section starts in the content
        std::vector<double> rowTops;  // where each row starts in the content
    };

    bool exists(const IndexPath& indexPath) const;
    void computeGeometry();
    // The incremental insertion (see the class comment); false, having changed nothing, when the counts
    // do not allow it.
    bool insertRows(std::vector<IndexPath> indexPaths);
    void tileRows();
    void placeFixedViews();
    void enqueue(const ns::Ref<TableViewCell>& cell);
    void endUpdatesOrReload();
    void showSelection(const IndexPath& indexPath, bool selected, bool animated);
    ns::Ref<View> makeSectionView(const std::optional<std::string>& title) const;
    // Whether the row can be deleted by a person: the data source carries out deletions and lets the row be
    // edited, and the delegate's editing style for it is delete.
    bool rowTakesDeletion(const IndexPath& indexPath);
    // The cell's editing state for its row: editing with the table, and its editing control while the
    // table edits and the row can be deleted.
    void showEditingState(const ns::Ref<TableViewCell>& cell, const IndexPath& indexPath, bool animated);
    // Shows the delete button on the row's cell.
    void showDeleteButton(const ns::Ref<TableViewCell>& cell, const IndexPath& indexPath);
    // The target of a delete button: commits the deletion of its row.
    void deleteButtonTapped(const ns::Ref<ns::Object>& sender);
    // The target of an editing control: shows its row's delete button, or takes it away.
    void editingControlTapped(const ns::Ref<ns::Object>& sender);

    TableViewStyle m_style = TableViewStyle::Plain;
    ns::Weak<TableViewDataSource> m_dataSource;
    ns::Ref<View> m_tableHeaderView;
    ns::Ref<View> m_tableFooterView;
    ns::Ref<View> m_backgroundView;
    std::vector<Section> m_sections;
    bool m_loaded = false;
    bool m_tiling = false;
    int m_updateDepth = 0;
    bool m_reloadAfterUpdates = false;
    std::map<IndexPath, ns::Ref<TableViewCell>> m_visible;
    std::map<std::string, std::vector<ns::Ref<TableViewCell>>> m_reuseQueues;
    std::optional<IndexPath> m_selected;
    // The row whose delete button shows: swiped while the table does not edit, or through its editing
    // control while it does.
    std::optional<IndexPath> m_deleteConfirmationRow;
    bool m_editing = false;
};

} // namespace ui
