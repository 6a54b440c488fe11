// The paged grid over a local feed: ranks continue across pages, a short page turns paging off, a failed
// next page closes the footer and is asked for again by the next pull, and a failed refresh keeps the
// shown tiles and says so.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppListTableView.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "services/AppObject.h"
#include "uikit/Label.h"
#include "widgets/LoadStatusView.h"
#include "widgets/LoadView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::HTTPTestServer;

// Keeps the second argument of each LoadDataEnd call in order; in these tests it is 0 after a
// failed request and 1 after a loaded page or an empty refresh.
class LoadEndLog : public ns::Object, public AppListProtocol {
public:
    std::vector<std::int32_t> ends;
    void LoadDataEnd(const ns::Ref<ns::Object>&, std::int32_t loaded) override { ends.push_back(loaded); }
};

// A JSON page of `count` apps in the feed's keys, ids from `firstId`.
std::string page(int firstId, int count)
{
    // Objects use the feed's short keys; page(1, 40) gives ids 1 to 40 and page(41, 10) ids 41 to
    // 50.
    std::string body = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ",";
        body += "{\"ID\":" + std::to_string(firstId + i) + ",\"Ti\":\"App " + std::to_string(firstId + i)
            + "\",\"Pr\":0,\"Op\":0,\"Sz\":\"1MB\",\"Ud\":\"20261201\"}";
    }
    return body + "]";
}

class AppListTableViewTest : public testing_support::MainLoopFixture {
protected:
    AppListTableViewTest()
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = ThemeInfo::kDay;
        ConfigCfgManager::singleton().currentTheme = theme;
        // Size mode 1 is the small layout, so rows come out 107 high.
        ConfigCfgManager::singleton().sizemodel = 1;
        // The first page answers 404 or an empty array while the matching flag is set, and 40 apps
        // otherwise.
        server.get("/list.html-0", [this](const HTTPTestServer::Request&) {
            if (firstPageFails)
                return HTTPTestServer::reply("", 404);
            return HTTPTestServer::reply(firstPageEmpty ? "[]" : page(1, 40));
        });
        server.get("/list.html-1", [this](const HTTPTestServer::Request&) {
            // The first request for the next page fails with 500 and every later one returns ten
            // apps, so nextPageRequests tells a retry from the first try.
            return nextPageRequests++ == 0 ? HTTPTestServer::reply("down", 500) : HTTPTestServer::reply(page(41, 10));
        });
        grid = std::static_pointer_cast<AppListTableView>(ns::alloc<AppListTableView>()->initWithFrame(ui::Rect(0, 0, 1024, 700)));
        log = ns::alloc<LoadEndLog>();
        grid->setTouchdelegate(log);
        // The grid asks for this base address with the page number appended, which the two routes
        // above serve as -0 and -1.
        grid->SetRequestAddress(server.url("/list.html"), true);
    }

    bool waitForEnds(std::size_t count)
    {
        // Runs the main loop until the delegate has seen count ends; false means the wait ran out.
        return spinUntil([&] { return log->ends.size() >= count; }, "the request's end");
    }

    HTTPTestServer server;
    // The flags are atomics because the handlers read them while the test writes them.
    std::atomic<bool> firstPageFails { false };
    std::atomic<bool> firstPageEmpty { false };
    std::atomic<int> nextPageRequests { 0 };
    ns::Ref<AppListTableView> grid;
    ns::Ref<LoadEndLog> log;
};

TEST_F(AppListTableViewTest, RanksContinueAcrossPagesAndAFailedPageIsAskedAgain)
{
    grid->RefreshView();
    // The mask covers the grid while the first page loads and is taken away once it ends.
    EXPECT_TRUE(grid->maskview->superview());
    ASSERT_TRUE(waitForEnds(1));
    ASSERT_EQ(grid->datasource.size(), 40u);
    EXPECT_EQ(grid->datasource.front()->Rank, 1);
    EXPECT_EQ(grid->datasource.back()->Rank, 40);
    EXPECT_EQ(grid->rowheight, 107);
    // 40 records at three per row need 14 rows, the last holding a single tile.
    EXPECT_EQ(grid->numberOfRowsInSection(grid->appTableView, 0), 14);
    EXPECT_FALSE(grid->maskview->superview());
    EXPECT_TRUE(grid->loadview->isCanUse);

    // The first pull for the next page hits the 500: nothing is added, the page number stays 0,
    // and the footer stops loading but stays usable so the same page can be asked for again.
    grid->BeginLoadingData(grid->loadview);
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(log->ends.back(), 0);
    EXPECT_EQ(grid->datasource.size(), 40u);
    EXPECT_EQ(grid->CurrentPageNum, 0);
    EXPECT_TRUE(grid->loadview->isCanUse);
    EXPECT_FALSE(grid->loadview->isLoading());

    // The retry succeeds with ten records, fewer than the 40 of a full page, so paging is turned
    // off and the footer is parked; ranks continue 41 to 50 after the first 40.
    grid->BeginLoadingData(grid->loadview);
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_EQ(log->ends.back(), 1);
    EXPECT_EQ(nextPageRequests.load(), 2);
    ASSERT_EQ(grid->datasource.size(), 50u);
    EXPECT_EQ(grid->datasource[40]->Rank, 41);
    EXPECT_EQ(grid->datasource.back()->Rank, 50);
    EXPECT_EQ(grid->datasource.back()->AppID, 50);
    EXPECT_FALSE(grid->loadview->isCanUse);
    EXPECT_DOUBLE_EQ(grid->loadview->center().y, LoadView::kParkedCenterY);
}

TEST_F(AppListTableViewTest, FailedRefreshKeepsTheTilesAndSaysSo)
{
    grid->RefreshView();
    ASSERT_TRUE(waitForEnds(1));
    // Only the refresh fails; the 40 records from the first load stay in place and the status
    // label shows the failure text.
    firstPageFails = true;
    grid->RefreshData();
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(log->ends.back(), 0);
    EXPECT_EQ(grid->datasource.size(), 40u);
    EXPECT_EQ(grid->viewLoadStatus->infoLabel->text(), "网络连接失败");
    EXPECT_FALSE(grid->maskview->superview());
    // After a failed or empty refresh the footer is unusable, so no next page will be pulled.
    EXPECT_FALSE(grid->loadview->isCanUse);
}

TEST_F(AppListTableViewTest, EmptyRefreshKeepsTheTilesAndSaysSo)
{
    grid->RefreshView();
    ASSERT_TRUE(waitForEnds(1));
    firstPageEmpty = true;
    grid->RefreshData();
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(log->ends.back(), 1);
    EXPECT_EQ(grid->datasource.size(), 40u);
    EXPECT_EQ(grid->datasource.back()->Rank, 40);
    EXPECT_EQ(grid->viewLoadStatus->infoLabel->text(), "没有符合的应用");
    EXPECT_FALSE(grid->maskview->superview());
    EXPECT_FALSE(grid->loadview->isCanUse);
    // No request is left pending once the empty reply has been handled.
    EXPECT_FALSE(grid->currentRequest);
}

TEST_F(AppListTableViewTest, FreshRecordsAreNotRequestedAgainUntilStale)
{
    grid->RefreshView();
    ASSERT_TRUE(waitForEnds(1));
    // Within kStaleSeconds a second RefreshView starts no request and shows no mask; one second
    // past that limit the next call fetches again.
    grid->RefreshView();
    EXPECT_FALSE(grid->currentRequest);
    EXPECT_FALSE(grid->maskview->superview());
    advance(AppListTableView::kStaleSeconds + 1);
    grid->RefreshView();
    EXPECT_TRUE(grid->currentRequest);
    ASSERT_TRUE(waitForEnds(2));
}

} // namespace
