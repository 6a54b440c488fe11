// A grid row: as many tiles shown as it gets records (at most three), emptied tiles when reused, tiles laid
// out again for a size mode or theme that changed since, and the owner handed to every tile.

#include "support/MainLoopFixture.h"

#include "appdeals/AppListProtocol.h"
#include "appdeals/AppListTableItem.h"
#include "appdeals/AppsListItem.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "services/AppObject.h"
#include "core/UIThemeTextViews.h"
#include "uikit/TableViewCell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Empty type that only joins ns::Object with AppListProtocol, so the owner test has an object of
// the delegate type to hand over and compare by pointer.
class TileOwner : public ns::Object, public AppListProtocol {
};

class AppListTableItemTest : public testing_support::MainLoopFixture {
protected:
    // Every test starts in the day theme, so a row built with row() records kDay until a test
    // switches it with useTheme.
    AppListTableItemTest() { useTheme(ThemeInfo::kDay); }

    // Puts a fresh theme object into the shared config rather than changing the old one; code that
    // reads ConfigCfgManager afterwards sees the new code.
    static void useTheme(std::int32_t code)
    {
        auto theme = ns::alloc<ThemeInfo>()->init();
        theme->theme = code;
        ConfigCfgManager::singleton().currentTheme = theme;
    }

    static ns::Ref<AppListTableItem> row()
    {
        auto item = ns::alloc<AppListTableItem>();
        item->initWithStyle(ui::TableViewCellStyle::Default, "AppListTableItem");
        return item;
    }

    // Bare records titled "app 0", "app 1" and so on; only the title is set, and the reuse test
    // reads it back from the first tile.
    static std::vector<ns::Ref<AppObject>> records(int count)
    {
        std::vector<ns::Ref<AppObject>> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(ns::alloc<AppObject>());
            list.back()->Title = "app " + std::to_string(i);
        }
        return list;
    }

    // Always reads three tile slots, so a row given more than three records is still judged on
    // three; true means the tile is not hidden.
    static std::vector<bool> shown(const ns::Ref<AppListTableItem>& item)
    {
        std::vector<bool> result;
        for (std::int64_t i = 0; i < 3; ++i)
            result.push_back(!item->tile(i)->isHidden());
        return result;
    }
};

TEST_F(AppListTableItemTest, ShowsOneTilePerRecordUpToThree)
{
    struct Case {
        int count;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, {false, false, false}},
        {1, {true, false, false}},
        {3, {true, true, true}},
        {4, {true, true, true}},
    };
    // A fresh row per case keeps tiles shown in one case from leaking into the next; four records
    // show the same as three because a row holds only three tiles.
    for (const auto& c : cases) {
        auto item = row();
        item->LoadByObjects(records(c.count));
        EXPECT_EQ(shown(item), c.shown) << c.count << " records";
    }
}

TEST_F(AppListTableItemTest, ReusedRowHidesAndEmptiesItsTiles)
{
    auto item = row();
    item->LoadByObjects(records(3));
    ASSERT_TRUE(item->tile(2)->icon);
    // After cleanCellData every tile is hidden and its icon dropped; tile 2 is the one checked
    // because it was filled just before.
    item->cleanCellData();
    EXPECT_EQ(shown(item), (std::vector<bool> { false, false, false }));
    EXPECT_FALSE(item->tile(2)->icon);
    // The third row of seven records.
    item->LoadByObjects(records(1));
    // Only tile 0 shows again, and it carries the newly loaded record.
    EXPECT_EQ(shown(item), (std::vector<bool> { true, false, false }));
    EXPECT_EQ(item->tile(0)->appinfo->Title, "app 0");
}

TEST_F(AppListTableItemTest, ChangedSizeModeAndThemeAreAppliedBeforeFilling)
{
    ConfigCfgManager::singleton().sizemodel = 0;
    auto item = row();
    EXPECT_EQ(item->currentmodel, 0);
    EXPECT_EQ(item->currentTheme, ThemeInfo::kDay);
    // In mode 0 the middle tile stands at x 453; after the switch it must move to the mode 1
    // centre (453.5, 53.5), which shows the layout was redone by LoadByObjects and not only when
    // the row was built.
    EXPECT_DOUBLE_EQ(item->tile(1)->center().x, 453);

    ConfigCfgManager::singleton().sizemodel = 1;
    useTheme(ThemeInfo::kNight);
    item->LoadByObjects(records(2));
    EXPECT_EQ(item->currentmodel, 1);
    EXPECT_EQ(item->currentTheme, ThemeInfo::kNight);
    EXPECT_DOUBLE_EQ(item->tile(1)->center().x, 453.5);
    EXPECT_DOUBLE_EQ(item->tile(1)->center().y, 53.5);
    // Mode 1 hides the size caption, so even the third tile, left unfilled by two records, carries
    // the new layout.
    EXPECT_TRUE(item->tile(2)->lab_SizeText->isHidden());
}

TEST_F(AppListTableItemTest, OwnerIsHandedToEveryTile)
{
    auto item = row();
    auto owner = ns::alloc<TileOwner>();
    item->setTouchdelegate(owner);
    // Set once on the row, the owner must reach all three tiles, checked by raw pointer.
    for (std::int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(item->tile(i)->touchdelegate().get(), owner.get());
}

} // namespace
