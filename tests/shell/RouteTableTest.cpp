// The route table: which screen each registered route shows, and how (a new screen per open, or one per
// route text), with the catch-all web page for every other address.

#include "ShellFixture.h"

#include "appdeals/screens/SettingViewController.h"
#include "appdeals/screens/ShareViewController.h"
#include "catalogue/AppPhotoViewController.h"
#include "catalogue/HistoryViewController.h"
#include "catalogue/PlayerDetailReceiver.h"
#include "catalogue/PlayerDetailViewController.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerObjectViewController.h"
#include "catalogue/PlayerSetObjectViewController.h"
#include "framework/Navigator.h"
#include "framework/OpenURL.h"
#include "framework/URLMap.h"
#include "shell/HelpPhotoViewController.h"
#include "shell/RouteTable.h"
#include "shell/TabBarController.h"
#include "shell/WebViewController.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

// Each test starts with the route table registered into the navigator's one URL map, which map()
// reaches by reference, so every lookup below goes through that same map.
class RouteTableTest : public shell_tests::ShellFixture {
protected:
    RouteTableTest() { RouteTable::registerRoutes(map()); }
    static fw::URLMap& map() { return fw::Navigator::navigator().URLMap(); }
};

// One expected route: the text looked up, the dynamic type of the screen it gives, and whether two
// lookups of that text give the same object.
struct RouteCase {
    const char* text;
    std::type_index screen;
    bool shared;
};

TEST_F(RouteTableTest, EachTextGivesItsScreenNewOrShared)
{
    // Both catalogue pages are shared, but per text: page 2 looked up twice is one object, while
    // pages 2 and 3 differ, as the check after the table shows. The plain http address takes the
    // catch-all web page, made anew at each lookup.
    const RouteCase cases[] = {
        { "tt://tabBar", typeid(TabBarController), true },
        { "tt://helpphotoView", typeid(HelpPhotoViewController), false },
        { "tt://collectView", typeid(WebViewController), false },
        { "tt://appProductView/2", typeid(PlayerObjectViewController), true },
        { "tt://appProductView/9", typeid(PlayerObjectViewController), true },
        { "tt://playerSetObjectView/1003941", typeid(PlayerSetObjectViewController), true },
        { "tt://historyView", typeid(HistoryViewController), false },
        { "tt://shareView", typeid(ShareViewController), false },
        { "tt://mySettingView", typeid(SettingViewController), false },
        { "tt://settingView", typeid(SettingViewController), false },
        { "tt://appPhotoView", typeid(AppPhotoViewController), false },
        { "tt://playerDetailView", typeid(PlayerDetailViewController), true },
        { "http://127.0.0.1:9/index.html", typeid(WebViewController), false },
    };
    // One catalogue screen per page number.
    EXPECT_NE(map().objectForURL("tt://appProductView/2"), map().objectForURL("tt://appProductView/3"));
    // Each text is looked up twice. A shared route must answer the same object both times, and
    // isShared must agree; a new-per-open route must answer two objects. SCOPED_TRACE names the
    // failing text.
    for (const RouteCase& route : cases) {
        SCOPED_TRACE(route.text);
        auto first = map().objectForURL(route.text);
        auto second = map().objectForURL(route.text);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->dynamicType(), route.screen);
        EXPECT_EQ(first == second, route.shared);
        EXPECT_EQ(map().isShared(route.text), route.shared);
    }
}

// The catalogue's settings action flips the settings in from the left; the account screen's pushes them.
TEST_F(RouteTableTest, TheSettingsComeByAFlipOrByAPush)
{
    // Both settings routes give the same screen type but differ in transition: only the
    // catalogue's route flips.
    EXPECT_EQ(map().transitionForURL("tt://settingView"), ui::ViewAnimationTransition::FlipFromLeft);
    EXPECT_EQ(map().transitionForURL("tt://mySettingView"), ui::ViewAnimationTransition::None);
    // The page is opened first, and the lookup then returns that same shared page. Its settings
    // action therefore runs on the screen the navigator shows, and it must leave the settings on
    // top.
    fw::OpenURL("tt://appProductView/1");
    auto catalogue = std::dynamic_pointer_cast<PlayerObjectViewController>(map().objectForURL("tt://appProductView/1"));
    ASSERT_TRUE(catalogue);
    catalogue->settingToggle(nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingViewController>(fw::Navigator::navigator().topViewController()));
}

TEST_F(RouteTableTest, TheTabBarLookedUpBeforeItOpensIsTheOneThatOpens)
{
    // lookUp runs before any open of the tab bar route. The navigator's later answer for that
    // route must be that very object, not a second tab bar.
    auto lookedUp = TabBarController::lookUp();
    ASSERT_TRUE(lookedUp);
    EXPECT_EQ(fw::Navigator::navigator().viewControllerForURL("tt://tabBar"), lookedUp);
}

// The catalogue, the episode set, the search results and the history all hand their record over this way.
TEST_F(RouteTableTest, ARecordHandedToTheDetailRouteReachesTheSharedDetailScreen)
{
    // Two records are handed one after the other to the one shared detail screen. The screen is
    // fetched once, and it shows the second record after the second hand-over.
    auto first = ns::alloc<PlayerObject>();
    auto second = ns::alloc<PlayerObject>();
    ASSERT_TRUE(handPlayerObjectToDetail(first));
    auto detail = std::dynamic_pointer_cast<PlayerDetailViewController>(map().objectForURL(kPlayerDetailRoute));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->playerObject(), first);
    ASSERT_TRUE(handPlayerObjectToDetail(second));
    EXPECT_EQ(detail->playerObject(), second);
}

TEST_F(RouteTableTest, TheCatchAllPageLoadsTheAddressItWasOpenedWith)
{
    // A missing page on an unregistered address still opens the web page, holding the exact
    // address it was opened with.
    auto page = std::dynamic_pointer_cast<WebViewController>(map().objectForURL("http://127.0.0.1:9/missing.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->URL(), "http://127.0.0.1:9/missing.html");
}

} // namespace
