// Pull-to-refresh: the header's states while the list is pulled, a release past the threshold loading the
// model from the network once, and the header going back when the load ends.

#include "TableControllerFixture.h"
#include "foundation/Clock.h"
#include "framework/TableHeaderDragRefreshView.h"
#include "framework/TableTextItem.h"
#include "framework/TableViewDragRefreshDelegate.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// A list screen whose table delegate is the drag-refresh delegate, so the fixture's screen carries
// the header these tests pull on.
class RefreshScreen : public ListScreen {
public:
    ns::Ref<fw::TableViewDelegate> createDelegate() override
    {
        return ns::alloc<fw::TableViewDragRefreshDelegate>()->initWithController(self<fw::TableViewController>());
    }
};

using Status = fw::TableHeaderDragRefreshView::Status;

// The constructor sets the data source before appear, so the load started on appearance goes to
// the scripted source and is counted as the first entry of its loads. The thirty rows give the
// table content to pull, and the delegate is read only after that load has finished.
class TableDragRefreshTest : public FrameworkFixture {
protected:
    TableDragRefreshTest()
    {
        source = ns::alloc<ScriptedListSource>();
        screen = ns::alloc<RefreshScreen>();
        screen->init();
        screen->setDataSource(source);
        screen->appear();
        std::vector<ns::Ref<ns::Object>> rows;
        for (int i = 0; i < 30; ++i)
            rows.push_back(fw::TableTextItem::itemWithText("row " + std::to_string(i)));
        source->finish(rows);
        // The cast yields null if the screen's delegate is of another class, which is why the
        // first test asserts it before use.
        delegate = std::dynamic_pointer_cast<fw::TableViewDragRefreshDelegate>(screen->tableDelegate());
        table = screen->tableView();
    }

    // Lets a pulled list settle back.
    void settle()
    {
        // Moves the fixture's clock on so the pulled list can run back, then waits until it stops
        // decelerating or fails with the given text.
        advance(5);
        spinUntil([&] { return !table->isDecelerating(); }, "the list to settle");
    }

    ns::Ref<ScriptedListSource> source;
    ns::Ref<RefreshScreen> screen;
    ns::Ref<fw::TableViewDragRefreshDelegate> delegate;
    ns::Ref<ui::TableView> table;
};

TEST_F(TableDragRefreshTest, TheHeaderSitsAboveTheContentAsTallAsTheTable)
{
    ASSERT_NE(delegate, nullptr);
    auto header = delegate->headerView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->superview(), table);
    auto bounds = table->bounds();
    // The header is as large as the table's bounds and shifted up by its full height, so it lies
    // just above the first row and shows only while the list is pulled down.
    EXPECT_EQ(header->frame(), ui::Rect(0, -bounds.height(), bounds.width(), bounds.height()));
    EXPECT_EQ(header->status(), Status::PullToReload);
    // The first load, on appearance, already finished under the header's eyes.
    ASSERT_TRUE(header->updateDate());
    // The clock has not moved since the constructor's load finished, so the date equals the
    // current time exactly.
    EXPECT_EQ(header->updateDate()->secondsSince1970, ns::Clock::now());
}

TEST_F(TableDragRefreshTest, OnlyAReleasePastTheThresholdReloadsFromTheNetwork)
{
    struct Case {
        double pull;
        Status whileHeld;
        bool reloads;
    };
    // At exactly the threshold the state stays, but the release counts (65 or more reloads).
    const std::vector<Case> cases {
        { -30, Status::PullToReload, false },
        { -64, Status::PullToReload, false },
        { -65, Status::PullToReload, true },
        { -90, Status::ReleaseToReload, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull);
        // Counts are compared with the value before each case, since the reloading cases add loads
        // as the loop runs.
        auto loadsBefore = source->loads.size();
        table->drag(ui::Point { 0, c.pull });
        // Read after the drag returns: a case that reloads already shows Loading, any other still
        // shows the state it had while held.
        Status seen = delegate->headerView()->status();
        if (c.reloads) {
            ASSERT_EQ(source->loads.size(), loadsBefore + 1);
            EXPECT_EQ(source->loads.back().policy, fw::kURLRequestCachePolicyNetwork);
            EXPECT_FALSE(source->loads.back().more);
            EXPECT_EQ(seen, Status::Loading);
            // While loading, the top inset keeps part of the header in view after the list goes
            // back.
            EXPECT_EQ(table->contentInset().top, fw::TableViewDragRefreshDelegate::kHeaderVisibleHeight);
            // Ends the load so the header can return; a pull during a load starts no new one, so
            // an unfinished load would make the next case fail.
            source->finish(source->next);
        } else {
            EXPECT_EQ(source->loads.size(), loadsBefore);
            EXPECT_EQ(seen, c.whileHeld);
        }
        settle();
        EXPECT_EQ(delegate->headerView()->status(), Status::PullToReload);
        EXPECT_EQ(table->contentInset(), ui::EdgeInsets());
    }
}

TEST_F(TableDragRefreshTest, APullWhileTheModelLoadsDoesNotLoadAgain)
{
    table->drag(ui::Point { 0, -90 });
    // Two loads: the one from appearance and the one from this release.
    ASSERT_EQ(source->loads.size(), 2u);
    table->drag(ui::Point { 0, -40 });
    // A second release past the threshold while loading is ignored and the header stays in
    // Loading.
    EXPECT_EQ(source->loads.size(), 2u);
    EXPECT_EQ(delegate->headerView()->status(), Status::Loading);
}

TEST_F(TableDragRefreshTest, TheHeaderReturnsWhenTheLoadEndsAndShowsWhenItFinished)
{
    auto firstUpdate = delegate->headerView()->updateDate();
    // Moves the clock on so a later successful load shows a date that differs from the first one.
    advance(60);
    table->drag(ui::Point { 0, -90 });
    source->fail("offline");
    EXPECT_EQ(delegate->headerView()->status(), Status::PullToReload);
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets());
    // A failed load leaves the last update date as it was.
    EXPECT_EQ(delegate->headerView()->updateDate(), firstUpdate);
    settle();

    table->drag(ui::Point { 0, -90 });
    source->finish(source->next);
    ASSERT_TRUE(delegate->headerView()->updateDate());
    // The successful load sets the date to the current time, 60 later than the first.
    EXPECT_EQ(delegate->headerView()->updateDate()->secondsSince1970, ns::Clock::now());
    EXPECT_FALSE(delegate->headerView()->lastUpdatedLabel()->text().empty());
}

TEST_F(TableDragRefreshTest, AReplacedDelegateTakesItsHeaderAway)
{
    auto header = delegate->headerView();
    // Drops the test's own reference, so only the screen could still hold the old delegate.
    delegate = nullptr;
    // A new data source makes the screen take a new delegate: the old header leaves the table and
    // the new one is added, tied to the new model.
    screen->setDataSource(ns::alloc<ScriptedListSource>());
    EXPECT_EQ(header->superview(), nullptr);
    auto fresh = std::dynamic_pointer_cast<fw::TableViewDragRefreshDelegate>(screen->tableDelegate());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->headerView()->superview(), table);
    EXPECT_EQ(fresh->model(), screen->model());
}

} // namespace
} // namespace framework_tests
