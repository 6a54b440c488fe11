// The list screen: status views with the data source's texts as its model loads, row taps that open the
// row's URL through the navigator before the screen hears of them, and rows as tall as their cell
// classes say.

#include "NavigatorFixture.h"
#include "TableControllerFixture.h"
#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "framework/ActivityLabel.h"
#include "framework/ErrorView.h"
#include "framework/TableCaptionItem.h"
#include "framework/TableLinkedItemCell.h"
#include "framework/TableMoreButton.h"
#include "framework/TableMoreButtonCell.h"
#include "framework/TableTextItem.h"
#include "framework/TableViewDelegate.h"
#include "framework/TableViewVarHeightDelegate.h"
#include "framework/URLAction.h"
#include "uikit/NavigationController.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace framework_tests {
namespace {

// Builds a list screen on the given source without making it appear, so no load starts until the
// test calls appear.
ns::Ref<ListScreen> makeScreen(const ns::Ref<ScriptedListSource>& source)
{
    auto screen = ns::alloc<ListScreen>();
    screen->init();
    screen->setDataSource(source);
    return screen;
}

// Rows of plain text items named row 0, row 1, and so on, for count rows.
std::vector<ns::Ref<ns::Object>> textRows(int count)
{
    std::vector<ns::Ref<ns::Object>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(fw::TableTextItem::itemWithText("row " + std::to_string(i)));
    return rows;
}

using TableViewControllerTest = FrameworkFixture;

TEST_F(TableViewControllerTest, StatusViewsFollowTheLoadWithTheDataSourceTexts)
{
    auto source = ns::alloc<ScriptedListSource>();
    auto screen = makeScreen(source);
    EXPECT_EQ(screen->model(), source);

    // Appearing starts exactly one load, and the loading label shows while it runs.
    screen->appear();
    ASSERT_EQ(source->loads.size(), 1u);
    auto loading = std::dynamic_pointer_cast<fw::ActivityLabel>(screen->loadingView());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), "Loading Data...");
    EXPECT_TRUE(loading->isDescendantOfView(screen->view()));

    // Nothing came back: the empty view replaces the loading view.
    source->finish({});
    EXPECT_EQ(screen->loadingView(), nullptr);
    // The loading view is either detached or no longer inside the screen's view; both count as
    // gone.
    EXPECT_FALSE(loading->superview() && loading->isDescendantOfView(screen->view()));
    auto empty = std::dynamic_pointer_cast<fw::ErrorView>(screen->emptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), "No Support Service.");
    EXPECT_EQ(empty->subtitle(), "Zelvano");
    // An empty finish shows the empty view with the data source's texts, and the table has no
    // rows.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);

    // A failed reload: the error view with the default title and the data source's subtitle.
    source->loaded = false;
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    source->fail("connection refused");
    // A failure replaces the empty view with the error view; the title comes from the main
    // bundle's localized string and the subtitle from the data source.
    EXPECT_EQ(screen->emptyView(), nullptr);
    auto error = std::dynamic_pointer_cast<fw::ErrorView>(screen->errorView());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), ns::Bundle::mainBundle().localizedStringForKey("Error"));
    EXPECT_EQ(error->subtitle(), "Sorry, there was an error loading data.");

    // Rows at last: no status view, and the table shows them.
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    source->finish(textRows(3));
    EXPECT_EQ(screen->errorView(), nullptr);
    EXPECT_EQ(screen->loadingView(), nullptr);
    EXPECT_EQ(screen->emptyView(), nullptr);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    // All three rows fit on screen, so each has a visible cell.
    EXPECT_EQ(screen->tableView()->visibleCells().size(), 3u);
}

// A list whose table keeps a header and a footer with no rows (a picture strip, a "load more" footer): the
// status view lies over them, and must not let their texts show through its own.
TEST_F(TableViewControllerTest, TheEmptyAndErrorViewsHideWhatTheTableStillShows)
{
    auto source = ns::alloc<ScriptedListSource>();
    auto screen = makeScreen(source);
    auto table = screen->tableView();
    // The table gets a distinct background and a header and footer, 200 and 60 tall, that stay
    // even with no rows.
    const ui::Color background = ui::Color::fromRGB255(239, 239, 239);
    table->setBackgroundColor(background);
    table->setTableHeaderView(ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 320, 200)));
    table->setTableFooterView(ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 320, 60)));
    screen->appear();

    source->finish({});
    auto empty = screen->emptyView();
    ASSERT_NE(empty, nullptr);
    // The status view takes the table's background, so it hides whatever lies beneath it.
    EXPECT_EQ(empty->backgroundColor(), std::optional<ui::Color>(background));
    // Both rects are turned into the screen view's coordinates, so the status view must enclose
    // the header's and the footer's frames on all four sides; a failure prints the part's y.
    const ui::Rect covered = empty->convertRectToView(empty->bounds(), screen->view());
    for (const auto& part : { table->tableHeaderView(), table->tableFooterView() }) {
        const ui::Rect shown = part->convertRectToView(part->bounds(), screen->view());
        EXPECT_TRUE(covered.minY() <= shown.minY() && shown.maxY() <= covered.maxY() && covered.minX() <= shown.minX()
            && shown.maxX() <= covered.maxX())
            << shown.y();
    }

    source->loaded = false;
    source->load(fw::kURLRequestCachePolicyNetwork, false);
    source->fail("connection refused");
    ASSERT_NE(screen->errorView(), nullptr);
    EXPECT_EQ(screen->errorView()->backgroundColor(), std::optional<ui::Color>(background));
}

TEST_F(TableViewControllerTest, ANewDataSourceTakesAwayTheStatusViewOfTheOldOne)
{
    auto empty = ns::alloc<ScriptedListSource>();
    auto screen = makeScreen(empty);
    screen->appear();
    empty->finish({});
    ASSERT_NE(screen->emptyView(), nullptr);
    auto shown = screen->emptyView();

    auto full = ns::alloc<ScriptedListSource>();
    // The new source is set up as loaded, with two rows and its load already reported, before it
    // is attached, so attaching alone must show its rows.
    full->loaded = true;
    full->next = textRows(2);
    full->tableViewDidLoadModel(nullptr);
    screen->setDataSource(full);
    EXPECT_EQ(screen->model(), full);
    EXPECT_EQ(screen->emptyView(), nullptr);
    // The old source's empty view is removed from the screen's view as well as dropped.
    EXPECT_FALSE(shown->isDescendantOfView(screen->view()));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    // The old source's loads no longer reach the screen.
    empty->load(fw::kURLRequestCachePolicyNetwork, false);
    EXPECT_EQ(screen->loadingView(), nullptr);
}

// A data source whose empty texts are all blank shows no empty view at all.
class SilentSource : public ScriptedListSource {
public:
    std::string titleForEmpty() override { return {}; }
    std::string subtitleForEmpty() override { return {}; }
};

TEST_F(TableViewControllerTest, BlankStatusTextsShowNoStatusView)
{
    auto source = ns::alloc<SilentSource>();
    auto screen = makeScreen(source);
    screen->appear();
    source->finish({});
    // The screen is in its empty state, yet it makes no view for it.
    EXPECT_TRUE(screen->isShowingEmpty());
    EXPECT_EQ(screen->emptyView(), nullptr);
}

TEST_F(TableViewControllerTest, ALoadMoreRowLoadsTheNextPageOnceAndStopsWhenTheLoadEnds)
{
    auto source = ns::alloc<ScriptedListSource>();
    auto screen = makeScreen(source);
    screen->appear();
    auto more = fw::TableMoreButton::itemWithText("More");
    auto rows = textRows(2);
    rows.push_back(more);
    source->finish(rows);
    auto table = screen->tableView();
    auto morePath = ui::IndexPath::indexPathForRow(2, 0);

    // Two taps on the more row start one load only, as the second comes while the first still
    // runs.
    table->tapRowAtIndexPath(morePath);
    table->tapRowAtIndexPath(morePath);
    ASSERT_EQ(source->loads.size(), 2u);
    // The load is marked as loading more, and the item and its cell show that it runs.
    EXPECT_TRUE(source->loads.back().more);
    EXPECT_TRUE(more->isLoading);
    auto cell = std::dynamic_pointer_cast<fw::TableMoreButtonCell>(table->cellForRowAtIndexPath(morePath));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isAnimating());

    // Any end of the load, here a failure, clears the item's flag and stops the cell's spinner.
    source->fail("timed out");
    EXPECT_FALSE(more->isLoading);
    EXPECT_FALSE(cell->isAnimating());
}

// A cell class whose rows are as tall as the number in their text.
class TallCell : public fw::TableLinkedItemCell {
public:
    double rowHeightForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) override
    {
        auto item = std::dynamic_pointer_cast<fw::TableTextItem>(object);
        return item ? std::stod(item->text) : 0;
    }
};

TEST_F(TableViewControllerTest, VariableHeightRowsAreAsTallAsTheirCellClassSays)
{
    // A global mapper that picks TallCell for text items starting with a digit and returns null
    // for all others, which leaves them the table's own row height. The char is cast to unsigned
    // char because std::isdigit on a negative char is undefined.
    fw::TableViewDataSource::setCellClassMapper([](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) -> ns::Class* {
        auto item = std::dynamic_pointer_cast<fw::TableTextItem>(object);
        return item && !item->text.empty() && std::isdigit(static_cast<unsigned char>(item->text[0])) ? &ns::Class::of<TallCell>() : nullptr;
    });
    auto source = ns::alloc<ScriptedListSource>();
    auto screen = ns::alloc<ListScreen>();
    screen->init();
    // Set before the screen appears, so the screen uses the variable-height delegate, as checked
    // below.
    screen->variableHeightRows = true;
    screen->setDataSource(source);
    screen->appear();
    source->finish({ fw::TableTextItem::itemWithText("81"), fw::TableTextItem::itemWithText("words"),
        fw::TableTextItem::itemWithText("53") });
    // The global mapper is reset so it cannot reach later tests; the heights checked below were
    // already taken during the finish.
    fw::TableViewDataSource::setCellClassMapper({});

    EXPECT_NE(std::dynamic_pointer_cast<fw::TableViewVarHeightDelegate>(screen->tableDelegate()), nullptr);
    auto table = screen->tableView();
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)), ui::Rect(0, 0, 320, 81));
    // A plain text row keeps the table's own height.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0)).height(), table->rowHeight);
    // The third row starts below the first two: 81 plus the table's own row height.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(2, 0)), ui::Rect(0, 81 + table->rowHeight, 320, 53));
}

// A row cell that notes the rows it is asked to measure.
class MeasuredCell : public fw::TableLinkedItemCell {
public:
    inline static std::vector<std::string> measured;

    double rowHeightForObject(const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) override
    {
        auto item = std::dynamic_pointer_cast<fw::TableTextItem>(object);
        measured.push_back(item ? item->text : std::string());
        return 50;
    }
};

// A list source that says what its loads kept, as the test scripts it.
class KeepingListSource : public ScriptedListSource {
public:
    std::optional<std::int64_t> kept;
    std::optional<std::int64_t> rowsKeptByLastLoad() override { return kept; }
};

// A load that only added rows after the shown ones has just those inserted: they alone are measured and the
// selection stays. Any other load, or a hint that does not match the table, reloads the whole table.
TEST_F(TableViewControllerTest, RowsAddedAfterTheShownOnesAreInsertedAndMeasuredAlone)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> kept;
        std::vector<std::string> measured;
        bool selectionStays;
    };
    // With 3 shown rows and 3 kept, only the new rows 3 and 4 are measured and the selection on
    // row 1 remains. With no value, or a kept count of 2 that does not match the 3 shown rows, all
    // five rows are measured again and the selection is lost.
    const Case cases[] = {
        { "the shown rows kept", 3, { "3", "4" }, true },
        { "no word on the rows", std::nullopt, { "0", "1", "2", "3", "4" }, false },
        { "fewer rows kept than shown", 2, { "0", "1", "2", "3", "4" }, false },
    };
    fw::TableViewDataSource::setCellClassMapper(
        [](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>&) { return &ns::Class::of<MeasuredCell>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ns::Ref<ns::Object>> rows;
        for (int row = 0; row < 5; ++row)
            rows.push_back(fw::TableTextItem::itemWithText(std::to_string(row)));
        auto source = ns::alloc<KeepingListSource>();
        auto screen = ns::alloc<ListScreen>();
        screen->init();
        screen->variableHeightRows = true;
        screen->setDataSource(source);
        screen->appear();
        // The first load shows rows 0 to 2, and row 1 is then selected.
        source->finish({ rows.begin(), rows.begin() + 3 });
        auto table = screen->tableView();
        table->selectRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0), false, ui::TableViewScrollPosition::None);

        // Clears what the first load measured, so only the second load's measurements are
        // compared.
        MeasuredCell::measured.clear();
        source->kept = c.kept;
        // The second load is a load-more with the default cache policy, and it finishes with all
        // five rows.
        source->load(fw::kURLRequestCachePolicyDefault, true);
        source->finish(rows);

        EXPECT_EQ(MeasuredCell::measured, c.measured);
        ASSERT_EQ(table->numberOfRowsInSection(0), 5);
        // Every row is 50 tall in all cases, so row 4 starts at 4 × 50 = 200.
        EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(4, 0)), ui::Rect(0, 200, 320, 50));
        EXPECT_EQ(table->indexPathForSelectedRow().has_value(), c.selectionStays);
        auto cell = std::dynamic_pointer_cast<fw::TableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(4, 0)));
        ASSERT_TRUE(cell);
        // The cell at row 4 shows the new fifth item, however the table was updated.
        EXPECT_EQ(cell->object(), rows[4]);
    }
    // Resets the global mapper so it does not reach other tests.
    fw::TableViewDataSource::setCellClassMapper({});
}

TEST_F(TableViewControllerTest, ScreensWithoutVariableHeightsGetThePlainDelegate)
{
    auto screen = makeScreen(ns::alloc<ScriptedListSource>());
    // The screen never appears; the test asks for the table view before it asks for the delegate.
    screen->tableView();
    ASSERT_NE(screen->tableDelegate(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<fw::TableViewVarHeightDelegate>(screen->tableDelegate()), nullptr);
}

// The list opened through the navigator, its data source made with it.
class RoutedListScreen : public ListScreen {
public:
    // When the navigator makes this screen, it also makes a scripted source marked as loaded and
    // attaches it, and the tests reach it through source.
    ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string& url, const ns::Dictionary& query) override
    {
        auto made = ListScreen::initWithNavigatorURL(url, query);
        source = ns::alloc<ScriptedListSource>();
        source->loaded = true;
        setDataSource(source);
        return made;
    }
    ns::Ref<ScriptedListSource> source;
};

class RowTapTest : public NavigatorFixture {
protected:
    RowTapTest()
    {
        // Maps the list, a detail screen and a help screen; the list is opened once here and each
        // test works on it.
        map().fromShared("tt://list", ns::Class::of<RoutedListScreen>());
        map().fromShared("tt://playerDetailView", ns::Class::of<RoutedScreen>());
        map().from("tt://help", ns::Class::of<OtherScreen>());
        list = std::dynamic_pointer_cast<RoutedListScreen>(navigator().openURLAction(fw::URLAction::actionWithURLPath("tt://list")));
        EXPECT_TRUE(list);
    }

    // Finishes a load with the given rows, and refreshes the view itself if the screen does not
    // yet show its model, so the rows are always in the table.
    void showRows(std::vector<ns::Ref<ns::Object>> rows)
    {
        list->source->next = std::move(rows);
        list->source->finish(list->source->next);
        if (!list->isShowingModel())
            list->updateView();
    }

    ns::Ref<RoutedListScreen> list;
};

TEST_F(RowTapTest, ATapOpensTheRowURLThenTellsTheScreen)
{
    struct Case {
        const char* what;
        ns::Ref<fw::TableTextItem> item;
        const char* refused;
        const char* expectedTop; // the URL of the screen on top afterwards; null: the list stays on top
        bool actionRuns;
    };
    // The action's target bumps this counter through a pointer, so a case can tell whether the
    // row's action ran.
    int actions = 0;
    struct Counter : ns::Object {
        int* count = nullptr;
        void bump() { ++*count; }
    };
    auto target = ns::alloc<Counter>();
    target->count = &actions;

    const std::vector<Case> cases {
        { "row with a URL", fw::TableTextItem::itemWithText("detail", std::string("tt://playerDetailView")), "", "tt://playerDetailView", false },
        { "row whose URL the screen refuses", fw::TableTextItem::itemWithText("help", std::string("tt://help")), "tt://help", nullptr, false },
        { "row with an empty URL", fw::TableTextItem::itemWithText("nothing", std::string()), "", nullptr, false },
        { "row with an action", fw::TableTextItem::itemWithText("act", ui::Action(target, &Counter::bump)), "", nullptr, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stack = list->navigationController();
        ASSERT_TRUE(stack);
        // Each case starts with the list on top and with no taps or refusal left from the case
        // before.
        stack->popToRootViewControllerAnimated(false);
        list->selected.clear();
        list->refusedURL = c.refused;
        actions = 0;
        // A plain first row puts the row under test at index 1.
        showRows({ fw::TableTextItem::itemWithText("first"), c.item });

        list->tableView()->tapRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0));

        // The screen hears of the tap exactly once in every case, after a URL opened, was refused,
        // or was absent.
        ASSERT_EQ(list->selected.size(), 1u);
        EXPECT_EQ(list->selected[0].first, c.item);
        EXPECT_EQ(list->selected[0].second, ui::IndexPath::indexPathForRow(1, 0));
        auto top = navigator().topViewController();
        if (c.expectedTop) {
            auto routed = std::dynamic_pointer_cast<RoutedScreen>(top);
            ASSERT_TRUE(routed);
            EXPECT_EQ(routed->navigatorURL, c.expectedTop);
        } else {
            EXPECT_EQ(top, list);
        }
        // Only the row with an action runs it, and exactly once.
        EXPECT_EQ(actions, c.actionRuns ? 1 : 0);
    }
}

TEST_F(RowTapTest, TheAccessoryButtonOpensTheAccessoryURL)
{
    showRows({ fw::TableTextItem::itemWithText("row", std::string("tt://help"), std::string("tt://playerDetailView")) });
    // The row's URL is the help screen and its accessory URL is the detail screen; the tap must
    // open the accessory URL.
    list->tableView()->tapAccessoryButtonForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
    auto routed = std::dynamic_pointer_cast<RoutedScreen>(navigator().topViewController());
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->navigatorURL, "tt://playerDetailView");
    // An accessory tap is not reported to the screen as a selected row.
    EXPECT_TRUE(list->selected.empty());
}

} // namespace
} // namespace framework_tests
