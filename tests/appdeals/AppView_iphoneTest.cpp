// The app-list page: its layout, the page address per kind and switch, and a category that loads the
// table from the local services.

#include "support/MainLoopFixture.h"

#include "appdeals/AppView_iphone.h"
#include "appdeals/DataTableView.h"
#include "device/Settings.h"
#include "localservices/LocalServices.h"
#include "services/AppObject.h"
#include "widgets/CustomSlideButtons.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AppView_iphoneTest : public testing_support::MainLoopFixture {
protected:
    void SetUp() override
    {
        MainLoopFixture::SetUp();
        // The services must be running and stored as ServicesBase before the page is built, since
        // page addresses start from that base.
        ASSERT_TRUE(m_services.start());
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
        page = ns::alloc<AppView_iphone>();
        page->initWithFrame(ui::Rect(0, 44, 320, 436));
    }

    void TearDown() override
    {
        page = nullptr;
        m_services.stop();
        MainLoopFixture::TearDown();
    }

    bool waitForRows()
    {
        // A load counts as done once the table has no current request.
        return spinUntil([&] { return !page->appList->currentRequest(); }, "the page result");
    }

    localservices::LocalServices m_services { localservices::LocalServices::Options {} };
    ns::Ref<AppView_iphone> page;
};

TEST_F(AppView_iphoneTest, LaysOutTheSwitchesOverTheTable)
{
    // The switches are 116 wide in a strip 35 high, and the table takes the rest: 436 - 35 = 401.
    EXPECT_EQ(page->rankType->frame(), ui::Rect(37, 3, 116, 28));
    EXPECT_EQ(page->feeType->frame(), ui::Rect(168, 3, 116, 28));
    EXPECT_EQ(page->appList->frame(), ui::Rect(0, 35, 320, 401));
    EXPECT_EQ(page->rankType->selectIndex(), 0);
    EXPECT_FALSE(page->appList->currentRequest()) << "nothing loads before a category";
}

TEST_F(AppView_iphoneTest, PageAddressFollowsKindCategoryAndSwitches)
{
    const struct {
        bool app;
        std::int64_t category;
        std::int64_t rank;
        std::int64_t fee;
        const char* path;
    } cases[] = {
        { true, 12, 0, 0, "/hub460/iphoneservicev2/12-0-0-1.html" },
        { true, 7, 1, 1, "/hub460/iphoneservicev2/7-1-1-1.html" },
        { false, 3, 0, 1, "/hub460/iphoneservicegame/3-0-1-1.html" },
    };
    // The path is category-rank-fee-1.html, under iphoneservicev2 for apps and iphoneservicegame
    // for games; a game in category 3 with rank 0 and fee 1 gives iphoneservicegame/3-0-1-1.html.
    for (const auto& c : cases) {
        page->isApp = c.app;
        page->categoryId = c.category;
        page->rankType->setSelectIndex(c.rank);
        page->feeType->setSelectIndex(c.fee);
        EXPECT_EQ(page->pageAddress(), m_services.baseAddress() + c.path);
    }
}

TEST_F(AppView_iphoneTest, ACategoryAndEachSwitchChangeLoadPageZero)
{
    // categoryChanged loads page zero of the fee-0 list, whose first record has a Price of 0.
    page->categoryChanged(12, true);
    ASSERT_TRUE(waitForRows());
    ASSERT_EQ(page->appList->datasource.size(), 30u);
    EXPECT_EQ(page->appList->datasource[0].asObject<AppObject>()->Price, 0);

    // Choosing fee 1 and refreshing replaces the rows rather than appending to them: still 30
    // rows, now priced.
    page->feeType->setSelectIndex(1);
    page->refreshView();
    ASSERT_TRUE(waitForRows());
    ASSERT_EQ(page->appList->datasource.size(), 30u);
    EXPECT_GT(page->appList->datasource[0].asObject<AppObject>()->Price, 0) << "the paid list replaced the rows";
}

} // namespace
