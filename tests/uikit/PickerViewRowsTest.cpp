// The wheel's rows as a person sees them: which rows it shows around the selection, the row views the
// delegate gives for them (asked as rows come into view, dropped as they leave), and the rows read, tapped
// and spun from the console's side of the picker's description.

#include "KitFixture.h"

#include "uikit/Label.h"
#include "uikit/PickerView.h"
#include "uikit/PickerViewDataSource.h"
#include "uikit/PickerViewDelegate.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

namespace {

// One wheel of numbered rows; rows are shown by titles, or by labels when `useViews` is set.
class PickerRowsWheel : public ns::Object, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    // One wheel only, so the component index the other methods receive is always 0 here.
    std::int64_t numberOfComponentsInPickerView(const ns::Ref<ui::PickerView>&) override { return 1; }
    std::int64_t numberOfRowsInComponent(const ns::Ref<ui::PickerView>&, std::int64_t) override { return rows; }
    // Gives row N a fixed text with N inside it; the title test checks that text for row 6.
    std::optional<std::string> titleForRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t) override
    {
        return "第" + std::to_string(row) + "行";
    }
    // When useViews is off this returns nullptr, and the picker falls back to titles. When it is
    // on, it logs the row and whether a view was offered back, then reuses an offered Label or
    // makes a new 200 x 30 one. That size gives the x of 60 in the frame test: (320 - 200) / 2.
    ns::Ref<ui::View> viewForRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t, const ns::Ref<ui::View>& reusing) override
    {
        if (!useViews)
            return nullptr;
        asked.push_back(row);
        offeredReuse.push_back(reusing != nullptr);
        auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
        if (!label) {
            label = ns::alloc<ui::Label>();
            label->initWithFrame(ui::Rect(0, 0, 200, 30));
        }
        label->setText("视图" + std::to_string(row));
        return label;
    }
    // Logs each row the picker reports as selected.
    void didSelectRow(const ns::Ref<ui::PickerView>&, std::int64_t row, std::int64_t) override { picks.push_back(row); }
    // Returns 0 unless a test sets a height; 0 means the platform's 44 points.
    double rowHeightForComponent(const ns::Ref<ui::PickerView>&, std::int64_t) override { return rowHeight; }

    // Twenty rows unless a test changes it. asked and offeredReuse grow together, one entry per
    // viewForRow call that builds a view.
    std::int64_t rows = 20;
    bool useViews = true;
    double rowHeight = 0;
    std::vector<std::int64_t> asked;
    std::vector<bool> offeredReuse;
    std::vector<std::int64_t> picks;
};

class PickerViewRowsTest : public kit_testing::KitFixture {
protected:
    // Puts the picker in the bottom 216 points of the 480-high window (264 + 216 = 480). The wheel
    // is both its data source and its delegate, and the reload makes it ask for rows at once. The
    // shared wheel keeps its settings from earlier calls, so callers set rows before calling this.
    ns::Ref<ui::PickerView> makePicker(bool useViews = true, double rowHeight = 0)
    {
        wheel->useViews = useViews;
        wheel->rowHeight = rowHeight;
        auto picker = place<ui::PickerView>(ui::Rect(0, 264, 320, 216));
        picker->setDataSource(wheel);
        picker->setDelegate(wheel);
        picker->reloadAllComponents();
        return picker;
    }

    // The rows that have a view now.
    static std::vector<std::int64_t> rowsWithViews(const ns::Ref<ui::PickerView>& picker)
    {
        std::vector<std::int64_t> rows;
        // Uses the picker's own viewForRow, which only reports views it already holds, so checking
        // every row does not ask the wheel for more.
        for (std::int64_t row = 0; row < picker->numberOfRowsInComponent(0); ++row) {
            if (picker->viewForRow(row, 0))
                rows.push_back(row);
        }
        return rows;
    }

    // One wheel per test, shared by every picker that test makes.
    ns::Ref<PickerRowsWheel> wheel = ns::alloc<PickerRowsWheel>();
};

TEST_F(PickerViewRowsTest, ShowsTheRowsWhoseMiddlesFitAroundTheSelection)
{
    struct Case {
        double rowHeight; // 0: the platform's 44 points
        std::int64_t rows;
        std::int64_t selected;
        std::int64_t first, last;
    };
    // The wheel is 216 high, so the selected row's middle is at 108. With 44-point rows the
    // middles of rows 2 away sit at 20 and 196, inside the wheel, while rows 3 away would sit at
    // -24, outside it; selecting 10 therefore shows 8 to 12. With 30-point rows, rows 3 away sit
    // at 18 and 198 and rows 4 away at -12, so 7 to 13 are shown. At either end the range is cut
    // short.
    const Case cases[] = {
        { 0, 20, 0, 0, 2 },
        { 0, 20, 10, 8, 12 },
        { 0, 20, 19, 17, 19 },
        { 30, 20, 10, 7, 13 },
        { 0, 1, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row height " << c.rowHeight << ", rows " << c.rows << ", selected " << c.selected);
        wheel->rows = c.rows;
        auto picker = makePicker(true, c.rowHeight);
        ASSERT_TRUE(picker->selectRow(c.selected, 0));
        const auto shown = picker->shownRows(0);
        ASSERT_TRUE(shown);
        EXPECT_EQ(*shown, std::make_pair(c.first, c.last));
        std::vector<std::int64_t> expected;
        for (std::int64_t row = c.first; row <= c.last; ++row)
            expected.push_back(row);
        EXPECT_EQ(rowsWithViews(picker), expected);
        // Removing the picker keeps each case's picker alone in the window.
        picker->removeFromSuperview();
    }
    wheel->rows = 0;
    auto empty = makePicker();
    // With no rows there is no shown range and nothing in the description.
    EXPECT_FALSE(empty->shownRows(0));
    EXPECT_TRUE(empty->describe().elements.empty());
}

TEST_F(PickerViewRowsTest, AsksForRowsComingIntoViewAndOffersTheViewsThatLeft)
{
    auto picker = makePicker();
    // The first selection is row 0, which shows rows 0 to 2.
    EXPECT_EQ(wheel->asked, (std::vector<std::int64_t> { 0, 1, 2 }));
    const auto firstView = picker->viewForRow(1, 0);
    ASSERT_TRUE(firstView);
    EXPECT_EQ(firstView->superview(), picker);

    // One row on: row 3 comes into view, nothing leaves, the rows kept are not asked for again.
    wheel->asked.clear();
    // Selecting row 1 widens the shown rows to 0 to 3, so only row 3 is new.
    picker->selectRow(1, 0);
    EXPECT_EQ(wheel->asked, (std::vector<std::int64_t> { 3 }));
    EXPECT_EQ(picker->viewForRow(1, 0), firstView);

    // Far away: every view leaves the wheel and is offered back for the rows coming in.
    wheel->asked.clear();
    wheel->offeredReuse.clear();
    picker->selectRow(15, 0);
    EXPECT_EQ(wheel->asked, (std::vector<std::int64_t> { 13, 14, 15, 16, 17 }));
    // Row 15 shows 13 to 17. The four views that held rows 0 to 3 left and were offered back; the
    // fifth new row had none left to reuse.
    EXPECT_EQ(wheel->offeredReuse, (std::vector<bool> { true, true, true, true, false }));
    EXPECT_FALSE(picker->viewForRow(1, 0));
    EXPECT_EQ(picker->subviews().size(), 5u);

    // A reload asks for every shown row again.
    wheel->asked.clear();
    picker->reloadAllComponents();
    EXPECT_EQ(wheel->asked, (std::vector<std::int64_t> { 13, 14, 15, 16, 17 }));
    EXPECT_EQ(picker->subviews().size(), 5u);
    // A reload asks for the rows again but tells the delegate of no selection.
    EXPECT_TRUE(wheel->picks.empty());

    // Another data source takes the old rows' views out of the wheel.
    picker->setDataSource(nullptr);
    EXPECT_TRUE(picker->subviews().empty());
}

TEST_F(PickerViewRowsTest, PlacesEachRowViewCentredInItsRow)
{
    auto picker = makePicker();
    picker->selectRow(5, 0);
    picker->layoutIfNeeded();
    struct Case {
        std::int64_t row;
        ui::Rect frame;
    };
    // The selected row's middle is the wheel's middle (108); rows are 44 points apart.
    const Case cases[] = {
        { 5, ui::Rect(60, 93, 200, 30) },
        { 4, ui::Rect(60, 49, 200, 30) },
        { 7, ui::Rect(60, 181, 200, 30) },
    };
    // Row 5's label is centred at 108, giving y = 108 - 15 = 93. Row 4's middle is 64, giving y
    // 49, and row 7's is 196, giving y 181.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto view = picker->viewForRow(c.row, 0);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->frame(), c.frame);
    }
}

TEST_F(PickerViewRowsTest, EachShownRowReadsAsItsTitleOrViewAndATapPicksIt)
{
    for (const bool useViews : { false, true }) {
        SCOPED_TRACE(useViews ? "row views" : "titles");
        // The wheel is shared by both runs, so its picks are cleared between them.
        wheel->picks.clear();
        auto picker = makePicker(useViews);
        // Selecting row 6 shows rows 4 to 8, so the third element is row 6.
        picker->selectRow(6, 0);
        const ui::ViewDescription description = picker->describe();
        ASSERT_EQ(description.elements.size(), 5u);
        const ui::ViewElement& third = description.elements[2];
        if (useViews) {
            EXPECT_EQ(third.textFrom, picker->viewForRow(6, 0));
            EXPECT_EQ(third.mark, "");
        } else {
            EXPECT_EQ(third.text, "第6行");
            // In title mode the selected row is marked " *" and the other rows carry no mark.
            EXPECT_EQ(third.mark, " *");
            EXPECT_EQ(description.elements[0].mark, "");
        }
        EXPECT_TRUE(description.clipsToBounds);
        EXPECT_EQ(description.elements[0].frame, picker->rectForRow(4, 0));
        ASSERT_TRUE(description.elements[4].tap);
        // Tapping the last element, row 8, selects it and reports one pick to the delegate.
        description.elements[4].tap();
        EXPECT_EQ(wheel->picks, (std::vector<std::int64_t> { 8 }));
        EXPECT_EQ(picker->selectedRowInComponent(0), 8);
        picker->removeFromSuperview();
    }
}

TEST_F(PickerViewRowsTest, AScrollSpinsAPageOfRowsAndPicksWhereItStops)
{
    struct Case {
        std::int64_t from;
        ui::ScrollDirection direction;
        std::optional<std::int64_t> picked; // nothing: the wheel is at its end already
    };
    // A spin moves five rows and is cut off at the ends: 17 down stops at 19 and 2 up stops at 0.
    // Already at an end, or in a sideways direction, nothing is picked.
    const Case cases[] = {
        { 0, ui::ScrollDirection::Down, 5 },
        { 10, ui::ScrollDirection::Up, 5 },
        { 17, ui::ScrollDirection::Down, 19 },
        { 19, ui::ScrollDirection::Down, std::nullopt },
        { 2, ui::ScrollDirection::Up, 0 },
        { 0, ui::ScrollDirection::Up, std::nullopt },
        { 4, ui::ScrollDirection::Left, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " direction " << static_cast<int>(c.direction));
        wheel->picks.clear();
        auto picker = makePicker();
        picker->selectRow(c.from, 0);
        const auto scroll = picker->describe().scroll;
        ASSERT_TRUE(scroll);
        scroll(c.direction);
        if (c.picked) {
            EXPECT_EQ(wheel->picks, (std::vector<std::int64_t> { *c.picked }));
            EXPECT_EQ(picker->selectedRowInComponent(0), *c.picked);
            // The picked row has a view, so the shown rows moved along with the selection.
            EXPECT_TRUE(picker->viewForRow(*c.picked, 0));
        } else {
            EXPECT_TRUE(wheel->picks.empty());
            // When no pick happens the selection stays where it started.
            EXPECT_EQ(picker->selectedRowInComponent(0), c.from);
        }
        picker->removeFromSuperview();
    }
}

} // namespace
