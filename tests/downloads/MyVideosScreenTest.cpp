// The my-videos screen: the switch's ranges, the pane chosen on appearance and after a finished download, the
// right bar item per pane, both lists reloaded when the engine's lists change, the playlist grid (the channels
// of a first start, the played videos with their badges, persistence, the key of an item whose store key holds
// "-", removing a played video), the channels' network rule, and clearing all cached videos.

#include "MyVideosEngineLists.h"
#include "support/MainLoopFixture.h"

#include "device/Network.h"
#include "downloads/DownloadManager.h"
#include "downloads/screens/DownloadingTableView.h"
#include "downloads/screens/InstalledTableView.h"
#include "downloads/ui/DownloadManagerController.h"
#include "downloads/ui/DownloadManagerPlaylist.h"
#include "downloads/ui/DownloadedTableView.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "sdk/StatusBarOverlay.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/TableView.h"
#include "uikit/Touch.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using Pane = DownloadPane;

// Builds screens on the main-loop fixture and fills the engine's lists and the play-history store
// for each test. The window and navigation controller are held as members, so references to the
// screen's hierarchy last as long as the fixture does.
class MyVideosScreenTest : public testing_support::MainLoopFixture {
protected:
    // A new screen in a navigation controller of a window, appeared, in an active application (the lists
    // reload only then).
    ns::Ref<DownloadManagerController> appearedScreen()
    {
        ui::Application::sharedApplication().becomeActive();
        auto screen = ns::alloc<DownloadManagerController>()->initWithTitle("1");
        m_navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(screen);
        // initWithFrame's result is cast down to ui::Window so it can take a root view controller
        // and be made key.
        m_window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        m_window->setRootViewController(m_navigation);
        // The window is made key and visible before the screen is returned, so the screen's view
        // is already in a window when tests send touches or call viewWillAppear.
        m_window->makeKeyAndVisible();
        return screen;
    }

    // A record with a name made from its id, for example id 101 gives 影片101, version 1.0, the
    // given state and a local-host download address.
    static ns::Ref<AppUpdateInfo> item(std::uint64_t id, std::int32_t state)
    {
        auto record = ns::alloc<AppUpdateInfo>()->init();
        record->appId = id;
        record->appName = "影片" + std::to_string(id);
        record->version = "1.0";
        record->downloadUrl = "http://127.0.0.1:9/videos/film.mp4";
        record->setState(state);
        return record;
    }
    // Queued items take ids from 100 and state 3, cached ones ids from 200 and state 8; for
    // example fillLists(1, 2) queues 100 and caches 200 and 201, so the two lists never share an
    // id.
    static void fillLists(std::size_t queued, std::size_t local)
    {
        for (std::size_t i = 0; i < queued; ++i)
            my_videos_tests::queueItem(item(100 + i, 3));
        for (std::size_t i = 0; i < local; ++i)
            my_videos_tests::cacheItem(item(200 + i, 8));
    }
    // Stores one play-history row; type is optional, and the tests pass the asset type whose badge
    // the grid is expected to show.
    static void addHistoryRow(const std::string& key, const std::string& name, const std::optional<std::string>& type)
    {
        auto row = ns::alloc<PlayerObjectHistoryStat>();
        row->assetKey = key;
        row->assetName = name;
        row->assetType = type;
        DBPlayerObjectHistoryStat::instance().addStat(row);
    }
    // Writes the parameters as a property list at Library/Analytics/OnlineConfig.plist in the
    // sandbox, creating the folder first; the channel test puts a stream address under a channel's
    // key there.
    static void setOnlineParameters(ns::Dictionary parameters)
    {
        const std::string folder = ns::Sandbox::libraryPath() + "/Analytics";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ns::PropertyList::writeFile(ns::Value(std::move(parameters)), folder + "/OnlineConfig.plist"));
    }
    // Flattens the launcher's pages into their entries' URLs in page order, so an address's index
    // is its position across all pages.
    static std::vector<std::string> gridAddresses(const DownloadManagerController& screen)
    {
        std::vector<std::string> addresses;
        for (const auto& page : screen.launcherView()->pages())
            for (const auto& entry : page)
                addresses.push_back(entry->URL);
        return addresses;
    }
    // Reads the last right bar item: a custom button's normal title (empty if it has none), else
    // the item's own title, and "(none)" when there are no items.
    static std::string rightBarText(DownloadManagerController& screen)
    {
        const auto& items = screen.navigationItem()->rightBarButtonItems();
        if (items.empty())
            return "(none)";
        const auto& last = items.back();
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(last->customView))
            return button->titleForState(ui::ControlStates::Normal).value_or("");
        return last->title;
    }
    static std::vector<ns::Ref<ui::AlertView>> alerts() { return ui::AlertView::shownAlerts(); }

private:
    ns::Ref<ui::NavigationController> m_navigation;
    ns::Ref<ui::Window> m_window;
};

// The switch starts at sx with three captions 83 points wide: [sx, sx+83] is the playlist, (sx+83,
// sx+166] the queue and (sx+166, sx+249] the cached videos. A touch on a border such as sx+83 goes
// to the left pane, and any x outside the whole range gives no pane.
TEST(MyVideosSwitch, ATouchChoosesThePaneUnderItsCaptionAndABorderPicksTheLeftOne)
{
    const double sx = 35.5;
    const std::pair<double, std::optional<Pane>> cases[] = {
        { sx - 0.5, std::nullopt },
        { sx, kPlaylistPane },
        { sx + 83, kPlaylistPane },
        { sx + 83.5, kDownloadQueuePane },
        { sx + 166, kDownloadQueuePane },
        { sx + 166.5, kCachedVideosPane },
        { sx + 249, kCachedVideosPane },
        { sx + 249.5, std::nullopt },
    };
    for (const auto& [x, pane] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(DownloadManagerController::paneForSwitchTouch(x, sx), pane);
    }
}

// An appearance is also the return from a channel's player: the pane it shows has its header and its own
// right bar item, whichever pane was on show before.
TEST_F(MyVideosScreenTest, AppearingPicksThePaneOnlyWhileNothingDownloadsAndShowsItsHeaderAndBarItem)
{
    struct Case {
        std::size_t queued;
        std::size_t local;
        std::optional<Pane> before; // chosen by the switch before the appearance
        Pane expected;
        const char* caption;
        const char* rightItem;
        const char* header; // of the pane shown, when it is a list
    };
    // Read together: while something is queued, the pane chosen before stays, and with none chosen
    // the playlist shows; with nothing queued, cached items bring the cached pane whatever was
    // chosen, and an empty queue falls back to the playlist.
    const Case cases[] = {
        { 0, 0, std::nullopt, kPlaylistPane, "播放列表", "编辑", nullptr },
        { 0, 2, std::nullopt, kCachedVideosPane, "缓存视频", "清 空", "  共有2部影片" },
        { 0, 2, kPlaylistPane, kCachedVideosPane, "缓存视频", "清 空", "  共有2部影片" },
        { 0, 0, kDownloadQueuePane, kPlaylistPane, "播放列表", "编辑", nullptr },
        { 1, 2, std::nullopt, kPlaylistPane, "播放列表", "编辑", nullptr },
        { 1, 0, kDownloadQueuePane, kDownloadQueuePane, "下载队列", "编 辑", "  共有1部影片" },
        { 1, 1, kCachedVideosPane, kCachedVideosPane, "缓存视频", "清 空", "  共有1部影片" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.queued) + " queued, " + std::to_string(c.local) + " cached");
        // Each case resets the shared instances and builds its own screen and lists.
        ns::resetSharedInstancesForTesting();
        auto screen = appearedScreen();
        fillLists(c.queued, c.local);
        if (c.before) {
            // The middle of the chosen caption: 35.5 plus 83 times 0.5, 1.5 or 2.5; for example
            // the queue pane is touched at 35.5 + 124.5 = 160.
            const double middle = 35.5 + 83.0 * (*c.before == kPlaylistPane ? 0.5 : *c.before == kDownloadQueuePane ? 1.5 : 2.5);
            // The point is converted from the screen's view to window coordinates (nullptr as the
            // target view) before it is put in the touch.
            screen->touchesEnded({ ns::alloc<ui::Touch>(screen->view(), screen->view()->convertPointToView(ui::Point { middle, 20 }, nullptr),
                1, ui::Touch::Phase::Ended) });
            // The switch's reload, posted to the main loop, runs first.
            bool reloaded = false;
            // A marker task queued behind the touch's work; spinning until it has run means
            // everything posted before it has run too.
            ns::RunLoop::main()->post([&reloaded] { reloaded = true; });
            spinUntil([&] { return reloaded; }, "the switch's reload");
        }
        // Called directly, after the lists are filled and the switch is chosen, so the pane choice
        // sees both.
        screen->viewWillAppear(false);
        EXPECT_EQ(screen->tableFlag(), c.expected);
        EXPECT_EQ(screen->stateLabel()->text(), c.caption);
        EXPECT_EQ(screen->launcherView()->isHidden(), c.expected != kPlaylistPane);
        EXPECT_EQ(screen->downloadingTable()->isHidden(), c.expected != kDownloadQueuePane);
        EXPECT_EQ(screen->downloadedTable()->isHidden(), c.expected != kCachedVideosPane);
        EXPECT_EQ(rightBarText(*screen), c.rightItem);
        // Only list panes have a header to check; its label is the first subview of the last
        // section's header, compared as "(no header)" when absent.
        if (c.header) {
            const ns::Ref<ui::TableView> list = c.expected == kDownloadQueuePane
                ? ns::Ref<ui::TableView>(screen->downloadingTable()) : ns::Ref<ui::TableView>(screen->downloadedTable());
            // Layout first, so the header views exist before they are looked up.
            list->layoutIfNeeded();
            const auto header = list->headerViewForSection(list->numberOfSections() - 1);
            const auto label = header && !header->subviews().empty() ? std::dynamic_pointer_cast<ui::Label>(header->subviews().front()) : nullptr;
            EXPECT_EQ(label ? label->text() : "(no header)", c.header);
        }
    }
}

TEST_F(MyVideosScreenTest, TheRightBarItemFollowsThePaneAndItsList)
{
    struct Case {
        Pane pane;
        std::size_t queued;
        std::size_t local;
        bool gridEditing;
        const char* item;
    };
    // The queue pane shows 编 辑 only with queued items and the cached pane 清 空 only with cached
    // items, otherwise no item; the playlist shows 编辑, or 完成 while the grid is editing. The spaced
    // and unspaced titles are compared exactly.
    const Case cases[] = {
        { kDownloadQueuePane, 0, 3, false, "(none)" },
        { kDownloadQueuePane, 2, 0, false, "编 辑" },
        { kCachedVideosPane, 0, 1, false, "清 空" },
        { kCachedVideosPane, 3, 0, false, "(none)" },
        { kPlaylistPane, 0, 0, false, "编辑" },
        { kPlaylistPane, 0, 0, true, "完成" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pane) + " " + c.item);
        ns::resetSharedInstancesForTesting();
        auto screen = appearedScreen();
        fillLists(c.queued, c.local);
        // Same caption middles as above: 35.5 + 83 × 0.5, 1.5 or 2.5.
        const double middle = 35.5 + 83.0 * (c.pane == kPlaylistPane ? 0.5 : c.pane == kDownloadQueuePane ? 1.5 : 2.5);
        screen->touchesEnded({ ns::alloc<ui::Touch>(screen->view(), screen->view()->convertPointToView(ui::Point { middle, 20 }, nullptr), 1,
            ui::Touch::Phase::Ended) });
        if (c.gridEditing)
            screen->launcherView()->beginEditing();
        // Called after the touch and the grid's editing change, so the bar item reflects the final
        // pane and grid state.
        screen->switchBarButton();
        EXPECT_EQ(rightBarText(*screen), c.item);
    }
}

// The screen is the engine's delegate: a change of the engine's lists reloads both lists from fresh copies,
// whichever pane shows.
TEST_F(MyVideosScreenTest, TheEnginesListChangesReloadBothLists)
{
    // One cached item before the screen exists makes the appearance pick the cached pane, which is
    // checked before the changes below.
    fillLists(0, 1);
    auto screen = appearedScreen();
    screen->viewWillAppear(false);
    ASSERT_EQ(screen->tableFlag(), kCachedVideosPane);
    ASSERT_EQ(screen->downloadedTable()->numberOfRowsInSection(0), 1);

    fillLists(1, 0);
    // A queued item and a second cached one; both tables are spun for, since their reloads come
    // through the delegate and not from these calls.
    my_videos_tests::cacheItem(item(300, 8));
    EXPECT_TRUE(spinUntil([&] { return screen->downloadedTable()->numberOfRowsInSection(0) == 2; }, "the cached list reloaded"));
    EXPECT_TRUE(spinUntil([&] { return screen->downloadingTable()->numberOfRowsInSection(0) == 1; }, "the queue reloaded"));

    auto& engine = DownloadManager::getInstance();
    // Removing through the engine, not the screen, has to reload the cached list the same way.
    ASSERT_TRUE(engine.removeLocalItem(engine.localItems().front()));
    EXPECT_TRUE(spinUntil([&] { return screen->downloadedTable()->numberOfRowsInSection(0) == 1; }, "the cached list reloaded"));
}

// The installed-apps list lies under the panes, hidden, with the screen as its parent: no pane choice and no
// reload shows it.
TEST_F(MyVideosScreenTest, TheInstalledListIsAHiddenPaneThatReloadsWithThePlaylist)
{
    auto screen = appearedScreen();
    const auto& installed = screen->installedTable();
    ASSERT_TRUE(installed);
    // Compared as DownloadListParent pointers, the type through which the installed list refers to
    // its parent.
    EXPECT_EQ(installed->parentController().get(), static_cast<DownloadListParent*>(screen.get()));
    EXPECT_EQ(installed->superview(), screen->view());
    EXPECT_EQ(installed->frame(), screen->downloadedTable()->frame());
    EXPECT_TRUE(installed->canUnInstall()) << "the screen's call at creation";
    // Each pane is chosen without animation and then the installed list reloads; it stays hidden
    // after every one.
    for (const Pane pane : { kDownloadQueuePane, kCachedVideosPane, kPlaylistPane }) {
        screen->choosePane(pane, false);
        screen->installedTableReload();
        EXPECT_TRUE(installed->isHidden()) << "pane " << pane;
    }
    // Its reload counts its rows, which sets the playlist's bar item.
    screen->navigationItem()->setRightBarButtonItems({});
    screen->installedTableReload();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItems().empty());
}

TEST_F(MyVideosScreenTest, AFirstStartShowsTheSixteenChannelsThenThePlayedVideosWithTheirBadges)
{
    // Three played rows, the last with a hyphen in its key.
    addHistoryRow("v1", "旧片", "11");
    addHistoryRow("v2", "新片", "99");
    addHistoryRow("a-b", "连字符", "13");
    auto screen = appearedScreen();
    screen->viewWillAppear(false);
    const auto addresses = gridAddresses(*screen);
    // 16 channels followed by the 3 played videos.
    ASSERT_EQ(addresses.size(), 19u);
    EXPECT_EQ(addresses.front(), "tv://sport_item_bj");
    EXPECT_EQ(addresses[6], "tv://sport_item_cctv5");
    // Indexes 0, 6 and 15 check the first, a middle and the last of the channels in their fixed
    // order.
    EXPECT_EQ(addresses[15], "tv://sport_item_zj");
    EXPECT_EQ(screen->launcherView()->pages().front().front()->imageURL(), "bundle://btvty.png");
    // The played videos follow (newest first; the store dates its rows by the second, so rows of one second
    // come in any order), each with its type's badge.
    const std::tuple<const char*, const char*, const char*> played[] = {
        { "fb://playlist_item-a-b", "连字符", "漫" },
        { "fb://playlist_item-v2", "新片", "影" },
        { "fb://playlist_item-v1", "旧片", "视" },
    };
    const std::set<std::string> after(addresses.begin() + 16, addresses.end());
    for (const auto& [address, title, badge] : played) {
        EXPECT_TRUE(after.contains(address)) << address;
        const auto entry = screen->launcherView()->itemWithURL(address);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->title(), title);
        EXPECT_EQ(entry->badgeValue(), std::optional<std::string>(badge));
    }
    // A new screen restores the grid as it was saved.
    auto again = ns::alloc<DownloadManagerController>()->initWithTitle("1");
    EXPECT_EQ(gridAddresses(*again), addresses);

    // Removing the item of a key holding "-" deletes that row, and only that row.
    screen->launcherView()->removeItem(screen->launcherView()->itemWithURL("fb://playlist_item-a-b"), false);
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCountByKey(std::string("a-b")), 0);
    // v1 still counting 1 shows that only the a-b row went.
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCountByKey(std::string("v1")), 1);
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCountByKey(std::string("b")), 0);
}

TEST_F(MyVideosScreenTest, ClosingAPlayedVideoAsksAndRemovesItOnlyOnDelete)
{
    addHistoryRow("v1", "旧片", "11");
    auto screen = appearedScreen();
    const auto grid = screen->launcherView();
    const auto played = grid->itemWithURL("fb://playlist_item-v1");
    ASSERT_TRUE(played);
    grid->beginEditing();
    EXPECT_EQ(rightBarText(*screen), "完成") << "the bar follows the grid's editing";
    // Once answered "取消" (index 1), once "删除" (index 0).
    for (const std::int64_t answer : { 1, 0 }) {
        // After 取消 the item and its row stay, so the second pass can close the same item again.
        grid->closeItem(played);
        ASSERT_FALSE(alerts().empty());
        EXPECT_EQ(alerts().back()->title, "删除“旧片”");
        EXPECT_EQ(alerts().back()->message, "在用户播放列表中删除“旧片”?");
        alerts().back()->tapButtonAtIndex(answer);
        // The item remains exactly when the answer was 1.
        EXPECT_EQ(grid->itemWithURL("fb://playlist_item-v1") != nullptr, answer == 1);
        EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getCountByKey(std::string("v1")), answer == 1 ? 1 : 0);
    }
    grid->endEditing();
    EXPECT_EQ(rightBarText(*screen), "编辑");
}

TEST_F(MyVideosScreenTest, ClearingEmptiesTheHistoryAndLeavesTheChannelsAndSaysSoOnlyWhenDone)
{
    addHistoryRow("v1", "旧片", "11");
    addHistoryRow("v2", "新片", "10");
    auto screen = appearedScreen();
    // 16 channels plus the 2 played rows.
    ASSERT_EQ(gridAddresses(*screen).size(), 18u);
    screen->cleanData(nullptr);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message, "确定要清除所有网络缓存数据和图片及播放列表吗?");
    // Index 1 confirms here, unlike the played-video alert, where index 0 deletes.
    alerts().back()->tapButtonAtIndex(1);
    const auto messages = [] {
        std::vector<std::string> texts;
        for (const auto& message : sdk::StatusBarOverlay::sharedInstance().messageHistory())
            texts.push_back(message.text);
        return texts;
    };
    // The end of the clearing waits behind the two messages of its start, 2 s each.
    ASSERT_TRUE(spinUntil([] { return sdk::StatusBarOverlay::sharedInstance().queuedMessageCount() == 2; }, "the end of the clearing"));
    advance(4);
    EXPECT_EQ(messages(), (std::vector<std::string> { "启动清理缓存", "正在努力清除中...", "已成功清理缓存" }));
    const auto addresses = gridAddresses(*screen);
    // The 2 played videos go, the 16 channels remain.
    EXPECT_EQ(addresses.size(), 16u) << "the channels stay";
    EXPECT_EQ(DBPlayerObjectHistoryStat::instance().getStat()->rowCount(), 0);
    const auto saved = ns::UserDefaults::standardUserDefaults().arrayForKey(DownloadManagerPlaylist::kPersistenceKey);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 1u) << "one saved page of channels";
}

TEST_F(MyVideosScreenTest, AChannelPlaysOnlyOnWifiAndOnlyWithAStream)
{
    // Only cctv5 gets a stream address, so bj on Wi-Fi has none.
    setOnlineParameters({ { "sport_item_cctv5", ns::Value(std::string("http://127.0.0.1:9/videos/clip-10s.mp4")) } });
    auto screen = appearedScreen();
    struct Case {
        device::NetworkKind network;
        const char* channel;
        const char* alert; // empty: the player opens
    };
    const Case cases[] = {
        { device::NetworkKind::Cellular, "tv://sport_item_cctv5", "请打开Wifi网络" },
        { device::NetworkKind::None, "tv://sport_item_cctv5", "请打开Wifi网络" },
        { device::NetworkKind::WiFi, "tv://sport_item_bj", "该频道暂无直播信号" },
        { device::NetworkKind::WiFi, "tv://sport_item_cctv5", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The network kind is set per case before the channel is selected.
        device::Network::setKind(c.network);
        const std::size_t alertsBefore = alerts().size();
        screen->launcherView()->selectItem(screen->launcherView()->itemWithURL(c.channel));
        // An empty alert text means the case expects no new alert and a presented player instead.
        if (std::string(c.alert).empty()) {
            EXPECT_EQ(alerts().size(), alertsBefore);
            EXPECT_TRUE(screen->presentedViewController()) << "the channel's player";
        } else {
            ASSERT_EQ(alerts().size(), alertsBefore + 1);
            EXPECT_EQ(alerts().back()->message, c.alert);
            EXPECT_FALSE(screen->presentedViewController());
        }
    }
}

TEST_F(MyVideosScreenTest, ClearingAllCachedVideosAsksAndKeepsThoseBeingShared)
{
    fillLists(0, 2);
    auto screen = appearedScreen();
    auto& engine = DownloadManager::getInstance();
    const auto shared = engine.localItems().front();
    // The share start notice marks the first cached item as being shared before the delete-all is
    // tried.
    ns::postNotice(notice::kShareStart, shared);
    screen->deleteAllIpa(nullptr);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->title, "正在分享的影片无法一键删除");
    // Tapping index 1 of the sharing alert still leaves both cached items in place.
    alerts().back()->tapButtonAtIndex(1);
    EXPECT_EQ(engine.localItems().size(), 2u);

    // Once the share has ended, the same call asks for plain confirmation, and index 1 empties the
    // local list.
    ns::postNotice(notice::kShareEnd, shared);
    screen->deleteAllIpa(nullptr);
    ASSERT_EQ(alerts().back()->title, "管理");
    EXPECT_EQ(alerts().back()->message, "确定清空所有影片");
    alerts().back()->tapButtonAtIndex(1);
    EXPECT_TRUE(engine.localItems().empty());
}

TEST_F(MyVideosScreenTest, AFinishedDownloadThatEmptiesTheQueueBringsTheCachedPane)
{
    fillLists(1, 1);
    auto screen = appearedScreen();
    // With one item still queued, the call keeps the playlist pane.
    screen->updateModal();
    EXPECT_EQ(screen->tableFlag(), kPlaylistPane) << "another download remains";
    auto& engine = DownloadManager::getInstance();
    // Removing the last queued item leaves the queue empty, so the next call switches to the
    // cached pane and hides the grid.
    ASSERT_TRUE(engine.removeQueuedItem(engine.downloadingItems().front()));
    screen->updateModal();
    EXPECT_EQ(screen->tableFlag(), kCachedVideosPane);
    EXPECT_FALSE(screen->downloadedTable()->isHidden());
    EXPECT_TRUE(screen->launcherView()->isHidden());
}

} // namespace
