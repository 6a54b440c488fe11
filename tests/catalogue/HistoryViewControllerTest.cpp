// The history screen: the badges, the key of an icon and the rows of a page; the grid filled from the store
// (pictures, no duplicates, items that stay), a tap that opens the detail screen with the stored record,
// deleting one icon after its alert, and when holding an icon starts the editing mode.

#include "HistoryScreenFixture.h"

#include "catalogue/PlayHistoryGrid.h"
#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/Navigator.h"
#include "storage/SQLiteWrapper.h"
#include "uikit/AlertView.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/NavigationItem.h"
#include "uikit/View.h"

#include <gtest/gtest.h>

namespace {

using catalogue_tests::HistoryDetailScreen;
using catalogue_tests::HistoryScreenFixture;

// Types "10" to "13" each get their own badge. Every other value falls back to the type-10 badge:
// empty, absent, an out-of-range number, "1", "120" and " 12". Matching is therefore on the whole
// text.
TEST(HistoryRules, TheBadgeTellsTheType)
{
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        { "10", "影" }, { "11", "视" }, { "12", "艺" }, { "13", "漫" }, { "", "影" }, { std::nullopt, "影" },
        { "14", "影" }, { "1", "影" }, { "120", "影" }, { " 12", "影" },
    };
    for (const auto& [type, badge] : cases) {
        // Names the failing case, and an absent type shows as "(none)".
        SCOPED_TRACE(type.value_or("(none)"));
        EXPECT_EQ(PlayHistoryGrid::badgeForAssetType(type), badge);
    }
}

TEST(HistoryRules, TheKeyOfAnIconIsWhatFollowsItsAddressPrefix)
{
    const std::pair<const char*, const char*> cases[] = {
        { "fb://history_item-v1024", "v1024" },
        // Keys that hold a "-" of their own stay whole.
        { "fb://history_item-edge-year-zero", "edge-year-zero" },
        { "fb://history_item-", "" },
        // An address of another form: the text after its last "-".
        { "tt://other-item-77", "77" },
        { "nodash", "nodash" },
    };
    for (const auto& [url, key] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(HistoryViewController::keyForItemURL(url), key);
    }
    // A round trip through both functions returns a dashed key unchanged.
    EXPECT_EQ(HistoryViewController::keyForItemURL(HistoryViewController::itemURLForKey("a-b-c")), "a-b-c");
}

TEST(HistoryRules, RowsPerPageFollowTheViewsHeight)
{
    // Rows follow the height in 100-point steps with the fraction dropped: 480 gives 4, 599.9
    // gives 5, 600 gives 6 and 99.5 gives 0.
    const std::pair<double, std::int64_t> cases[] = { { 480, 4 }, { 548, 5 }, { 460, 4 }, { 599.9, 5 }, { 600, 6 }, { 99.5, 0 } };
    for (const auto& [height, rows] : cases) {
        SCOPED_TRACE(height);
        EXPECT_EQ(HistoryViewController::rowsPerPage(height), rows);
    }
}

class HistoryScreenTest : public HistoryScreenFixture {
};

TEST_F(HistoryScreenTest, TheGridFillsTheViewAboveTheTabBarInFourColumns)
{
    auto screen = appearedHistory();
    const ui::Rect bounds = screen->view()->bounds();
    // The grid's height is the view's height less 49 points. The row count below, however, comes
    // from the full bounds height.
    EXPECT_EQ(screen->launcherView->frame().height(), bounds.height() - 49);
    EXPECT_EQ(screen->launcherView->columnCount(), 4);
    EXPECT_EQ(screen->launcherView->rowCount(), HistoryViewController::rowsPerPage(bounds.height()));
    EXPECT_EQ(screen->title(), "管理");
    auto titleLabel = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(titleLabel);
    EXPECT_EQ(titleLabel->text(), "管理");
    EXPECT_EQ(titleLabel->font()->fontName(), "Arial-BoldMT");
    EXPECT_EQ(titleLabel->font()->pointSize(), 20);

    // The navigation and tab bar controllers lay the view out once it is built: the grid still ends 49
    // points above the view's bottom, where the tab buttons begin.
    for (const double height : { 436.0, 416.0, 504.0 }) {
        SCOPED_TRACE(height);
        // Each new frame starts at y 44. The check is on the grid's maxY, so for height 436 the
        // grid must end at 387.
        screen->view()->setFrame(ui::Rect(0, 44, 320, height));
        EXPECT_EQ(screen->launcherView->frame().maxY(), height - 49);
    }
}

TEST_F(HistoryScreenTest, RowsBecomeIconsWithTitleBadgeAndPicture)
{
    // Real PNG data from the bundle, decoded, so the first icon's picture size can be compared
    // with it.
    const auto picture = ui::Image::imageWithData(*ns::readFile(*ns::Bundle::mainBundle().pathForResource("tabbar_film", "png")));
    ASSERT_TRUE(picture);
    addHistoryRow("with-picture", "有图", "12", picture);
    addHistoryRow("no-picture", "无图", std::nullopt);
    addHistoryRow("bad-picture", "坏图", "11");
    // Overwrites the third row's stored icon with bytes that are not an image. This shows that
    // undecodable data falls back to the app icon, just as a missing icon does.
    ASSERT_TRUE(store().sqlitewrapper()->executeQueryString(
        "update playerobjecthistorystat set iconimage = x'00112233' where assetkey = 'bad-picture';"));

    auto screen = appearedHistory();
    ASSERT_EQ(gridItems(*screen).size(), 3u);
    // The fallback picture for rows that have no usable icon.
    const auto appIcon = ui::Image::imageNamed("Icon.png");
    ASSERT_TRUE(appIcon);
    struct Expected {
        const char* key;
        const char* title;
        const char* badge;
        ui::Size pictureSize;
    };
    const Expected expected[] = {
        { "with-picture", "有图", "艺", picture->size() },
        { "no-picture", "无图", "影", appIcon->size() },
        { "bad-picture", "坏图", "视", appIcon->size() },
    };
    for (const Expected& icon : expected) {
        SCOPED_TRACE(icon.key);
        auto item = gridItem(*screen, icon.key);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title(), icon.title);
        // The badge comes from each row's type: "12", absent and "11" in turn.
        EXPECT_EQ(item->badgeText(), std::optional<std::string>(icon.badge));
        ASSERT_TRUE(item->image());
        EXPECT_EQ(item->image()->size(), icon.pictureSize);
        // Every history icon can be deleted.
        EXPECT_TRUE(item->canDelete);
    }
    // Pins the fallback's size at 57 by 57, the size the fallback cases above are compared with.
    EXPECT_EQ(appIcon->size(), (ui::Size { 57, 57 }));
}

TEST_F(HistoryScreenTest, ASecondAppearanceAddsNoDuplicatesAndTheGridKeepsItsItemsBetweenScreens)
{
    addHistoryRow("k1", "第一部", "10");
    addHistoryRow("k2", "第二部", "13");
    auto screen = appearedHistory();
    ASSERT_EQ(gridItems(*screen).size(), 2u);

    // The first row is played again under a new name and type; the second one goes from the store.
    addHistoryRow("k1", "改了名", "11");
    store().delStatByKey("k2");
    // The same screen appears again, so this exercises the update path of its existing grid rather
    // than a fresh build.
    screen->viewWillAppear(false);
    // Still two items: re-adding k1 does not add a second item for it.
    EXPECT_EQ(gridItems(*screen).size(), 2u);
    EXPECT_EQ(gridItem(*screen, "k1")->title(), "第一部") << "titles are not refreshed";
    EXPECT_EQ(gridItem(*screen, "k1")->badgeText(), std::optional<std::string>("视")) << "badges are";
    EXPECT_TRUE(gridItem(*screen, "k2")) << "an item whose row has gone stays";

    // A new screen shows the saved items before it reads the store.
    store().delStat();
    auto next = std::dynamic_pointer_cast<HistoryViewController>(ns::alloc<HistoryViewController>()->init());
    // Only the view is loaded; viewWillAppear is never called on this screen.
    next->view();
    auto titles = gridTitles(*next);
    // Sorted, so only the set of saved titles is checked, not their order.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string> { "第一部", "第二部" }));
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults().arrayForKey(HistoryViewController::kPersistenceKey));
}

TEST_F(HistoryScreenTest, ATapOpensTheDetailScreenWithTheStoredRecordAndPlaysTheSound)
{
    // The fixture's index has keys with a "-" in them.
    const std::string key = "edge-year-zero";
    addHistoryRow(key, "零年", "10");
    auto screen = openHistory();
    ASSERT_TRUE(screen);
    auto item = gridItem(*screen, key);
    ASSERT_TRUE(item);

    // Selecting the item is expected to push the detail route, hand it the record once and refresh
    // it once.
    screen->launcherView->selectItem(item);
    auto detail = std::dynamic_pointer_cast<HistoryDetailScreen>(fw::Navigator::navigator().topViewController());
    ASSERT_TRUE(detail) << "the detail route is on top";
    ASSERT_TRUE(detail->received);
    EXPECT_EQ(detail->refreshes, 1);
    const auto& record = *detail->received;
    EXPECT_EQ(record.assetKey(), key);
    EXPECT_EQ(record.assetName(), "零年");
    EXPECT_EQ(record.assetType(), "10");
    // addHistoryRow filled each column as "<column>:<key>". Matching values show that every field
    // reached the record, not just the key, the name and the type.
    const std::pair<PlayerObject::Field, const char*> columns[] = { { PlayerObject::Field::AssetId, "assetid" },
        { PlayerObject::Field::AssetIdx, "assetidx" }, { PlayerObject::Field::AssetIdt, "assetidt" },
        { PlayerObject::Field::AssetActor, "assetactor" }, { PlayerObject::Field::AssetDirector, "assetdirector" },
        { PlayerObject::Field::AssetRegion, "assetregion" }, { PlayerObject::Field::AssetPinyin, "assetpinyin" },
        { PlayerObject::Field::IconUrl, "iconurl" }, { PlayerObject::Field::PhotoUrl, "photourl" },
        { PlayerObject::Field::LastDatetime, "lastdatetime" }, { PlayerObject::Field::Description, "description" },
        { PlayerObject::Field::ClickTotal, "clicktotal" }, { PlayerObject::Field::CategoryName, "categoryname" },
        { PlayerObject::Field::AssetVote, "assetvote" }, { PlayerObject::Field::AssetHD, "assethd" },
        { PlayerObject::Field::AssetYear, "assetyear" } };
    for (const auto& [field, column] : columns)
        EXPECT_EQ(record.value(field), std::string(column) + ":" + key);
    // Compared exactly: one selection, one sound.
    EXPECT_EQ(playedSoundNames(), std::vector<std::string> { "pageslider" });

    // An icon whose row has gone opens nothing; the sound still plays.
    store().delStatByKey(key);
    // Cleared so that a second delivery would show; the same detail screen is checked again.
    detail->received = nullptr;
    screen->launcherView->selectItem(item);
    EXPECT_FALSE(detail->received);
    EXPECT_EQ(playedSoundNames(), (std::vector<std::string> { "pageslider", "pageslider" }));
}

TEST_F(HistoryScreenTest, TheDeleteAlertsFirstButtonDeletesTheIconAndItsRow)
{
    struct DeleteCase {
        const char* key;
        std::int64_t button;
        bool memoryWarningFirst;
        bool deleted;
    };
    // Only button 0 deletes. Button 1, and an answer given after a memory warning, keep both the
    // icon and its row.
    const DeleteCase cases[] = {
        { "del-0", 0, false, true },
        { "keep-1", 1, false, false },
        // The item waiting for its answer is forgotten by a memory warning; the answer then removes nothing.
        { "warned-0", 0, true, false },
    };
    for (const DeleteCase& item : cases)
        addHistoryRow(item.key, std::string("标题") + item.key, "10");
    auto screen = openHistory();
    ASSERT_TRUE(screen);
    // closeItem is used while the grid is in editing mode.
    screen->launcherView->beginEditing();
    for (const DeleteCase& item : cases) {
        SCOPED_TRACE(item.key);
        auto icon = gridItem(*screen, item.key);
        ASSERT_TRUE(icon);
        screen->launcherView->closeItem(icon);
        // Closing an icon only raises the alert; nothing is removed until the answer.
        EXPECT_TRUE(gridItem(*screen, item.key)) << "nothing goes before the answer";
        auto alert = screen->deleteAlert();
        ASSERT_TRUE(alert);
        // The alert must be the last one shown, not one left by an earlier case.
        EXPECT_EQ(ui::AlertView::shownAlerts().back(), alert);
        EXPECT_EQ(alert->title, std::string("删除“标题") + item.key + "”");
        EXPECT_EQ(alert->message, std::string("在用户播放列表中删除“标题") + item.key + "”?");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "删除", "取消" }));
        if (item.memoryWarningFirst)
            screen->didReceiveMemoryWarning();
        // Stops the test if the alert has no button at that index.
        ASSERT_TRUE(alert->tapButtonAtIndex(item.button));
        // The grid and the store must agree with the case: a deleted key is gone from both, and a
        // kept key remains in both.
        EXPECT_EQ(!gridItem(*screen, item.key), item.deleted);
        EXPECT_EQ(store().getCountByKey(item.key) == 0, item.deleted);
        bool saved = false;
        const auto pages = ns::UserDefaults::standardUserDefaults().arrayForKey(HistoryViewController::kPersistenceKey);
        ASSERT_TRUE(pages);
        // The saved value is an array of pages, each an array of entries with a "URL" string. The
        // key is found by comparing against itemURLForKey.
        for (const auto& page : *pages) {
            for (const auto& entry : page.asArray())
                saved = saved || entry["URL"].stringValue() == HistoryViewController::itemURLForKey(item.key);
        }
        // The saved pages follow the deletion too: a deleted icon leaves no saved entry.
        EXPECT_EQ(saved, !item.deleted);
    }
}

// The title of the button on the right of the navigation bar.
std::string historyRightButtonTitle(HistoryViewController& screen)
{
    const auto& items = screen.navigationItem()->rightBarButtonItems();
    // Null when there are no right items or the last one's custom view is not a Button. Both cases
    // give an empty title.
    auto button = items.empty() ? nullptr : std::dynamic_pointer_cast<ui::Button>(items.back()->customView);
    return button ? button->titleForState(ui::ControlStates::Normal).value_or("") : "";
}

TEST_F(HistoryScreenTest, HoldingAnIconEditsOnlyWhenTheConfigurationSaysYesTheEditButtonAlways)
{
    // Only "yes", in any letter case, turns editing on. Absent, "no", empty and "yes" with a
    // trailing space leave it off.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        { std::nullopt, false }, { "yes", true }, { "YES", true }, { "Yes", true }, { "no", false }, { "", false }, { "yes ", false },
    };
    for (const auto& [value, editable] : cases) {
        SCOPED_TRACE(value.value_or("(absent)"));
        // Written before the reset, so the fresh read sees this case's value.
        setPlayerControl(value);
        // The configuration is read afresh, as by a new process.
        ns::resetSharedInstancesForTesting();
        auto screen = appearedHistory();
        // Only the grid's editability follows the configuration. The edit button below works in
        // every case.
        EXPECT_EQ(screen->launcherView->isEditable(), editable);

        EXPECT_EQ(historyRightButtonTitle(*screen), "编辑");
        auto edit = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItems().back()->customView);
        edit->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_TRUE(screen->launcherView->isEditing());
        EXPECT_EQ(historyRightButtonTitle(*screen), "完成");
        // The button is looked up again after the first tap, since the right item may have been
        // replaced when its title changed.
        auto done = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->rightBarButtonItems().back()->customView);
        done->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_FALSE(screen->launcherView->isEditing());
        EXPECT_EQ(historyRightButtonTitle(*screen), "编辑");
    }
}

} // namespace
