// The paged app table over the local services' app lists: pages of 30 then a short last page, a failed
// page asked again by the next pull, failed and empty refreshes, and the staleness of a refresh.

#include "support/MainLoopFixture.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/DataTableView.h"
#include "localservices/AppListService.h"
#include "localservices/LocalServices.h"
#include "services/AppObject.h"
#include "services/Request.h"
#include "uikit/IndexPath.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "widgets/LoadStatusView.h"
#include "widgets/LoadView.h"
#include "widgets/RefurbishView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using localservices::AppListService;

// Stands in as the table's touch delegate, recording every load result and the last tapped record
// so the tests can wait on a new result and then read it.
class EndRecorder : public ns::Object, public AppListProtocol {
public:
    // One entry per LoadDataEnd call, in call order; in these tests 1 follows a loaded or empty
    // page and 0 a failed one.
    std::vector<std::int32_t> ends;
    ns::Ref<ns::Object> tapped;
    void LoadDataEnd(const ns::Ref<ns::Object>&, std::int32_t loaded) override { ends.push_back(loaded); }
    // Keeps the tapped record for the test to compare and answers an empty value.
    ns::Value ItemBeTouchAndShowDetail(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>& record) override
    {
        tapped = record;
        return {};
    }
};

class DataTableViewTest : public testing_support::MainLoopFixture {
protected:
    // The services are started, and a failure aborts the test, before the table is built and given
    // its delegate, so every later load has a server to reach.
    void SetUp() override
    {
        MainLoopFixture::SetUp();
        ASSERT_TRUE(m_services.start());
        table = ns::alloc<DataTableView>();
        table->initWithFrame(ui::Rect(0, 0, 320, 400));
        recorder = ns::alloc<EndRecorder>();
        table->setTouchdelegate(recorder);
    }

    // Undoes SetUp in reverse order: the table is dropped before the services stop, and the loop
    // fixture is torn down last.
    void TearDown() override
    {
        table = nullptr;
        m_services.stop();
        MainLoopFixture::TearDown();
    }

    // For example, "12-0-0-1.html" gives the services' base address, then the apps prefix, then
    // that name.
    std::string listAddress(const std::string& name) const
    {
        return m_services.baseAddress() + AppListService::kAppsPrefix + name;
    }
    // Category 12 gives the address name "12-0-0-1.html".
    void useCategory(long category) { table->SetRequestAddress(listAddress(std::to_string(category) + "-0-0-1.html"), true); }

    // Runs the step and waits for the result it asks for; answers the result's flag.
    template <class Step>
    std::int32_t load(Step step)
    {
        // The count is taken before the step, so only a result the step causes ends the wait; a
        // timeout answers -1, which fails every ASSERT_EQ against 0 or 1.
        const std::size_t before = recorder->ends.size();
        step();
        if (!spinUntil([&] { return recorder->ends.size() > before; }, "the page result"))
            return -1;
        return recorder->ends.back();
    }

    std::int32_t refresh() { return load([&] { table->RefreshData(); }); }
    // Pulls the next page as if the footer load view had been dragged.
    std::int32_t pullUp() { return load([&] { table->BeginLoadingData(table->loadview); }); }

    // at() checks the index, so asking past the rows fails the test instead of reading out of
    // range.
    std::int64_t idAt(std::size_t index) const { return table->datasource.at(index).asObject<AppObject>()->AppID; }
    // The mask counts as shown only while it is in a view hierarchy.
    bool maskShown() const { return table->maskview->superview() != nullptr; }

    ns::Ref<DataTableView> table;
    ns::Ref<EndRecorder> recorder;

private:
    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
};

// The category holds more than two full pages, so the pages come back as 30, 30 and then a short
// one.
TEST_F(DataTableViewTest, PagesOfThirtyThenAShortPageTurnPagingOff)
{
    useCategory(12);
    ASSERT_EQ(refresh(), 1);
    EXPECT_EQ(table->datasource.size(), 30u);
    EXPECT_TRUE(table->loadview->isCanUse);
    EXPECT_FALSE(maskShown());
    EXPECT_EQ(table->viewLoadStatus->alpha(), 0);
    EXPECT_FALSE(table->refurbishView->isLoading());

    ASSERT_EQ(pullUp(), 1);
    EXPECT_EQ(table->datasource.size(), 60u);
    // The services number a category's apps one after another, so row 30 holding the first id plus
    // 30 shows the second page followed the first directly.
    EXPECT_EQ(idAt(30), idAt(0) + 30) << "the second page is the address followed by -1";
    EXPECT_TRUE(table->loadview->isCanUse) << "a page of exactly 30 leaves paging on";

    ASSERT_EQ(pullUp(), 1);
    EXPECT_EQ(table->datasource.size(), std::size_t(AppListService::kAppsPerCategory));
    EXPECT_FALSE(table->loadview->isCanUse) << "a short page is the last";
    EXPECT_EQ(table->loadview->center().y, LoadView::kParkedCenterY);

    ASSERT_EQ(refresh(), 1);
    EXPECT_EQ(table->datasource.size(), 30u) << "a refresh replaces the rows";
    EXPECT_TRUE(table->loadview->isCanUse) << "and switches paging on again";
}

TEST_F(DataTableViewTest, AFailedPageIsAskedAgainByTheNextPull)
{
    // In this category the first pull for a next page fails and a later one succeeds.
    useCategory(AppListService::kFlakyPageCategory);
    ASSERT_EQ(refresh(), 1);
    // The 0 flag marks the failed page; the rows loaded by the refresh are left in place.
    ASSERT_EQ(pullUp(), 0);
    EXPECT_EQ(table->datasource.size(), 30u) << "the rows stay";
    EXPECT_FALSE(table->loadview->isLoading()) << "the footer is closed, so it can be pulled again";

    ASSERT_EQ(pullUp(), 1);
    ASSERT_EQ(table->datasource.size(), 60u);
    EXPECT_EQ(idAt(30), idAt(0) + 30) << "the same page is asked again, none is skipped";
}

TEST_F(DataTableViewTest, FailedAndEmptyRefreshesEndTheLoadAndShowWhy)
{
    useCategory(12);
    ASSERT_EQ(refresh(), 1);

    // This category's list body is an HTML page, which reads as an empty list; the refresh still
    // reports 1.
    useCategory(AppListService::kHtmlPageCategory);
    ASSERT_EQ(refresh(), 1);
    EXPECT_EQ(table->datasource.size(), 30u) << "an empty refresh keeps the old rows";
    EXPECT_EQ(table->viewLoadStatus->infoLabel->text(), "没有符合的应用");
    EXPECT_EQ(table->viewLoadStatus->alpha(), 1);
    EXPECT_FALSE(maskShown());
    EXPECT_FALSE(table->refurbishView->isLoading());

    // No list exists under "missing", so the refresh fails and reports 0.
    table->SetRequestAddress(listAddress("missing"), true);
    ASSERT_EQ(refresh(), 0);
    EXPECT_TRUE(table->datasource.empty()) << "a failed refresh empties the rows";
    EXPECT_EQ(table->viewLoadStatus->infoLabel->text(), "网络连接失败");
    EXPECT_FALSE(maskShown());
    EXPECT_TRUE(table->isRefresh) << "the next result replaces the rows again";
}

// The fixture's clock is moved on by whole seconds, so 7199 and then 2 more put the check just
// under and just over 7200 s.
TEST_F(DataTableViewTest, ARefreshIsRedoneOnlyOnceItIsOlderThanTwoHours)
{
    useCategory(12);
    ASSERT_EQ(refresh(), 1);
    // A refresh that loads rows clears the flag, so RefreshView may decide by age alone.
    EXPECT_FALSE(table->isRefresh);

    advance(7199);
    table->RefreshView();
    EXPECT_FALSE(table->currentRequest()) << "7199 s after the last refresh the rows stay";
    EXPECT_FALSE(maskShown());

    advance(2);
    // These checks run inside the step, while the request is still open, before load waits for its
    // result.
    const std::int32_t result = load([&] {
        table->RefreshView();
        EXPECT_TRUE(table->currentRequest()) << "7201 s after it page 0 is loaded again";
        EXPECT_TRUE(maskShown());
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(table->CurrentPageNum, 0);
}

TEST_F(DataTableViewTest, ATappedRowSendsItsRecordWithItsRank)
{
    useCategory(12);
    ASSERT_EQ(refresh(), 1);
    // Row 2 of section 0 is tapped; in this list a row's rank equals its index.
    table->appTableView->tapRowAtIndexPath(ui::IndexPath::indexPathForRow(2, 0));
    ASSERT_TRUE(recorder->tapped);
    EXPECT_EQ(recorder->tapped, table->datasource[2].asObject());
    EXPECT_EQ(table->datasource[2].asObject<AppObject>()->Rank, 2);
}

} // namespace
