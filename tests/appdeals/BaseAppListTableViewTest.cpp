// The unpaged grid: ranks from 1, three records to a row with the row height of the size mode, the owner
// told after every refill, and a refill of its own records when the tile size mode changes.

#include "support/MainLoopFixture.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppListTableItem.h"
#include "appdeals/AppsListItem.h"
#include "appdeals/BaseAppListTableView.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "foundation/NoticeName.h"
#include "services/AppObject.h"
#include "uikit/IndexPath.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Stands in for the grid's owner: AddDataEnd is the callback the grid makes after each refill, and
// this class only counts the calls.
class RefillCounter : public ns::Object, public AppListProtocol {
public:
    int refills = 0;
    void AddDataEnd(const ns::Ref<ns::Object>&) override { ++refills; }
};

class BaseAppListTableViewTest : public testing_support::MainLoopFixture {
protected:
    BaseAppListTableViewTest()
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = ThemeInfo::kDay;
        ConfigCfgManager::singleton().currentTheme = theme;
        // static_pointer_cast is needed because initWithFrame returns a base reference; the 1024 ×
        // 700 frame is shared by all tests.
        grid = std::static_pointer_cast<BaseAppListTableView>(ns::alloc<BaseAppListTableView>()->initWithFrame(ui::Rect(0, 0, 1024, 700)));
        owner = ns::alloc<RefillCounter>();
        grid->setTouchdelegate(owner);
    }

    // Default records are enough, because the grid sets Rank itself and only the number of records
    // matters.
    static std::vector<ns::Ref<AppObject>> records(int count)
    {
        std::vector<ns::Ref<AppObject>> list;
        for (int i = 0; i < count; ++i)
            list.push_back(ns::alloc<AppObject>());
        return list;
    }

    // Asks the grid's data source for a row's cell and casts it; the result is null if the cell is
    // not an AppListTableItem.
    ns::Ref<AppListTableItem> row(std::int64_t index)
    {
        return std::dynamic_pointer_cast<AppListTableItem>(
            grid->cellForRowAtIndexPath(grid->appTableView, ui::IndexPath::indexPathForRow(index, 0)));
    }

    ns::Ref<BaseAppListTableView> grid;
    ns::Ref<RefillCounter> owner;
};

// Seven records at three per row make ceil(7 / 3) = 3 rows. The last row holds the seventh record
// in its first tile and hides the other two. Size mode 1 gives a row height of 107, ranks run 1 to
// 7 in list order, and the owner is told once.
TEST_F(BaseAppListTableViewTest, SevenRecordsMakeThreeRankedRows)
{
    ConfigCfgManager::singleton().sizemodel = 1;
    const auto list = records(7);
    grid->RefreshByArray(list);
    EXPECT_EQ(grid->numberOfRowsInSection(grid->appTableView, 0), 3);
    EXPECT_EQ(grid->rowheight, 107);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->Rank, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(owner->refills, 1);

    auto last = row(2);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->tile(0)->isHidden());
    EXPECT_TRUE(last->tile(1)->isHidden());
    EXPECT_TRUE(last->tile(2)->isHidden());
    EXPECT_EQ(last->tile(0)->appinfo, list[6]);
    EXPECT_EQ(last->accessoryType, ui::TableViewCellAccessoryType::None);
}

// An empty list clears every row and is still reported, so the owner counts two refills.
TEST_F(BaseAppListTableViewTest, EmptyRefillEmptiesTheGridAndStillTellsTheOwner)
{
    grid->RefreshByArray(records(4));
    grid->RefreshByArray({});
    EXPECT_EQ(grid->numberOfRowsInSection(grid->appTableView, 0), 0);
    EXPECT_EQ(owner->refills, 2);
}

// Size mode 0 gives rows of 333. After the size-change notice, the grid reads mode 1, refills from
// its own five records at height 107, and tells the owner a second time.
TEST_F(BaseAppListTableViewTest, SizeModeChangeRefillsWithTheNewRowHeight)
{
    ConfigCfgManager::singleton().sizemodel = 0;
    grid->RefreshByArray(records(5));
    EXPECT_EQ(grid->rowheight, 333);
    ConfigCfgManager::singleton().sizemodel = 1;
    ns::postNotice(AppListTableItem::kChangeAppSizeNotification);
    EXPECT_EQ(grid->rowheight, 107);
    EXPECT_EQ(grid->datasource.size(), 5u);
    EXPECT_EQ(owner->refills, 2);
}

} // namespace
