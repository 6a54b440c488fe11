// The list delegate of the catalogue and episode lists: the pull thresholds and the one notification per
// release, the scroll ratio and who decides to load more, a model that has given its last page not being
// asked again, the footer following the loads, and the footer's own layout.

#include "catalogue/PagedIndexRequestModel.h"
#include "catalogue/TableFooterInfiniteScrollView.h"
#include "catalogue/TableNetworkEnabledTableViewController.h"
#include "catalogue/TableViewNetworkEnabledDelegate.h"
#include "foundation/NotificationCenter.h"
#include "framework/ListDataSource.h"
#include "framework/TableHeaderDragRefreshView.h"
#include "framework/TableTextItem.h"
#include "framework/TableViewController.h"
#include "support/MainLoopFixture.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/ViewDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace catalogue_tests {
namespace {

// A list that is its own model; the test ends its loads. Every event goes to a shared log.
class NetworkDelegateScriptedSource : public fw::ListDataSource {
public:
    // These flags are plain fields that the tests set directly. The delegate reads them to decide
    // whether to ask the model for anything. finished() reports lastPageLoaded, and while that is
    // true no scroll logs a load.
    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return loading; }
    bool finished() const override { return lastPageLoaded; }
    // Only logs the request and marks the list loading; no rows arrive until the test calls
    // finish. didStartLoad is what tells the delegate a load began, so the footer starts spinning
    // here.
    void load(fw::URLRequestCachePolicy policy, bool more) override
    {
        log->push_back(std::string(more ? "load more" : "load first") + " policy " + std::to_string(policy));
        loading = true;
        didStartLoad();
    }
    // Stages rowCount text items in next; the table only takes them in tableViewDidLoadModel.
    // loading is cleared before didFinishLoad, so the delegate sees a list that is no longer
    // loading when it is told of the finish.
    void finish(int rowCount)
    {
        next.clear();
        for (int i = 0; i < rowCount; ++i)
            next.push_back(fw::TableTextItem::itemWithText("row " + std::to_string(i)));
        loading = false;
        loaded = true;
        didFinishLoad();
    }
    // Clears loading but leaves loaded as it was, so a failed load after a good one keeps the
    // earlier rows.
    void fail()
    {
        loading = false;
        didFailLoad("offline");
    }
    // The table pulls the staged rows here when it reloads after a finish.
    void tableViewDidLoadModel(const ns::Ref<ui::TableView>&) override { items = next; }

    // Shared so that the notification observer registered in show can capture the log by value and
    // append "posted" in the same order as the loads.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    bool loaded = false;
    bool loading = false;
    bool lastPageLoaded = false;
    std::vector<ns::Ref<ns::Object>> next;
};

// A list screen with the catalogue's delegate; it has no rule of its own for loading more.
class NetworkDelegatePlainScreen : public fw::TableViewController {
public:
    // The delegate is built from the two flags each time the screen makes one. The last test shows
    // that setDataSource makes a new delegate, so the flags must be set before show.
    ns::Ref<fw::TableViewDelegate> createDelegate() override
    {
        return ns::alloc<TableViewNetworkEnabledDelegate>()->initWithController(self<fw::TableViewController>(), dragRefresh, infiniteScroll);
    }
    // Loads the view, then runs a whole appearance transition without animation, so the screen
    // acts as if shown before the first load.
    void appear()
    {
        view();
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
    // The header's state as the finger lifts, before the delegate acts on the release.
    void didEndDragging() override
    {
        // The cast fails for any other delegate, and headerView is null when drag refresh is off;
        // in both cases statusAtRelease stays empty.
        if (auto delegate = std::dynamic_pointer_cast<TableViewNetworkEnabledDelegate>(tableDelegate()); delegate && delegate->headerView())
            statusAtRelease = delegate->headerView()->status();
    }
    bool dragRefresh = true;
    bool infiniteScroll = true;
    std::optional<fw::TableHeaderDragRefreshView::Status> statusAtRelease;
};

// A list screen with the catalogue's rule: load while passing through the last tenth.
class NetworkDelegateRuleScreen : public NetworkDelegatePlainScreen, public TableNetworkEnabledTableViewController {
public:
    // 0.9f is a float widened to double, about 0.8999999762, so a ratio of exactly 0.9 loads. The
    // strict upper bound means 1.0 does not: 0.95 loads, 1.0 does not.
    bool shouldLoadAtScrollRatio(double ratio) override { return ratio > 0.9f && ratio < 1.0; }
};

class TableViewNetworkEnabledDelegateTest : public testing_support::MainLoopFixture {
protected:
    void show(const ns::Ref<NetworkDelegatePlainScreen>& shown, int rowCount)
    {
        // The order matters. The data source is set before appear, so its first load is logged.
        // finish then fills the table, and the log is cleared afterwards, so start-up loads and
        // posts never reach the cases. The observer is registered last.
        screen = shown;
        source = ns::alloc<NetworkDelegateScriptedSource>();
        screen->init();
        screen->setDataSource(source);
        screen->appear();
        source->finish(rowCount);
        table = screen->tableView();
        delegate = std::dynamic_pointer_cast<TableViewNetworkEnabledDelegate>(screen->tableDelegate());
        source->log->clear();
        reloads = ns::NotificationCenter::defaultCenter().addObserverForName(TableViewNetworkEnabledDelegate::kDragRefreshTableReloadNotification,
            {}, [log = source->log](const ns::Notification&) { log->push_back("posted"); });
    }
    // Puts the list at the place of the scroll range.
    void scrollToRatio(double ratio)
    {
        // The offset is the ratio times the scrollable range. With a content height of 1000 and a
        // view of 400 the range is 600, so 0.5 gives an offset of 300, which scrollRatio turns
        // back into 0.5.
        double range = table->contentSize().height - table->frame().height();
        table->setContentOffset(ui::Point { 0, ratio * range });
    }
    ns::Ref<TableFooterInfiniteScrollView> footer() const
    {
        // Null when there is no footer or when the footer is of another kind.
        return std::dynamic_pointer_cast<TableFooterInfiniteScrollView>(table->tableFooterView());
    }
    std::vector<std::string> loads() const
    {
        std::vector<std::string> seen;
        // rfind with position 0 is a starts-with test: it keeps "load …" entries and drops
        // "posted".
        for (const auto& event : *source->log)
            if (event.rfind("load", 0) == 0)
                seen.push_back(event);
        return seen;
    }

    ns::Ref<NetworkDelegatePlainScreen> screen;
    ns::Ref<NetworkDelegateScriptedSource> source;
    ns::Ref<ui::TableView> table;
    ns::Ref<TableViewNetworkEnabledDelegate> delegate;
    // Holds the observer registration for as long as the fixture lives.
    ns::NotificationCenter::Observation reloads;
};

using HeaderStatus = fw::TableHeaderDragRefreshView::Status;

TEST_F(TableViewNetworkEnabledDelegateTest, APullReloadsFromTheNetworkOnlyFromTheThresholdAndPostsOncePerRelease)
{
    // Thirty rows, so the list can be pulled from a real content size.
    show(ns::alloc<NetworkDelegatePlainScreen>(), 30);
    ASSERT_NE(delegate, nullptr);
    struct Case {
        double pull;
        HeaderStatus whileHeld;
        bool reloads;
    };
    // At exactly -65 the header keeps "pull", yet releasing there reloads.
    const std::vector<Case> cases {
        { -30, HeaderStatus::PullToReload, false },
        { -64, HeaderStatus::PullToReload, false },
        { -65, HeaderStatus::PullToReload, true },
        { -90, HeaderStatus::ReleaseToReload, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull);
        source->log->clear();
        table->drag(ui::Point { 0, c.pull });
        EXPECT_EQ(screen->statusAtRelease, c.whileHeld);
        if (c.reloads) {
            // The reload notification is posted before the model is asked for its first page.
            // While loading, the header holds the list 60 points down; finish removes that inset.
            EXPECT_EQ(*source->log, (std::vector<std::string> { "posted", "load first policy 4" }));
            EXPECT_EQ(delegate->headerView()->status(), HeaderStatus::Loading);
            EXPECT_EQ(table->contentInset().top, 60);
            source->finish(30);
            EXPECT_EQ(table->contentInset(), ui::EdgeInsets());
        } else {
            EXPECT_TRUE(source->log->empty());
        }
        // Lets the list bounce back after the release; only once it settles has the header gone
        // back to its pull state.
        advance(5);
        spinUntil([&] { return !table->isDecelerating(); }, "the list to settle");
        EXPECT_EQ(delegate->headerView()->status(), HeaderStatus::PullToReload);
    }
    // A release while the model loads does nothing.
    source->loading = true;
    source->log->clear();
    table->drag(ui::Point { 0, -90 });
    EXPECT_TRUE(source->log->empty());
}

TEST_F(TableViewNetworkEnabledDelegateTest, TheScrollRatioIsClampedAndAnExactFitCountsAsTheEnd)
{
    struct Case {
        double offset, content, view, ratio;
    };
    const std::vector<Case> cases {
        { 0, 1000, 400, 0 },
        { 300, 1000, 400, 0.5 },
        { 600, 1000, 400, 1 },
        { 700, 1000, 400, 1 },
        { -20, 1000, 400, 0 },
        { 0, 400, 400, 1 }, // 0 / 0
        { 0, 300, 400, 0 }, // a short list at rest
        { -30, 300, 400, 0.3 }, // a short list pulled down: the pull over the shortfall
        { -150, 300, 400, 1 },
    };
    // Cases are (offset, content, view). The ratio is the offset over content minus view, clamped
    // to 0..1: 300/600 = 0.5 and 700/600 gives 1. When content equals the view, 0/0 counts as the
    // end. For a list shorter than its view it is the pull over the shortfall: -30 over 100 is
    // 0.3, and -150 over 100 clamps to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << " in " << c.content << "/" << c.view);
        EXPECT_DOUBLE_EQ(TableViewNetworkEnabledDelegate::scrollRatio(c.offset, c.content, c.view), c.ratio);
    }
}

TEST_F(TableViewNetworkEnabledDelegateTest, MoreRowsLoadWhereTheScreenOrTheDefaultRuleSays)
{
    struct Case {
        bool screenHasRule;
        double ratio;
        bool loads;
    };
    // Without a screen rule the delegate loads only above half: 0.5 does not load, 0.55 does, and
    // so does the very end.
    const std::vector<Case> cases {
        { false, 0.4, false },
        { false, 0.5, false },
        { false, 0.55, true },
        { false, 1.0, true },
        { true, 0.55, false },
        { true, 0.89, false },
        { true, 0.9, true }, // the rule's 0.9 is the single-precision 0.8999999761581421
        { true, 0.95, true },
        { true, 1.0, false }, // the very end itself does not load under the catalogue's rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.screenHasRule ? "screen's rule " : "default rule ") << c.ratio);
        // Each case builds a fresh screen and source, so no load or footer state carries over.
        show(c.screenHasRule ? ns::alloc<NetworkDelegateRuleScreen>() : ns::alloc<NetworkDelegatePlainScreen>(), 40);
        scrollToRatio(c.ratio);
        if (c.loads) {
            EXPECT_EQ(loads(), (std::vector<std::string> { "load more policy 7" }));
            EXPECT_TRUE(footer()->loading());
            EXPECT_TRUE(footer()->indicator()->isAnimating());
        } else {
            EXPECT_TRUE(loads().empty());
            EXPECT_FALSE(footer()->loading());
        }
    }
}

// At its end the footer says there is no more, instead of inviting a pull that would load nothing.
TEST_F(TableViewNetworkEnabledDelegateTest, AListWhoseLastPageHasLoadedIsNotAskedForMoreAndItsFooterSaysSo)
{
    show(ns::alloc<NetworkDelegatePlainScreen>(), 40);
    // The flag is raised after show, so the first page loaded as usual; only later scrolls are
    // refused.
    source->lastPageLoaded = true;
    for (double ratio : { 0.6, 0.8, 1.0, 0.7 })
        scrollToRatio(ratio);
    EXPECT_TRUE(loads().empty());
    EXPECT_FALSE(footer()->loading());
    EXPECT_EQ(footer()->infolabel()->text(), "没有更多了");

    // A pull reloads the first page, which may have more pages again.
    source->lastPageLoaded = false;
    scrollToRatio(0.8);
    EXPECT_EQ(loads(), (std::vector<std::string> { "load more policy 7" }));
    EXPECT_EQ(footer()->infolabel()->text(), "正在加载更多...");
    // While that load runs, scrolling asks for nothing further.
    scrollToRatio(0.9);
    scrollToRatio(1.0);
    EXPECT_EQ(loads().size(), 1u);

    // The page that arrives is the last: the footer says so at once, without another scroll.
    source->lastPageLoaded = true;
    // The flag is set before finish, so the delegate reads it when told of the finish.
    source->finish(50);
    EXPECT_FALSE(footer()->loading());
    EXPECT_EQ(footer()->infolabel()->text(), "没有更多了");
    // A list with pages to give invites the pull.
    source->lastPageLoaded = false;
    // Any scroll that loads nothing puts the inviting text back.
    scrollToRatio(0.3);
    EXPECT_EQ(footer()->infolabel()->text(), "上拉加载更多");
}

class NetworkDelegatePagedModel : public PagedIndexRequestModel {
public:
    // Exposes pageDidArrive, which the model is handed the count of documents in one reply.
    void replyHeld(std::uint64_t documents) { pageDidArrive(documents); }
};

TEST_F(TableViewNetworkEnabledDelegateTest, ThePagedIndexModelsAnswerWhetherTheirLastPageHasLoaded)
{
    auto model = ns::alloc<NetworkDelegatePagedModel>();
    // Asked through the base Model, so it is the overridden finished() that answers.
    const fw::Model& asked = *model;
    EXPECT_FALSE(asked.finished());
    // A full page leaves more to ask for. One document short, or an empty page, marks the last
    // page, and that holds after a later empty reply too.
    model->replyHeld(PagedIndexRequestModel::kResultsPerPage);
    EXPECT_FALSE(asked.finished());
    model->replyHeld(PagedIndexRequestModel::kResultsPerPage - 1);
    EXPECT_TRUE(asked.finished());
    model->replyHeld(0);
    EXPECT_TRUE(asked.finished());
}

TEST_F(TableViewNetworkEnabledDelegateTest, TheFooterStopsWhenALoadFinishesButKeepsSpinningAfterAFailureUntilTheNextScroll)
{
    show(ns::alloc<NetworkDelegatePlainScreen>(), 40);
    scrollToRatio(0.8);
    ASSERT_TRUE(footer()->loading());
    source->finish(80);
    EXPECT_FALSE(footer()->loading());

    scrollToRatio(0.8);
    ASSERT_TRUE(footer()->loading());
    // After a failure the footer keeps spinning, and the header is not touched. The next scroll,
    // to 0.3 and below the default threshold, loads nothing and stops the spinner.
    source->fail();
    EXPECT_TRUE(footer()->loading());
    EXPECT_EQ(delegate->headerView()->status(), HeaderStatus::PullToReload);
    scrollToRatio(0.3);
    EXPECT_FALSE(footer()->loading());
}

TEST_F(TableViewNetworkEnabledDelegateTest, EachBehaviourIsThereOnlyWhenAskedForAndGoesWithTheDelegate)
{
    struct Case {
        bool dragRefresh, infiniteScroll;
    };
    // Covers each behaviour alone and both together; a delegate with neither is not built here.
    for (const auto& c : std::vector<Case> { { true, false }, { false, true }, { true, true } }) {
        SCOPED_TRACE(::testing::Message() << c.dragRefresh << c.infiniteScroll);
        auto shown = ns::alloc<NetworkDelegatePlainScreen>();
        shown->dragRefresh = c.dragRefresh;
        shown->infiniteScroll = c.infiniteScroll;
        show(shown, 40);
        EXPECT_EQ(delegate->dragRefreshEnabled(), c.dragRefresh);
        EXPECT_EQ(delegate->infiniteScrollEnabled(), c.infiniteScroll);
        EXPECT_EQ(delegate->headerView() != nullptr, c.dragRefresh);
        EXPECT_EQ(footer() != nullptr, c.infiniteScroll);
        if (c.infiniteScroll) {
            // The footer spans the table's width and is 60 points high; its y is left to the
            // table.
            EXPECT_EQ(footer()->frame(), ui::Rect(0, footer()->frame().y(), table->bounds().width(), 60));
        }

        // With drag refresh, the pull's load is never finished, so the model is still loading when
        // the scroll comes and no more is asked. With only infinite scroll the pull does nothing
        // and the scroll loads more.
        table->drag(ui::Point { 0, -90 });
        scrollToRatio(0.8);
        std::vector<std::string> expected;
        if (c.dragRefresh)
            expected.push_back("load first policy 4");
        else if (c.infiniteScroll)
            expected.push_back("load more policy 7");
        EXPECT_EQ(loads(), expected);

        auto header = delegate->headerView();
        // After the fixture drops its reference, setDataSource replaces the delegate. The weak
        // pointer expiring shows nothing else kept the old one alive, and its header is taken out
        // of the view tree.
        std::weak_ptr<TableViewNetworkEnabledDelegate> gone = delegate;
        delegate = nullptr;
        screen->setDataSource(ns::alloc<NetworkDelegateScriptedSource>());
        EXPECT_TRUE(gone.expired());
        if (header) {
            EXPECT_EQ(header->superview(), nullptr);
        }
        EXPECT_EQ(std::dynamic_pointer_cast<TableFooterInfiniteScrollView>(table->tableFooterView()) != nullptr, c.infiniteScroll)
            << "the new delegate puts its own footer in";
    }
}

TEST_F(TableViewNetworkEnabledDelegateTest, TheFooterLaysItsPartsOutOnWholePointsAndShowsItsState)
{
    struct Case {
        double width, height;
        ui::Rect label, spinner, dot;
    };
    // Each case is a width and height, then the expected label, spinner and dot frames. The
    // spinner is centred and set on whole points: (320 - 20) / 2 is 150, while (321 - 20) / 2 is
    // 150.5, which is placed at 151.
    const std::vector<Case> cases {
        { 320, 60, { 0, 8, 320, 15 }, { 150, 35, 20, 20 }, { 158, 28, 5, 5 } },
        { 321, 60, { 0, 8, 321, 15 }, { 151, 35, 20, 20 }, { 158, 28, 5, 5 } },
        { 320, 44, { 0, 6, 320, 11 }, { 150, 23, 20, 20 }, { 158, 20, 5, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        auto view = ns::alloc<TableFooterInfiniteScrollView>();
        view->initWithFrame(ui::Rect(0, 0, c.width, c.height));
        view->layoutSubviews();
        EXPECT_EQ(view->infolabel()->frame(), c.label);
        EXPECT_EQ(view->indicator()->frame(), c.spinner);
        EXPECT_EQ(TableFooterInfiniteScrollView::dotRect(view->bounds().size), c.dot);
    }

    auto view = ns::alloc<TableFooterInfiniteScrollView>();
    view->initWithFrame(ui::Rect(0, 0, 320, 60));
    // A fresh footer shows no text until a state is set.
    EXPECT_EQ(view->infolabel()->text(), "");
    // The texts say what happens: the list loads more as it is pulled on past its end (a tap does nothing).
    view->setLoading(true);
    EXPECT_EQ(view->infolabel()->text(), "正在加载更多...");
    EXPECT_TRUE(view->indicator()->isAnimating());
    // describe() lists the drawings. While loading there is only the fill; when idle the dot is
    // drawn as well.
    EXPECT_EQ(view->describe().drawings.size(), 1u) << "no dot while loading";
    view->setLoading(false);
    EXPECT_EQ(view->infolabel()->text(), "上拉加载更多");
    EXPECT_FALSE(view->indicator()->isAnimating());
    EXPECT_EQ(view->describe().drawings.size(), 2u) << "the fill and the dot";
    // setLoadinfo replaces the label's text directly, whatever the loading state.
    view->setLoadinfo("没有更多了");
    EXPECT_EQ(view->infolabel()->text(), "没有更多了");
}

} // namespace
} // namespace catalogue_tests
