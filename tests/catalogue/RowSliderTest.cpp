// The row slider of the long lists, in a list screen wired the way the catalogue and episode screens wire
// it: shown only past 10 rows, upright at the right edge, jumping to the row its value stands for, taking
// the values the list's events ask for, and going away 3 to 6 seconds after the last move on the clock.

#include "catalogue/CatalogueCellMapping.h"
#include "catalogue/RowSlider.h"
#include "catalogue/TableStarImageItem.h"
#include "framework/ListDataSource.h"
#include "framework/TableViewController.h"
#include "support/MainLoopFixture.h"
#include "uikit/Control.h"
#include "uikit/Slider.h"
#include "uikit/TableView.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace catalogue_tests {
namespace {

// A list screen that owns a row slider and calls it from its hooks.
class RowSliderScreen : public fw::TableViewController {
public:
    // The rows are built before the slider, so the slider is created against a controller that
    // already has its data source.
    ns::Ref<RowSliderScreen> initWithRows(int rowCount)
    {
        init();
        variableHeightRows = true;
        std::vector<ns::Ref<ns::Object>> rows;
        for (int i = 0; i < rowCount; ++i) {
            // Each row shows its 1-based number, with the flag alternating and set on the first
            // row. All other arguments are left empty.
            rows.push_back(TableStarImageItem::itemWithText(std::to_string(i + 1), std::nullopt, std::nullopt, false, std::nullopt, nullptr,
                nullptr, std::nullopt, nullptr, nullptr, i % 2 == 0, std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt));
        }
        setDataSource(fw::ListDataSource::dataSourceWithItems(rows));
        rowSlider = ns::alloc<RowSlider>()->initWithController(self<fw::TableViewController>());
        return self<RowSliderScreen>();
    }
    // Loads the view, runs a non-animated appearance and lays out the table, so the visible rows
    // and the slider exist before a test reads them.
    void appear()
    {
        view();
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
        tableView()->layoutIfNeeded();
    }

    // A drag start hands the slider its cue to set its value from the rows shown, as checked at
    // the end of the drag test.
    void didBeginDragging() override { rowSlider->scrollSliderView(); }
    void showModel(bool show) override
    {
        // The base class shows the model first, so refreshSliderView sees the new row count.
        fw::TableViewController::showModel(show);
        rowSlider->refreshSliderView();
    }
    void didShowModel(bool firstTime) override
    {
        fw::TableViewController::didShowModel(firstTime);
        // A first or later show both end with the slider's scroll-to-top step, whose effect the
        // short-list test traces.
        rowSlider->scrollTableViewToTop();
    }
    // Moves the banner into the slider's upright strip, e.g. a default banner at {0, 438, 320, 22}
    // becomes {298, 0, 22, 460}.
    ui::Rect rectForBannerView() override { return RowSlider::rectForBannerView(fw::TableViewController::rectForBannerView()); }

    ns::Ref<RowSlider> rowSlider;
};

class RowSliderTest : public testing_support::MainLoopFixture {
protected:
    // The catalogue cell mapping is installed for each test and removed in the destructor, so the
    // global mapper does not leak into other tests.
    RowSliderTest() { CatalogueCellMapping::install(); }
    ~RowSliderTest() override { fw::TableViewDataSource::setCellClassMapper(nullptr); }

    ns::Ref<RowSliderScreen> showScreen(int rowCount)
    {
        auto screen = ns::alloc<RowSliderScreen>()->initWithRows(rowCount);
        screen->appear();
        return screen;
    }
    static std::int64_t firstVisibleRow(const ns::Ref<RowSliderScreen>& screen)
    {
        auto rows = screen->tableView()->indexPathsForVisibleRows();
        // -1 stands for a list with no visible rows.
        return rows.empty() ? -1 : rows.front().row;
    }
};

TEST_F(RowSliderTest, TheSliderShowsOnlyPastTenRowsAtTheValueTheShownRowsAskFor)
{
    struct Case {
        int rows;
        bool shown;
        float value;
    };
    // 11 rows give 1/11 and 40 rows give 30/40, the values valueOnShowModel yields for a current
    // value of 1. With 10 rows or fewer there is no slider and no banner view.
    const std::vector<Case> cases {
        { 0, false, 0 },
        { 10, false, 0 },
        { 11, true, 1.0f / 11 },
        { 40, true, 30.0f / 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        auto screen = showScreen(c.rows);
        EXPECT_EQ(screen->rowSlider->isSliderShown(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(screen->bannerView(), nullptr);
            continue;
        }
        EXPECT_EQ(screen->bannerView(), screen->rowSlider->sliderView());
        EXPECT_TRUE(screen->rowSlider->activeStatus());
        EXPECT_FLOAT_EQ(screen->rowSlider->sliderView()->value(), c.value);
    }
}

TEST_F(RowSliderTest, TheSliderIsAnUprightStripAtTheRightEdgeFromTheTopToTheBottomOfTheList)
{
    struct Case {
        ui::Rect defaultBanner, strip;
    };
    // The strip is as wide as the banner was tall and runs from the top down to the banner's
    // bottom edge. For the second case, x = 320 - 50 = 270 and height = 367 + 50 = 417.
    const std::vector<Case> cases {
        { { 0, 438, 320, 22 }, { 298, 0, 22, 460 } },
        { { 0, 367, 320, 50 }, { 270, 0, 50, 417 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowSlider::rectForBannerView(c.defaultBanner), c.strip);

    auto screen = showScreen(40);
    auto slider = screen->rowSlider->sliderView();
    ASSERT_NE(slider, nullptr);
    const ui::Rect strip = screen->rectForBannerView();
    EXPECT_EQ(slider->frame(), strip);
    EXPECT_EQ(slider->superview(), screen->view());
    // A quarter turn, pi / 2, stands the slider upright, which is why its bounds are the strip's
    // size with width and height swapped.
    EXPECT_DOUBLE_EQ(slider->transform().angle(), 1.5707963267948966);
    EXPECT_EQ(slider->bounds().size, (ui::Size { strip.height(), strip.width() }));

    // It reads and paints upright in its strip, the thumb further down the larger the value.
    auto thumbTop = [&](float value) {
        slider->setValue(value);
        auto description = slider->describe();
        EXPECT_EQ(description.role, ui::ViewRole::Slider);
        // The description reports the rotated, on-screen size of the strip.
        EXPECT_EQ(description.bounds.size, strip.size);
        // Only 0 and 1 are tried, whose readings are "slider 0.00" and "slider 1.00".
        EXPECT_EQ(description.elements.at(0).text, value == 0 ? "slider 0.00" : "slider 1.00");
        const auto& thumb = std::get<ui::PictureDrawing>(description.drawings.back());
        EXPECT_GE(thumb.frame.minX(), 0);
        EXPECT_LE(thumb.frame.maxX(), strip.width());
        EXPECT_EQ(thumb.image, slider->currentThumbImage());
        return thumb.frame.minY();
    };
    EXPECT_DOUBLE_EQ(thumbTop(0), 0);
    // At value 1 the thumb's top sits 22 points above the strip's bottom.
    EXPECT_DOUBLE_EQ(thumbTop(1), strip.height() - 22);
    EXPECT_NE(slider->currentThumbImage(), nullptr) << "the thumb picture is in the bundle";
}

TEST_F(RowSliderTest, ASliderValueStandsForTheRowAtItsFractionOfTheList)
{
    struct Case {
        float value;
        std::int64_t rows;
        std::optional<std::int64_t> row;
    };
    // The row is floor(value × rows), held at the last row. For 40 rows, 0.999 × 40 = 39.96 gives
    // 39 and 1.0 × 40 = 40 also gives 39; an empty list gives no row.
    const std::vector<Case> cases {
        { 0, 40, 0 },
        { 0.5f, 40, 20 },
        { 0.999f, 40, 39 },
        { 1.0f, 40, 39 },
        { 1.0f, 11, 10 },
        { 0.5f, 0, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " of " << c.rows);
        EXPECT_EQ(RowSlider::rowForValue(c.value, c.rows), c.row);
    }

    // Moving the slider scrolls the list to that row at the top (as far as the list goes).
    auto screen = showScreen(40);
    auto slider = screen->rowSlider->sliderView();
    // Clearing the active mark first lets the test see that a value change sets it again.
    screen->rowSlider->setActiveStatus(false);
    slider->setValue(0.25f);
    slider->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    // 0.25 × 40 = 10, so row 10 becomes the top row.
    EXPECT_EQ(firstVisibleRow(screen), 10);
    EXPECT_TRUE(screen->rowSlider->activeStatus());

    slider->setValue(1.0f);
    slider->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    auto table = screen->tableView();
    // Value 1 stands for row 39, which cannot reach the top, so the table stops at its largest
    // offset with the last row in view.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    EXPECT_NE(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(39, 0)), nullptr) << "the last row is in view";
}

TEST_F(RowSliderTest, DragsAndShownRowsSetTheValuesInSinglePrecision)
{
    struct DragCase {
        std::int64_t firstRow, rows;
        float value;
    };
    // The value is (firstRow + 4) / rows, with no cap at 1: row 0 of 40 gives 0.1, row 36 of 40
    // gives 1.0, and row 10 of 11 gives 14/11.
    for (const auto& c : std::vector<DragCase> { { 0, 40, 0.1f }, { 36, 40, 1.0f }, { 3, 11, 7.0f / 11 }, { 10, 11, 14.0f / 11 } })
        EXPECT_EQ(RowSlider::valueOnDragStart(c.firstRow, c.rows), c.value);
    struct ShowCase {
        float current;
        std::int64_t rows;
        float value;
    };
    // The value is current × (rows - 10) / rows. For example, 0.5 with 20 rows gives 0.5 × 10 / 20
    // = 0.25, and any current value with 10 rows gives 0.
    for (const auto& c : std::vector<ShowCase> { { 1.0f, 40, 0.75f }, { 0.5f, 20, 0.25f }, { 1.0f, 11, 1.0f / 11 }, { 0.3f, 10, 0.0f } })
        EXPECT_EQ(RowSlider::valueOnShowModel(c.current, c.rows), c.value);

    // A drag from row 12 of 40 puts the thumb at (12 + 4) / 40.
    auto screen = showScreen(40);
    auto table = screen->tableView();
    // This offset puts row 12 at the top, which the next assertion checks before the drag.
    table->setContentOffset(ui::Point { 0, 12 * 81 });
    table->layoutIfNeeded();
    ASSERT_EQ(firstVisibleRow(screen), 12);
    table->drag(ui::Point { 0, 1 });
    EXPECT_FLOAT_EQ(screen->rowSlider->sliderView()->value(), 16.0f / 40);
}

TEST_F(RowSliderTest, TheSliderGoesThreeToSixSecondsAfterItsLastMove)
{
    struct Case {
        std::optional<double> moveAt;
        double goneAt;
    };
    // The timer ticks every 3 s: the first tick after a move only clears the mark, the next one dismisses.
    const std::vector<Case> cases {
        { std::nullopt, 6 },
        { 2.75, 6 },
        { 3.25, 9 },
        { 5.75, 9 },
    };
    // With no move, the mark set at 0 is cleared at 3 s and the slider goes at 6 s. A move at 3.25
    // s sets the mark after the 3 s tick, so the 6 s tick clears it and the 9 s tick dismisses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveAt ? std::to_string(*c.moveAt) : "no move");
        auto screen = showScreen(40);
        screen->rowSlider->startMonitor();
        ASSERT_TRUE(screen->rowSlider->isSliderShown());
        // startMonitor cleared the mark; showing the rows again sets it as the screens do.
        screen->rowSlider->refreshSliderView();
        double now = 0;
        if (c.moveAt) {
            advance(*c.moveAt);
            now = *c.moveAt;
            screen->rowSlider->rowSliderAction(0.5f);
        }
        // The clock stops a quarter second before the expected dismissal, so the next
        // advance(0.25) pins the dismissal between the two checks.
        advance(c.goneAt - 0.25 - now);
        EXPECT_TRUE(screen->rowSlider->isSliderShown());
        advance(0.25);
        EXPECT_FALSE(screen->rowSlider->isSliderShown());
        EXPECT_EQ(screen->bannerView(), nullptr);
        // Stopping the monitor keeps this case's timer from ticking during the next case's
        // advances.
        screen->rowSlider->stopMonitor();
    }
}

TEST_F(RowSliderTest, AStoppedMonitorOrAGoneScreenDismissesNothing)
{
    auto screen = showScreen(40);
    screen->rowSlider->startMonitor();
    // startMonitor makes a timer and stopMonitor drops it. Thirty seconds later the slider is
    // still shown, so no dismissing tick ran.
    ASSERT_NE(screen->rowSlider->monitorTimer(), nullptr);
    screen->rowSlider->stopMonitor();
    EXPECT_EQ(screen->rowSlider->monitorTimer(), nullptr);
    advance(30);
    EXPECT_TRUE(screen->rowSlider->isSliderShown());

    // The screen and its slider go while the timer runs: nothing is called into them afterwards.
    screen->rowSlider->startMonitor();
    std::weak_ptr<RowSlider> rowSlider = screen->rowSlider;
    screen = nullptr;
    // The slider expires together with the screen, so the running timer does not keep it alive.
    // The advance that follows passes ticks with nothing left to call.
    EXPECT_TRUE(rowSlider.expired());
    advance(30);
}

TEST_F(RowSliderTest, AShortListNotPulledFarJumpsBackToTheTop)
{
    struct Case {
        int rows;
        double offset;
        double after;
    };
    // With 10 rows, an offset of -40 jumps back to 0, while -50 and -80 stay where they are. With
    // 11 rows even -40 stays.
    const std::vector<Case> cases {
        { 10, -40, 0 },
        { 10, -50, -50 },
        { 10, -80, -80 },
        { 11, -40, -40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows at " << c.offset);
        auto screen = showScreen(c.rows);
        screen->tableView()->setContentOffset(ui::Point { 0, c.offset });
        screen->rowSlider->scrollTableViewToTop();
        EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, c.after);
    }
}

} // namespace
} // namespace catalogue_tests
