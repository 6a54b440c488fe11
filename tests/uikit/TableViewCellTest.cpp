/*
 * Tests a table cell: its frame and reuse identifier after init, its labels being made only when
 * first asked for, its selected-background view coming and going with selection, the reset done by
 * prepareForReuse, and how an accessory or editing mode shrinks the content view. Each
 * table-driven test runs one fresh cell per case, with SCOPED_TRACE naming the failing case.
 */
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Every cell here uses the reuse identifier "Cell"; the first test expects it to start at the
// standard 320 by 44 frame.
ns::Ref<TableViewCell> makeCell(TableViewCellStyle style)
{
    return ns::alloc<TableViewCell>()->initWithStyle(style, "Cell");
}

TEST(TableViewCellTest, LabelsAreMadeOnFirstUseByStyle)
{
    struct Case {
        TableViewCellStyle style;
        bool hasDetail;
    };
    // Only the Default style lacks a detail label; the other three styles make one beside the
    // title.
    const Case cases[] = {
        { TableViewCellStyle::Default, false },
        { TableViewCellStyle::Value1, true },
        { TableViewCellStyle::Value2, true },
        { TableViewCellStyle::Subtitle, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        auto cell = makeCell(c.style);
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(cell->frame(), Rect(0, 0, 320, 44));
        // Asking for textLabel is what creates the label and puts it in the content view, so the
        // content view must still be empty here.
        EXPECT_TRUE(cell->contentView()->subviews().empty()) << "nothing is made before it is asked for";
        auto title = cell->textLabel();
        ASSERT_TRUE(title);
        EXPECT_EQ(cell->textLabel(), title) << "made once";
        EXPECT_EQ(title->superview(), cell->contentView());
        // Asked after the title exists; for Default it stays null, for the rest it is made here.
        EXPECT_EQ(cell->detailTextLabel() != nullptr, c.hasDetail);
        // Label frames are set only by layout, so they are empty until this runs.
        cell->layoutIfNeeded();
        EXPECT_FALSE(title->frame().isEmpty());
        if (c.hasDetail) {
            EXPECT_FALSE(cell->detailTextLabel()->frame().isEmpty());
            EXPECT_FALSE(cell->detailTextLabel()->frame().intersects(title->frame())) << "title and detail do not overlap";
        }
    }
}

TEST(TableViewCellTest, SelectedBackgroundShowsOnlyWhileSelectedWithASelectionStyle)
{
    auto cell = makeCell(TableViewCellStyle::Default);
    auto background = ns::alloc<View>()->initWithFrame(Rect());
    auto selected = ns::alloc<View>()->initWithFrame(Rect());
    cell->setBackgroundView(background);
    cell->setSelectedBackgroundView(selected);
    auto label = cell->textLabel();
    // The background view goes to the cell's first subview and is sized to the cell's bounds.
    EXPECT_EQ(cell->subviews().front(), background);
    EXPECT_EQ(background->frame(), cell->bounds());
    // The selected background is only put into the cell while selected, so it has no superview
    // yet.
    EXPECT_FALSE(selected->superview());

    cell->setSelected(true, true);
    EXPECT_EQ(selected->superview(), cell);
    // Index 1 puts it between the background at index 0 and the content view.
    EXPECT_EQ(cell->subviews()[1], selected) << "above the background, below the content";
    EXPECT_TRUE(label->isHighlighted());

    cell->setSelected(false);
    EXPECT_FALSE(selected->superview());
    EXPECT_FALSE(label->isHighlighted());

    // With style None the selected flag still follows setSelected, but no selected background is
    // shown and the label is not highlighted.
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    cell->setSelected(true);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(selected->superview());
    EXPECT_FALSE(label->isHighlighted());

    cell->selectionStyle = TableViewCellSelectionStyle::Gray;
    cell->setHighlighted(true);
    // Reuse clears selected and highlighted alike, and takes the selected background out again.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(selected->superview());
}

TEST(TableViewCellTest, AccessoryAndEditingNarrowTheContent)
{
    struct Case {
        const char* name;
        TableViewCellAccessoryType type;
        double accessoryViewWidth; // 0: none
        bool editing;
        Rect content;
    };
    // Worked widths: a disclosure indicator takes 30 points, 320 to 290. A 20-wide accessory view
    // sits 10 from the right edge at x 320-20-10 = 290, and at y 12 = (44-20)/2. Editing indents
    // the content by 32, leaving 288.
    const Case cases[] = {
        { "plain", TableViewCellAccessoryType::None, 0, false, Rect(0, 0, 320, 44) },
        { "disclosure", TableViewCellAccessoryType::DisclosureIndicator, 0, false, Rect(0, 0, 290, 44) },
        { "accessory view wins over the type", TableViewCellAccessoryType::Checkmark, 20, false, Rect(0, 0, 290, 44) },
        { "editing", TableViewCellAccessoryType::None, 0, true, Rect(32, 0, 288, 44) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = makeCell(TableViewCellStyle::Default);
        cell->accessoryType = c.type;
        if (c.accessoryViewWidth > 0) {
            auto accessory = ns::alloc<View>()->initWithFrame(Rect(0, 0, c.accessoryViewWidth, 20));
            cell->setAccessoryView(accessory);
            // Layout is run here so the accessory frame can be checked before the editing case
            // changes anything.
            cell->layoutSubviews();
            EXPECT_EQ(accessory->frame(), Rect(320 - c.accessoryViewWidth - 10, 12, c.accessoryViewWidth, 20));
        }
        cell->setEditing(c.editing, false);
        cell->layoutSubviews();
        EXPECT_EQ(cell->contentView()->frame(), c.content);
    }
}

} // namespace
