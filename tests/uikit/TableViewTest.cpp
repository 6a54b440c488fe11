/*
 * Tests the table view against a recording data source and delegate. The table loads only visible
 * rows, queues off-screen cells for reuse, and places rows, headers and footers from delegate
 * heights. Taps select through willSelect/didSelect/didDeselect. Reloads, batched updates and
 * insertions are exercised, and so are scrolling, drag bounce, and delete editing by swipe or by
 * the editing-mode control. The fixture builds a 320 by 400 plain table with one ListSource as
 * both data source and delegate; MainLoopFixture supplies advance() for time-driven settling.
 */
#include "support/MainLoopFixture.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TableViewCellEditingControl.h"
#include "uikit/TableViewDataSource.h"
#include "uikit/TableViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// A cell that counts how often it was prepared for reuse.
class CountingCell : public TableViewCell {
public:
    // Incremented after the base reset, so it counts completed reuses only.
    int reuses = 0;
    void prepareForReuse() override
    {
        // The base reset runs first, so the selection and highlight clearing the tests check still
        // happens.
        TableViewCell::prepareForReuse();
        ++reuses;
    }
};

// Rows per section as given; every cell is asked for through the reuse queue, and every call is
// written down.
class ListSource : public TableViewDataSource, public TableViewDelegate {
public:
    // One section of 100 rows; at the default 44-point height that gives 4400 points of content.
    std::vector<std::int64_t> rows { 100 };
    std::map<IndexPath, double> heights; // rows not listed leave the height to the table
    // Each index path in the order the table asked for its cell, so tests can check both which
    // rows were loaded and in what order.
    std::vector<IndexPath> cellsAsked;
    std::vector<IndexPath> heightsAsked;
    std::vector<std::string> events;
    // Counts only cells allocated because the reuse queue was empty.
    int cellsMade = 0;
    // When set, willSelect answers this row in place of the tapped one.
    std::optional<IndexPath> redirectSelection;
    // When true, willSelect answers no row, which the table treats as a refused selection.
    bool refuseSelection = false;

    std::int64_t numberOfSectionsInTableView(const ns::Ref<TableView>&) override { return std::int64_t(rows.size()); }
    std::int64_t numberOfRowsInSection(const ns::Ref<TableView>&, std::int64_t section) override
    {
        return rows[std::size_t(section)];
    }
    ns::Ref<TableViewCell> cellForRowAtIndexPath(const ns::Ref<TableView>& table, const IndexPath& indexPath) override
    {
        cellsAsked.push_back(indexPath);
        // The queue is tried first; a new CountingCell is made only when it is empty, which is
        // what cellsMade measures.
        auto cell = table->dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = ns::alloc<CountingCell>()->initWithStyle(TableViewCellStyle::Subtitle, "Row");
            ++cellsMade;
        }
        // Set on every call, so a reused cell never keeps the text of its previous row.
        cell->textLabel()->setText("row " + indexPath.description());
        return cell;
    }
    double heightForRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override
    {
        heightsAsked.push_back(indexPath);
        auto found = heights.find(indexPath);
        // Unlisted rows answer kAutomaticHeight, so the table falls back to its own rowHeight.
        return found == heights.end() ? kAutomaticHeight : found->second;
    }
    std::optional<IndexPath> willSelectRowAtIndexPath(const ns::Ref<TableView>& table, const IndexPath& indexPath) override
    {
        // Notes whether a row is still selected when willSelect runs, which shows that the old row
        // is deselected only afterwards.
        events.push_back("willSelect " + indexPath.description() + (table->indexPathForSelectedRow() ? " (one selected)" : ""));
        if (refuseSelection)
            return std::nullopt;
        // A refusal wins over a redirect; otherwise the redirect, if any, replaces the tapped row.
        return redirectSelection ? redirectSelection : indexPath;
    }
    void didSelectRowAtIndexPath(const ns::Ref<TableView>& table, const IndexPath& indexPath) override
    {
        auto cell = table->cellForRowAtIndexPath(indexPath);
        // Records whether the cell is already selected by the time didSelect fires.
        events.push_back("didSelect " + indexPath.description() + (cell && cell->isSelected() ? " (cell selected)" : ""));
    }
    void didDeselectRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override
    {
        events.push_back("didDeselect " + indexPath.description());
    }
};

// A list whose rows but the first can be deleted; it records the editing calls it receives.
struct EditingSource : ListSource, TableViewEditingDataSource {
    std::vector<std::string> edits;
    // Row 0 of every section is kept; all other rows can be edited.
    bool canEditRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override { return indexPath.row != 0; }
    void commitEditingStyle(const ns::Ref<TableView>& table, TableViewCellEditingStyle style, const IndexPath& indexPath) override
    {
        edits.push_back("commit " + std::to_string(int(style)) + " " + indexPath.description());
        // The model count is lowered before deleteRows, so the table sees counts that match the
        // deletion. Only section 0 is changed, so this source fits single-section lists.
        --rows[0];
        table->deleteRowsAtIndexPaths({ indexPath }, TableViewRowAnimation::Fade);
    }
    void willBeginEditingRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override
    {
        edits.push_back("willBegin " + indexPath.description());
    }
    void didEndEditingRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override
    {
        edits.push_back("didEnd " + indexPath.description());
    }
};

class TableViewTest : public testing_support::MainLoopFixture {
protected:
    TableViewTest()
    {
        // 400 points of height over 44-point rows shows 10 rows at offset 0.
        table = ns::alloc<TableView>()->initWithFrame(Rect(0, 0, 320, 400), TableViewStyle::Plain);
        source = std::make_shared<ListSource>();
        table->setDataSource(source);
        table->setDelegate(source);
    }

    // Both ends are included: rowsOfSection0(2, 11) gives ten paths.
    static std::vector<IndexPath> rowsOfSection0(std::int64_t first, std::int64_t last)
    {
        std::vector<IndexPath> paths;
        for (std::int64_t r = first; r <= last; ++r)
            paths.push_back(IndexPath { 0, r });
        return paths;
    }

    ns::Ref<TableView> table;
    std::shared_ptr<ListSource> source;
};

TEST_F(TableViewTest, AsksOnlyForTheVisibleRows)
{
    table->reloadData();
    // 400 points of 44-point rows: rows 0 to 9 (row 9 starts at 396).
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(0, 9));
    // 100 rows of 44 points make 4400 points of content.
    EXPECT_EQ(table->contentSize(), (Size { 320, 4400 }));
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsOfSection0(0, 9));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath { 0, 9 }));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 10 }));

    source->cellsAsked.clear();
    // 440 is exactly ten rows, so the window 440 to 840 covers rows 10 to 19 (row 19 starts at
    // 836).
    table->setContentOffset(Point { 0, 440 });
    // Rows 10 to 19 came into view: exactly those were asked for; rows 0 to 9 left it.
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(10, 19));
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsOfSection0(10, 19));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 9 }));
    // Row 12 starts at 12 * 44 = 528.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath { 0, 12 })->frame(), Rect(0, 528, 320, 44));

    source->cellsAsked.clear();
    table->setContentOffset(Point { 0, 490 }); // row 20 (from 880) comes in, row 10 (to 484) goes
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(20, 20));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 10 }));
}

TEST_F(TableViewTest, CellsThatLeaveAreReusedAfterPrepareForReuse)
{
    table->reloadData();
    // The ten on-screen rows each needed a new cell, since the queue starts empty.
    ASSERT_EQ(source->cellsMade, 10);
    auto firstCell = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath(IndexPath { 0, 0 }));
    table->selectRowAtIndexPath(IndexPath { 0, 0 }, false, TableViewScrollPosition::None);
    ASSERT_TRUE(firstCell->isSelected());

    // All ten cells leave the view and are queued; rows 10 to 19 then dequeue them, so no cell is
    // allocated.
    table->setContentOffset(Point { 0, 440 });
    EXPECT_EQ(source->cellsMade, 10) << "the ten cells that left were handed out again";
    EXPECT_EQ(firstCell->reuses, 1);
    EXPECT_FALSE(firstCell->isSelected()) << "reuse clears the selected state";
    // The reused cell now serves one of the visible rows, so the table still maps it to an index
    // path.
    EXPECT_EQ(table->indexPathForCell(firstCell).has_value(), true);
    EXPECT_EQ(firstCell->superview(), table);

    // A cell without an identifier is not queued.
    auto plain = table->dequeueReusableCellWithIdentifier("Other");
    EXPECT_FALSE(plain);
}

TEST_F(TableViewTest, HeightsFromTheDelegateGiveTheContentAndTheVisibleRange)
{
    source->rows = { 3, 4 };
    source->heights = { { IndexPath { 0, 0 }, 100 }, { IndexPath { 0, 1 }, 0 }, { IndexPath { 1, 0 }, 300 }, { IndexPath { 1, 2 }, 10 } };
    table->rowHeight = 50;
    auto header = ns::alloc<View>()->initWithFrame(Rect(0, 0, 100, 30));
    table->setTableHeaderView(header);
    table->reloadData();

    // Header 30; section 0: 100, 0, 50; section 1: 300, 50, 10, 50.
    EXPECT_EQ(table->contentSize().height, 30 + 150 + 410);
    EXPECT_EQ(header->frame(), Rect(0, 0, 320, 30));
    // Row [1, 1] starts after the header, section 0 and row [1, 0]: 30 + 150 + 300 = 480.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 1, 1 }), Rect(0, 480, 320, 50));
    // A row past the section's end gets an empty rect, not a clamped one.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 1, 9 }), Rect());
    EXPECT_EQ(table->numberOfRowsInSection(1), 4);
    // A zero-high row is never visible; the 300-point row reaches to 480.
    EXPECT_EQ(table->indexPathsForVisibleRows(),
        (std::vector<IndexPath> { { 0, 0 }, { 0, 2 }, { 1, 0 } }));

    struct Case {
        double y;
        std::optional<IndexPath> row;
    };
    // Point checks: 10 falls in the header; 130 is where the zero-high row [0, 1] and [0, 2] both
    // start, and answers [0, 2]; [1, 2] covers 530 to 540; [1, 3] covers 540 to 590, and 590 is
    // past the end.
    const Case points[] = { { 10, std::nullopt }, { 30, IndexPath { 0, 0 } }, { 130, IndexPath { 0, 2 } }, { 479, IndexPath { 1, 0 } },
        { 535, IndexPath { 1, 2 } }, { 589, IndexPath { 1, 3 } }, { 590, std::nullopt } };
    for (const auto& p : points) {
        SCOPED_TRACE(p.y);
        EXPECT_EQ(table->indexPathForRowAtPoint(Point { 5, p.y }), p.row);
    }

    source->cellsAsked.clear();
    // Row [1, 0] was already on screen with its cell, so only the three rows that came in are
    // asked for.
    table->setContentOffset(Point { 0, 190 }); // 190 to 590: the end of the list
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath> { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 1, 3 } }));
    EXPECT_EQ(source->cellsAsked, (std::vector<IndexPath> { { 1, 1 }, { 1, 2 }, { 1, 3 } }));
}

TEST_F(TableViewTest, SectionTitlesAndFooterViewTakeTheirPlaces)
{
    struct TitledSource : ListSource {
        std::optional<std::string> titleForHeaderInSection(const ns::Ref<TableView>&, std::int64_t section) override
        {
            // Only section 1 has a title; section 0 gets no header view and takes no header space.
            return section == 1 ? std::optional<std::string>("Second") : std::nullopt;
        }
    };
    auto titled = std::make_shared<TitledSource>();
    titled->rows = { 2, 2 };
    table->setDataSource(titled);
    table->setDelegate(titled);
    auto footer = ns::alloc<View>()->initWithFrame(Rect(0, 0, 320, 60));
    table->setTableFooterView(footer);
    table->reloadData();

    EXPECT_FALSE(table->headerViewForSection(0));
    auto label = std::dynamic_pointer_cast<Label>(table->headerViewForSection(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Second");
    // Section 0's two rows end at 88, and the title label sits there, full width.
    EXPECT_EQ(label->frame(), Rect(0, 88, 320, TableView::kDefaultSectionHeaderHeight));
    // The header's 22 points push section 1's first row to 110.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath { 1, 0 }).y(), 88 + 22);
    // Section 1's two rows end at 110 + 88 = 198, where the footer starts; its 60 points end the
    // content at 258.
    EXPECT_EQ(footer->frame(), Rect(0, 88 + 22 + 88, 320, 60));
    EXPECT_EQ(table->contentSize().height, 88 + 22 + 88 + 60);
}

TEST_F(TableViewTest, TapSelectsThroughTheDelegateInOrder)
{
    table->reloadData();
    table->tapRowAtIndexPath(IndexPath { 0, 2 });
    table->tapRowAtIndexPath(IndexPath { 0, 5 });
    // The order shows that willSelect still sees row 2 selected, that row 2 is deselected between
    // willSelect and didSelect, and that the new cell is already selected when didSelect fires.
    EXPECT_EQ(source->events,
        (std::vector<std::string> { "willSelect [0, 2]", "didSelect [0, 2] (cell selected)", "willSelect [0, 5] (one selected)",
            "didDeselect [0, 2]", "didSelect [0, 5] (cell selected)" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 5 }));
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 2 })->isSelected());

    struct Case {
        const char* name;
        std::function<void()> arrange;
        IndexPath tapped;
        std::vector<std::string> events;
        std::optional<IndexPath> selected;
    };
    // A tap on a row past the end, a tap with selection turned off, and a tap while editing all
    // reach no delegate call and keep row 5.
    const Case cases[] = {
        { "the delegate refuses", [&] { source->refuseSelection = true; }, IndexPath { 0, 1 }, { "willSelect [0, 1] (one selected)" },
            IndexPath { 0, 5 } },
        { "the delegate picks another row", [&] { source->redirectSelection = IndexPath { 0, 7 }; }, IndexPath { 0, 1 },
            { "willSelect [0, 1] (one selected)", "didDeselect [0, 5]", "didSelect [0, 7] (cell selected)" }, IndexPath { 0, 7 } },
        { "a row that does not exist", [] {}, IndexPath { 0, 100 }, {}, IndexPath { 0, 5 } },
        { "selection not allowed", [&] { table->allowsSelection = false; }, IndexPath { 0, 1 }, {}, IndexPath { 0, 5 } },
        { "not while editing", [&] { table->setEditing(true); }, IndexPath { 0, 1 }, {}, IndexPath { 0, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the settings an earlier case may have changed, then selects row 5
        // without a tap; events are cleared afterwards so only the tap's calls are compared.
        table->allowsSelection = true;
        table->setEditing(false);
        source->refuseSelection = false;
        source->redirectSelection.reset();
        table->selectRowAtIndexPath(IndexPath { 0, 5 }, false, TableViewScrollPosition::None);
        source->events.clear();
        c.arrange();
        table->tapRowAtIndexPath(c.tapped);
        EXPECT_EQ(source->events, c.events);
        EXPECT_EQ(table->indexPathForSelectedRow(), c.selected);
    }
}

TEST_F(TableViewTest, ReloadAfterTheListShrankKeepsTheOffsetInTheContent)
{
    table->reloadData();
    // Offset 3000 shows rows about 68 to 77, and the tap then selects row 70.
    table->setContentOffset(Point { 0, 3000 });
    table->tapRowAtIndexPath(IndexPath { 0, 70 });
    source->rows = { 12 };
    source->cellsAsked.clear();
    // The count fell from 100 to 12, which one deleted row does not explain, so the table reloads
    // everything.
    table->deleteRowsAtIndexPaths({ IndexPath { 0, 12 } }, TableViewRowAnimation::Fade);
    // 12 rows make 528 points, so the largest offset is 528 - 400 = 128 and the old 3000 is pulled
    // back to it.
    EXPECT_EQ(table->contentOffset().y, 12 * 44 - 400);
    // At offset 128 the window reaches from inside row 2 (88 to 132) to the end of row 11 at 528.
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsOfSection0(2, 11));
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(2, 11));
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "a reload forgets the selection";

    source->rows = { 0 };
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().empty());
    // With no rows there is no content, so the offset falls back to 0.
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, UpdatesReloadOnceAtTheirEnd)
{
    table->reloadData();
    source->cellsAsked.clear();
    table->beginUpdates();
    // Between beginUpdates and endUpdates these changes ask for no cells; the counts are
    // unchanged, and endUpdates loads the visible rows 0 to 9 once.
    table->insertRowsAtIndexPaths({ IndexPath { 0, 0 } }, TableViewRowAnimation::Top);
    table->deleteSections({ 0 }, TableViewRowAnimation::Fade);
    EXPECT_TRUE(source->cellsAsked.empty());
    table->endUpdates();
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(0, 9));
}

// An insertion measures only the new rows; the rows below move down with their cells and the selection, and
// only rows that came into view are asked for. Counts that do not match the insertion reload everything.
TEST_F(TableViewTest, InsertedRowsAreMeasuredAloneAndPushTheRowsBelowDown)
{
    struct Case {
        const char* name;
        std::vector<IndexPath> inserted;
        std::int64_t rowsAfter;
        std::vector<IndexPath> heightsAsked;
        std::vector<IndexPath> cellsAsked;
        std::optional<IndexPath> selectedAfter; // row 2 selected before; a reload forgets it
    };
    // Rows at the end are off screen, so only their heights are asked and row 2 keeps its
    // selection. Rows given as [0, 1], [0, 0] are measured in order and come into view, pushing
    // the selected row 2 to 4 with its cell. One insertion for a count that rose by two reloads
    // all 102 heights and loses the selection.
    const Case cases[] = {
        { "two rows at the end", { { 0, 100 }, { 0, 101 } }, 102, { { 0, 100 }, { 0, 101 } }, {}, IndexPath { 0, 2 } },
        { "two rows at the top, given out of order", { { 0, 1 }, { 0, 0 } }, 102, { { 0, 0 }, { 0, 1 } },
            { { 0, 0 }, { 0, 1 } }, IndexPath { 0, 4 } },
        { "counts that do not match", { { 0, 0 } }, 102, rowsOfSection0(0, 101), rowsOfSection0(0, 9), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh load of 100 rows with row 2 selected, and only the
        // insertion's calls are recorded.
        source->rows = { 100 };
        table->reloadData();
        table->selectRowAtIndexPath(IndexPath { 0, 2 }, false, TableViewScrollPosition::None);
        auto selectedCell = table->cellForRowAtIndexPath(IndexPath { 0, 2 });
        source->heightsAsked.clear();
        source->cellsAsked.clear();

        source->rows = { c.rowsAfter };
        table->insertRowsAtIndexPaths(c.inserted, TableViewRowAnimation::None);

        EXPECT_EQ(source->heightsAsked, c.heightsAsked);
        EXPECT_EQ(source->cellsAsked, c.cellsAsked);
        EXPECT_EQ(table->numberOfRowsInSection(0), c.rowsAfter);
        EXPECT_EQ(table->contentSize().height, 44 * c.rowsAfter);
        EXPECT_EQ(table->indexPathsForVisibleRows(), rowsOfSection0(0, 9));
        EXPECT_EQ(table->indexPathForSelectedRow(), c.selectedAfter);
        if (c.selectedAfter) {
            // The cell itself is moved, not a new one, and its frame matches the row's new place.
            EXPECT_EQ(table->cellForRowAtIndexPath(*c.selectedAfter), selectedCell);
            EXPECT_EQ(selectedCell->frame(), table->rectForRowAtIndexPath(*c.selectedAfter));
            EXPECT_TRUE(selectedCell->isSelected());
        }
    }
}

TEST_F(TableViewTest, ScrollToRowPlacesItWithinTheLimits)
{
    table->reloadData();
    struct Case {
        const char* name;
        IndexPath row;
        TableViewScrollPosition position;
        double y;
    };
    // Worked offsets for row 20, spanning 880 to 924: Middle is 902 - 200 = 702 and Bottom is 924
    // - 400 = 524. Row 99 at Top would need 4356, clamped to 4400 - 400 = 4000; row 0 at Bottom
    // would need 44 - 400, clamped to 0.
    const Case cases[] = {
        { "top", IndexPath { 0, 20 }, TableViewScrollPosition::Top, 880 },
        { "middle", IndexPath { 0, 20 }, TableViewScrollPosition::Middle, 880 + 22 - 200 },
        { "bottom", IndexPath { 0, 20 }, TableViewScrollPosition::Bottom, 880 + 44 - 400 },
        { "the last row at the top stops at the end", IndexPath { 0, 99 }, TableViewScrollPosition::Top, 4400 - 400 },
        { "the first row at the bottom stops at the start", IndexPath { 0, 0 }, TableViewScrollPosition::Bottom, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->scrollToRowAtIndexPath(c.row, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.y);
        // Whatever the clamp, the scrolled-to row ends up on screen with a cell.
        EXPECT_TRUE(table->cellForRowAtIndexPath(c.row));
    }
}

TEST_F(TableViewTest, DraggingTheTableTilesAndBouncesBack)
{
    table->reloadData();
    // A drag past the top is not clamped: the window -100 to 300 shows only rows 0 to 6 (row 6
    // spans 264 to 308).
    table->drag(Point { 0, -100 });
    EXPECT_EQ(table->contentOffset().y, -100);
    EXPECT_EQ(table->indexPathsForVisibleRows(), rowsOfSection0(0, 6));
    // After the settle time the offset springs back to 0 and rows 7 to 9 are loaded again.
    advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->visibleCells().size(), 10u);
}

TEST_F(TableViewTest, SwipeDeleteCommitsThroughTheDataSource)
{
    auto editing = std::make_shared<EditingSource>();
    editing->rows = { 5 };
    table->setDataSource(editing);
    table->setDelegate(editing);
    table->reloadData();

    // Row 0 is refused by canEditRowAtIndexPath, so nothing is committed or logged.
    EXPECT_FALSE(table->commitEditingForRowAtIndexPath(IndexPath { 0, 0 }));
    EXPECT_TRUE(table->commitEditingForRowAtIndexPath(IndexPath { 0, 3 }));
    // Outside editing mode, a commit is wrapped in willBegin and didEnd for the row.
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "willBegin [0, 3]", "commit 1 [0, 3]", "didEnd [0, 3]" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);

    editing->edits.clear();
    table->setEditing(true);
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath { 0, 1 })->isEditing());
    EXPECT_TRUE(table->commitEditingForRowAtIndexPath(IndexPath { 0, 1 }));
    // In editing mode only the commit is logged, with no willBegin or didEnd.
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "commit 1 [0, 1]" }));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath { 0, 1 })->isEditing()) << "cells shown while editing edit too";
}

// A finger's swipe across a row shows its delete button, as on the phone: only for a row the data source
// lets be edited, with the delegate told the row's editing begins. The button's tap commits the deletion
// through the data source and ends the editing; a tap on a row, a drag or another swipe takes the button
// away and ends the editing without a deletion, and so does a reload (the rows may have changed under it).
TEST_F(TableViewTest, ASwipedRowShowsItsDeleteButtonWhichCommitsTheDeletion)
{
    table->reloadData();
    // The plain ListSource is no editing data source, so no row can be swiped.
    EXPECT_FALSE(table->swipeRowAtIndexPath(IndexPath { 0, 1 })) << "a list that deletes nothing shows no delete button";
    EXPECT_FALSE(table->commitEditingForRowAtIndexPath(IndexPath { 0, 1 }));

    struct NamedDeleteSource : EditingSource {
        std::string titleForDeleteConfirmationButtonForRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath&) override
        {
            return "删除";
        }
    };
    auto editing = std::make_shared<NamedDeleteSource>();
    editing->rows = { 5 };
    table->setDataSource(editing);
    table->setDelegate(editing);
    table->reloadData();

    EXPECT_FALSE(table->swipeRowAtIndexPath(IndexPath { 0, 0 })) << "the data source keeps row 0";
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 0 })->deleteConfirmationButton());

    // The cell's swipe (what the console's `swipe` uses) shows the button at the row's right edge.
    table->cellForRowAtIndexPath(IndexPath { 0, 2 })->describe().swipe();
    EXPECT_EQ(table->indexPathForRowShowingDeleteButton(), (IndexPath { 0, 2 }));
    auto button = table->cellForRowAtIndexPath(IndexPath { 0, 2 })->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ControlStates::Normal), "删除");
    EXPECT_EQ(button->superview(), table->cellForRowAtIndexPath(IndexPath { 0, 2 }));
    // The 82-point button spans x 238 to 320.
    EXPECT_EQ(button->frame(), Rect(320 - 82, 0, 82, 44)) << "the row's full height at its right edge";
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "willBegin [0, 2]" }));
    // A reload takes the button away.
    table->reloadData();
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 2 })->deleteConfirmationButton());

    // A tap on a row only takes the button away.
    EXPECT_TRUE(table->swipeRowAtIndexPath(IndexPath { 0, 2 }));
    table->tapRowAtIndexPath(IndexPath { 0, 4 });
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath { 0, 2 })->deleteConfirmationButton());
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the tap selected nothing";
    // So does a drag of the list, and a swipe of another row.
    EXPECT_TRUE(table->swipeRowAtIndexPath(IndexPath { 0, 3 }));
    table->drag(Point { 0, 10 });
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    EXPECT_TRUE(table->swipeRowAtIndexPath(IndexPath { 0, 1 }));
    EXPECT_TRUE(table->swipeRowAtIndexPath(IndexPath { 0, 3 }));
    // The log pairs each shown button with its end: the reload ends row 2, the tap on row 4 ends
    // row 2's second swipe, the drag ends row 3, and swiping row 3 ends row 1, leaving row 3
    // begun.
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "willBegin [0, 2]", "didEnd [0, 2]", "willBegin [0, 2]", "didEnd [0, 2]",
                                  "willBegin [0, 3]", "didEnd [0, 3]", "willBegin [0, 1]", "didEnd [0, 1]", "willBegin [0, 3]" }));

    // The button's tap deletes the row through the data source.
    editing->edits.clear();
    // The tap commits, and didEnd follows the commit for the row.
    table->cellForRowAtIndexPath(IndexPath { 0, 3 })->deleteConfirmationButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "commit 1 [0, 3]", "didEnd [0, 3]" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->deleteConfirmationButton());

    // While the table edits, a swipe shows nothing.
    table->setEditing(true);
    EXPECT_FALSE(table->swipeRowAtIndexPath(IndexPath { 0, 1 }));
}

// While the table edits, each row that can be deleted shows the round delete control at its left, in front of
// its indented content: not a row the data source keeps, nor one whose editing style is not delete. A tap on the
// control (what the console's `tap` does) shows the row's delete button, captioned as for a swipe; a second tap
// takes it away, and another row's control moves it there. The button commits the deletion through the data
// source, and the delegate hears no willBegin/didEndEditing, which belong to a swipe. Rows keep their controls
// over reloads while the table edits; ending the editing takes the controls and a shown button away.
TEST_F(TableViewTest, AnEditingTableShowsTheDeleteControlOfDeletableRowsWhichRevealsTheDeleteButton)
{
    // With canEditRowAtIndexPath keeping row 0, rows 3 (Insert) and 4 (None) get no delete control
    // either, leaving rows 1, 2, 5 and 6.
    struct StyledSource : EditingSource {
        TableViewCellEditingStyle editingStyleForRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath& indexPath) override
        {
            if (indexPath.row == 3)
                return TableViewCellEditingStyle::Insert;
            return indexPath.row == 4 ? TableViewCellEditingStyle::None : TableViewCellEditingStyle::Delete;
        }
        std::string titleForDeleteConfirmationButtonForRowAtIndexPath(const ns::Ref<TableView>&, const IndexPath&) override
        {
            return "删除";
        }
    };
    auto editing = std::make_shared<StyledSource>();
    editing->rows = { 7 };
    table->setDataSource(editing);
    table->setDelegate(editing);
    table->reloadData();
    // Cells are looked up on each call, since a reload may hand a row a different cell.
    auto cellOf = [&](std::int64_t row) { return table->cellForRowAtIndexPath(IndexPath { 0, row }); };
    auto controlOf = [&](std::int64_t row) { return cellOf(row)->editingControl(); };
    // The console's tap on what an element reads as.
    auto tapReading = [](const ns::Ref<View>& view, const std::string& reading) {
        const ViewDescription description = view->describe();
        ASSERT_EQ(description.elements.size(), 1u);
        EXPECT_EQ(description.elements.front().text, reading);
        ASSERT_TRUE(description.elements.front().tap);
        description.elements.front().tap();
    };
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->editingControl()) << "no control before the table edits";

    table->setEditing(true);
    for (std::int64_t row : { 0, 3, 4 })
        EXPECT_FALSE(controlOf(row)) << "row " << row;
    for (std::int64_t row : { 1, 2, 5, 6 }) {
        SCOPED_TRACE(row);
        const auto control = controlOf(row);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->superview(), cellOf(row));
        EXPECT_EQ(cellOf(row)->subviews().back(), control) << "in front of the row's content";
        cellOf(row)->layoutIfNeeded();
        // The control fills the kEditingIndent strip at the row's full 44-point height, where the
        // content view starts.
        EXPECT_EQ(control->frame(), Rect(0, 0, TableViewCell::kEditingIndent, 44)) << "the strip the indented content leaves";
        EXPECT_EQ(cellOf(row)->contentView()->frame().x(), TableViewCell::kEditingIndent);
    }
    // It paints a red disc in its strip.
    const ViewDescription look = controlOf(1)->describe();
    ASSERT_FALSE(look.drawings.empty());
    const auto* disc = std::get_if<ShapeDrawing>(&look.drawings.front());
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->color, TableViewCellEditingControl::deleteColor());
    // A 22-point disc with radius 11 is a circle; (5, 11) centres it in the 32 by 44 strip, as (32
    // - 22) / 2 = 5 and (44 - 22) / 2 = 11.
    EXPECT_EQ(disc->frame, Rect(5, 11, 22, 22));
    EXPECT_EQ(disc->cornerRadius, 11);
    EXPECT_FALSE(table->swipeRowAtIndexPath(IndexPath { 0, 1 })) << "no swipe while the table edits";

    tapReading(controlOf(2), "⊖");
    EXPECT_EQ(table->indexPathForRowShowingDeleteButton(), (IndexPath { 0, 2 }));
    auto button = cellOf(2)->deleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ControlStates::Normal), "删除");
    EXPECT_EQ(button->frame(), Rect(320 - 82, 0, 82, 44));
    // While its row's button shows, the control reports itself as confirming.
    EXPECT_TRUE(controlOf(2)->isConfirming());
    // A second tap takes the button away; another row's control moves it there.
    tapReading(controlOf(2), "⊖");
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    EXPECT_FALSE(cellOf(2)->deleteConfirmationButton());
    EXPECT_FALSE(controlOf(2)->isConfirming());
    tapReading(controlOf(2), "⊖");
    tapReading(controlOf(5), "⊖");
    EXPECT_EQ(table->indexPathForRowShowingDeleteButton(), (IndexPath { 0, 5 }));
    EXPECT_FALSE(cellOf(2)->deleteConfirmationButton());
    ASSERT_TRUE(cellOf(5)->deleteConfirmationButton());
    EXPECT_TRUE(editing->edits.empty()) << "no row editing begins or ends while the table edits";

    // The button deletes its row; the table goes on editing.
    tapReading(cellOf(5)->deleteConfirmationButton(), "删除");
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "commit 1 [0, 5]" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    for (const auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->deleteConfirmationButton());
    // After the deletion's reload the table still edits, so deletable rows get controls again; the
    // old row 6 is now row 5.
    for (std::int64_t row : { 1, 2, 5 })
        EXPECT_TRUE(controlOf(row)) << "row " << row << " after the reload";

    // Ending the editing takes the controls and a shown button away.
    tapReading(controlOf(1), "⊖");
    table->setEditing(false);
    EXPECT_FALSE(table->indexPathForRowShowingDeleteButton());
    for (const auto& cell : table->visibleCells()) {
        EXPECT_FALSE(cell->editingControl());
        EXPECT_FALSE(cell->deleteConfirmationButton());
    }
    EXPECT_EQ(editing->edits, (std::vector<std::string> { "commit 1 [0, 5]" }));
}

TEST_F(TableViewTest, ATableWithoutItsDataSourceShowsNothing)
{
    table->reloadData();
    // Dropping the fixture's reference leaves the table without a data source, as the expectations
    // below require; taps and scrolls then select and load nothing.
    source.reset();
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    table->tapRowAtIndexPath(IndexPath { 0, 0 });
    table->setContentOffset(Point { 0, 100 });
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, RowsOffScreenHaveNoCell)
{
    // Two sections of three rows, four of them on screen: every other row answers no cell.
    source->rows = { 3, 3 };
    // Four rows of 44 points: section 0's three rows fill 0 to 132 and row [1, 0] fills 132 to
    // 176; with no titles there are no headers.
    table->setFrame(Rect(0, 0, 320, 4 * 44));
    table->reloadData();
    std::vector<IndexPath> withCells;
    for (std::int64_t s = 0; s < table->numberOfSections(); ++s)
        for (std::int64_t r = 0; r < table->numberOfRowsInSection(s); ++r)
            if (table->cellForRowAtIndexPath(IndexPath { s, r }))
                withCells.push_back(IndexPath { s, r });
    EXPECT_EQ(withCells, (std::vector<IndexPath> { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 } }));
}

TEST_F(TableViewTest, FirstLayoutLoadsTheTable)
{
    // No reloadData is called; the first layout loads the table by itself.
    table->layoutIfNeeded();
    EXPECT_EQ(source->cellsAsked, rowsOfSection0(0, 9));
}

} // namespace
