// The app-deals launcher screens against the local app-deals service: the account badge, the followed apps'
// tap cycle, follows reply and unfollow, the genre badges and tap, and the user statistics' lines.

#include "stage/AppStatRows.h"
#include "appdeals/screens/AccountViewController.h"
#include "appdeals/screens/CategoryViewController.h"
#include "appdeals/screens/FavoriteViewController.h"
#include "appdeals/screens/UserViewController.h"
#include "catalogue/PlayerObjectViewController.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "framework/StyledText.h"
#include "framework/StyledTextLabel.h"
#include "framework/LauncherItem.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "framework/URLRequest.h"
#include "localservices/AppDealsService.h"
#include "localservices/LocalServices.h"
#include "storage/DBAppFavoriteStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"
#include "support/MainLoopFixture.h"
#include "uikit/AlertView.h"
#include "uikit/TabBarItem.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace {

using localservices::AppDealsService;

// Looks captions up in the main bundle, so the expectations follow whatever the bundle holds for
// each key.
std::string caption(const char* key)
{
    return ns::Bundle::mainBundle().localizedStringForKey(key);
}

class AppDealsScreensTest : public testing_support::MainLoopFixture {
protected:
    AppDealsScreensTest()
    {
        // The local services are started with 0, and their base address is stored as ServicesBase,
        // where the screens look for the service.
        EXPECT_TRUE(m_services.start(0));
        device::Settings::shared().setValue("ServicesBase", m_services.baseAddress());
        auto& navigator = fw::Navigator::navigator();
        auto window = ns::alloc<ui::Window>();
        window->initWithFrame(ui::Rect(0, 0, 320, 480));
        navigator.setWindow(window);
        // Both routes are registered as shared, so the screens can navigate to them and a later
        // lookup gets the same instance.
        navigator.URLMap().fromShared(AccountViewController::kRoute, ns::Class::of<AccountViewController>());
        navigator.URLMap().fromShared(PlayerObjectViewController::kRoutePattern, PlayerObjectViewController::routeClass());
    }
    // Shared instances are reset before the services stop, so no store or singleton carries its
    // rows into the next test.
    ~AppDealsScreensTest() override
    {
        ns::resetSharedInstancesForTesting();
        m_services.stop();
    }

    static void addFavorite(const char* id, const char* name, const char* trend) { testing_support::addFollowedApp(id, name, trend); }
    static void addDownload(const char* id, const char* lastPrice, bool downloaded)
    {
        testing_support::addAppStat(id, id, lastPrice, downloaded);
    }
    // Loads the view and then calls viewWillAppear(false), the order a shown screen goes through;
    // the badges and requests the tests wait on start from these calls.
    template <class Screen>
    ns::Ref<Screen> shown(ns::Ref<Screen> screen)
    {
        screen->view();
        screen->viewWillAppear(false);
        return screen;
    }
    // Spins the loop until the screen's loading accessor returns null, meaning no request is still
    // in flight.
    bool waitForRequests(const std::function<ns::Ref<fw::URLRequest>()>& loading)
    {
        return spinUntil([&] { return !loading(); }, "the service's reply");
    }

    localservices::LocalServices m_services { {} };
};

TEST_F(AppDealsScreensTest, TheAccountBadgeSumsFollowedPlayedAndDownloadedApps)
{
    auto account = shown(std::static_pointer_cast<AccountViewController>(ns::alloc<AccountViewController>()->initWithNibName(std::nullopt, nullptr)));
    // The launcher has a single page of eight items.
    EXPECT_FALSE(account->tabBarItem()->badgeValue) << "all three stores are empty";
    ASSERT_EQ(account->launcherView->pages().size(), 1u);
    EXPECT_EQ(account->launcherView->pages().front().size(), 8u);

    addFavorite("1", "a", "free");
    addFavorite("2", "b", "sales");
    for (int played = 0; played < 5; ++played) {
        auto stat = ns::alloc<PlayerObjectHistoryStat>();
        stat->assetKey = "k" + std::to_string(played);
        DBPlayerObjectHistoryStat::instance().addStat(stat);
    }
    addDownload("9", "3.00", true);
    // The tab badge is only recomputed when settabitemBadgeValue is called: 2 followed + 5 played
    // + 1 downloaded = 8.
    account->settabitemBadgeValue();
    EXPECT_EQ(account->tabBarItem()->badgeValue, std::optional<std::string>("8"));
    // viewWillAppear refreshes the item badges, giving the three counts 2, 5 and 1 separately.
    account->viewWillAppear(false);
    EXPECT_EQ(account->launcherView->itemWithURL(AccountViewController::kFavoriteItem)->badgeNumber(), 2);
    EXPECT_EQ(account->launcherView->itemWithURL(AccountViewController::kCollectItem)->badgeNumber(), 5);
    EXPECT_EQ(account->launcherView->itemWithURL(AccountViewController::kShareItem)->badgeNumber(), 1);
}

TEST_F(AppDealsScreensTest, FollowedAppsCycleTheirBadgesAndTakeThePriceTrendFromTheService)
{
    addFavorite("284882215", "词典", "none");
    // Before any reply, the locally stored trend "limited" already shows the "Free" caption on the
    // camera.
    addFavorite("447188370", "相机", "limited");
    auto screen = shown(std::static_pointer_cast<FavoriteViewController>(ns::alloc<FavoriteViewController>()->initWithNibName(std::nullopt, nullptr)));
    auto dictionary = screen->launcherView->itemWithURL("fb://favorite_item_284882215");
    auto camera = screen->launcherView->itemWithURL("fb://favorite_item_447188370");
    ASSERT_TRUE(dictionary && camera);
    EXPECT_EQ(camera->badgeValue(), caption("Free"));

    // The follows reply: limited for the dictionary, sales for the camera; the rows take the trend too.
    ASSERT_TRUE(waitForRequests([&] { return screen->loadingRequest(); }));
    EXPECT_EQ(dictionary->badgeValue(), caption("Free"));
    EXPECT_EQ(camera->badgeValue(), caption("Sales"));
    // The reply may name apps that are not followed locally, but the count stays at the two rows
    // added above.
    EXPECT_EQ(DBAppFavoriteStat::instance().getCount(), 2) << "no row is made for a followed app the store lacks";

    // No badge -> "Favorite" -> none; a price badge -> "Download".
    dictionary->setBadgeValue(std::nullopt);
    screen->didSelectItem(screen->launcherView, dictionary);
    EXPECT_EQ(dictionary->badgeValue(), caption("Favorite"));
    screen->didSelectItem(screen->launcherView, dictionary);
    EXPECT_FALSE(dictionary->badgeText());
    // The camera still holds its Sales badge, so a tap turns it to "Download" instead of starting
    // the no-badge cycle.
    screen->didSelectItem(screen->launcherView, camera);
    EXPECT_EQ(camera->badgeValue(), caption("Download"));
}

TEST_F(AppDealsScreensTest, AnUnfollowReachesTheServiceAndOnlyThenDeletesTheRow)
{
    addFavorite("284882215", "词典", "free");
    addFavorite("389801252", "日记", "free");
    auto screen = shown(std::static_pointer_cast<FavoriteViewController>(ns::alloc<FavoriteViewController>()->initWithNibName(std::nullopt, nullptr)));
    ASSERT_TRUE(waitForRequests([&] { return screen->loadingRequest(); }));

    // A refused unfollow keeps the row and puts the item back, with an alert.
    m_services.appDeals().setAnswer(AppDealsService::Kind::Unfollow, AppDealsService::Answer::ServerError);
    auto diary = screen->launcherView->itemWithURL("fb://favorite_item_389801252");
    // willRemoveItem returns false, so the launcher does not remove the item itself; the removal
    // waits for the alert's answer.
    EXPECT_FALSE(screen->willRemoveItem(screen->launcherView, diary));
    // Button 0 confirms the unfollow here, and button 1 keeps the item, as the later steps show.
    screen->clickedButtonAtIndex(ui::AlertView::shownAlerts().back(), 0);
    EXPECT_FALSE(screen->launcherView->itemWithURL("fb://favorite_item_389801252"));
    // The item first disappears and then comes back on a later turn, once the refused reply has
    // arrived.
    ASSERT_TRUE(spinUntil([&] { return screen->launcherView->itemWithURL("fb://favorite_item_389801252") != nullptr; }, "the item back"));
    EXPECT_EQ(DBAppFavoriteStat::instance().getCount(), 2);
    EXPECT_EQ(ui::AlertView::shownAlerts().back()->message, FavoriteViewController::kUnfollowFailedMessage);

    // "取消" keeps the item; "删除" posts the unfollow and the row goes once the service accepted it.
    m_services.appDeals().setAnswer(AppDealsService::Kind::Unfollow, AppDealsService::Answer::Ok);
    auto dictionary = screen->launcherView->itemWithURL("fb://favorite_item_284882215");
    screen->willRemoveItem(screen->launcherView, dictionary);
    screen->clickedButtonAtIndex(ui::AlertView::shownAlerts().back(), 1);
    EXPECT_TRUE(screen->launcherView->itemWithURL(dictionary->URL));
    screen->willRemoveItem(screen->launcherView, dictionary);
    screen->clickedButtonAtIndex(ui::AlertView::shownAlerts().back(), 0);
    ASSERT_TRUE(spinUntil([&] { return DBAppFavoriteStat::instance().getCount() == 1; }, "the row deleted"));
    EXPECT_FALSE(screen->launcherView->itemWithURL(dictionary->URL));
    // The server records both unfollow posts, the refused one and the accepted one, and the last
    // has status 200 and a form body that carries the app id, the udid and edit=delete.
    const auto posts = m_services.appDeals().posts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.back().path, "/free/follows");
    EXPECT_EQ(posts.back().status, 200);
    EXPECT_NE(posts.back().body.find("application_id=284882215&udid="), std::string::npos);
    EXPECT_NE(posts.back().body.find("&edit=delete"), std::string::npos);
}

TEST_F(AppDealsScreensTest, GenresShowTheirOffersAndATapHandsTheGenreToTheCataloguePage)
{
    // The genre screen for page "1" has three launcher pages.
    auto genres = shown(std::static_pointer_cast<CategoryViewController>(ns::alloc<CategoryViewController>()->initWithAppPage("1")));
    ASSERT_EQ(genres->launcherView->pages().size(), 3u);
    ASSERT_TRUE(waitForRequests([&] { return genres->loadingRequest(); }));
    auto all = genres->launcherView->itemWithURL("fb://category_item_10000");
    auto tool = genres->launcherView->itemWithURL("fb://category_item_6002"); // a number id in the reply
    auto game = genres->launcherView->itemWithURL("fb://category_item_6014"); // a text id and a text count
    ASSERT_TRUE(all && tool && game);
    EXPECT_GT(all->badgeNumber(), 0);
    EXPECT_EQ(tool->badgeNumber(), 3);
    EXPECT_EQ(game->badgeNumber(), 10);

    // The route was registered as shared, so this lookup returns the catalogue instance whose
    // title the genre taps change.
    auto catalogue = std::dynamic_pointer_cast<PlayerObjectViewController>(
        fw::Navigator::navigator().URLMap().objectForURL("tt://appProductView/1"));
    ASSERT_TRUE(catalogue);
    const std::string before = catalogue->title();
    // With its badge set to 0 the tool genre counts as having no offers.
    tool->setBadgeNumber(0);
    genres->didSelectItem(genres->launcherView, tool);
    EXPECT_EQ(catalogue->title(), before) << "a genre without offers only logs";

    genres->didSelectItem(genres->launcherView, game);
    // A genre tap puts "-" plus the genre's title plus the unit caption into the catalogue title.
    EXPECT_NE(catalogue->title().find("-" + game->title() + caption("CategoryUnit")), std::string::npos) << catalogue->title();
    // Tapping the all-genres item leaves no "-" in the title at all.
    genres->didSelectItem(genres->launcherView, all);
    EXPECT_EQ(catalogue->title().find('-'), std::string::npos) << catalogue->title();
}

TEST_F(AppDealsScreensTest, TheUserStatisticsReadTheStoresAndTheAllGenresOffer)
{
    addDownload("1", "6.00", true);
    addDownload("2", "not a price", true);
    addDownload("3", "2.50", false);
    ns::UserDefaults::standardUserDefaults().setInteger(2, "delsharecount");
    ns::UserDefaults::standardUserDefaults().setDouble(1.5, "delsharevalue");
    // Two downloaded rows plus the delsharecount of 2 give 4 apps. The savings are 6.00 + 1.5 =
    // 7.50, with "not a price" adding nothing.
    EXPECT_EQ(UserViewController::appdownloadText(),
        "<span class=\"grayText\">你下载了</span>\t<span class=\"grassText\"><b>4</b></span>\t"
        "<span class=\"grayText\">款应用节省了</span>\t<span class=\"grassText\"><b>¥7.50</b></span>");
    // The browse line counts only the one row that is not downloaded, and totals its 2.50.
    EXPECT_NE(UserViewController::appbrowseText().find("<b>1</b></span>\t<span class=\"grayText\">款应用总计</span>\t<span class=\"grassText\"><b>¥2.50</b>"),
        std::string::npos);

    auto user = shown(std::static_pointer_cast<UserViewController>(ns::alloc<UserViewController>()->initWithNibName(std::nullopt, nullptr)));
    ASSERT_TRUE(user->totallabel);
    ASSERT_TRUE(waitForRequests([&] { return user->loadingRequest(); }));
    // Once the reply has arrived, the "当前限免" part of the third line shows a count other than 0.
    EXPECT_NE(user->totallabel->text()->plainText().find("当前限免"), std::string::npos);
    EXPECT_EQ(user->totallabel->text()->plainText().find("当前限免\t0\t"), std::string::npos) << "the third line took the reply";
}

} // namespace
