// The navigator: where opened screens go (root, pushes, transitions, shared screens brought back),
// tab URLs, texts handed to the system or refused, lookups, reload and restore.

#include "NavigatorFixture.h"
#include "device/Settings.h"
#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "framework/Model.h"
#include "framework/ModelViewController.h"
#include "framework/OpenURL.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// The tab container of the app's shell, as the navigator sees it: a shared tab bar controller.
class TabsScreen : public ui::TabBarController {};

// Every test starts with these routes on a fresh map. Later tests add routes of their own, or
// register them again after shared instances are reset.
class NavigatorTest : public NavigatorFixture {
protected:
    NavigatorTest()
    {
        map().from("*", ns::Class::of<OtherScreen>());
        // A shared route keeps one instance per URL. Later opens of that URL return the same
        // object instead of making a new one.
        map().fromShared("tt://tabBar", ns::Class::of<TabsScreen>());
        // The (initWithAppPage:) part makes the navigator build PageScreen through that
        // initialiser. NavigatorFixture registers it, and the test expects the URL's last piece as
        // the page argument: "someone" for "mailto:someone".
        map().fromShared("tt://appProductView/(initWithAppPage:)", ns::Class::of<PageScreen>());
        map().fromShared("tt://playerDetailView", ns::Class::of<RoutedScreen>());
        map().from("tt://favoriteView", ns::Class::of<RoutedScreen>());
        // Pushes from this route carry the FlipFromLeft transition. Other routes push with None.
        map().fromTransition("tt://settingView", ns::Class::of<RoutedScreen>(), ui::ViewAnimationTransition::FlipFromLeft);
    }

    ns::Ref<ui::ViewController> open(const std::string& text)
    {
        // Returns the screen the navigator shows. It returns null when the text is handed to the
        // system or refused.
        return navigator().openURLAction(fw::URLAction::actionWithURLPath(text));
    }

    // Opens the tab shell with four tabs, the way the app's shell does.
    ns::Ref<TabsScreen> openTabs()
    {
        // If the route gave something other than a TabsScreen, the cast yields null. The
        // expectation then fails and the function returns null without setting tabs.
        auto tabs = std::dynamic_pointer_cast<TabsScreen>(open("tt://tabBar"));
        EXPECT_TRUE(tabs);
        if (tabs) {
            // The fourth URL has no route of its own, so the catch-all gives it an OtherScreen.
            navigator().setTabURLs(tabs, { "tt://appProductView/1", "tt://appProductView/2", "tt://favoriteView",
                                             "tt://collectView" });
            // Selecting the first tab makes later opens land on tab 0's stack.
            tabs->setSelectedIndex(0);
        }
        return tabs;
    }

    ns::Ref<ui::NavigationController> stack(const ns::Ref<ui::TabBarController>& tabs, std::size_t index)
    {
        // at() throws for an index past the tabs. The cast gives null when that tab is not a
        // navigation controller.
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(index));
    }
};

TEST_F(NavigatorTest, TheFirstScreenBecomesTheRootInsideANavigationStack)
{
    auto detail = open("tt://playerDetailView");
    ASSERT_TRUE(detail);
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(navigator().rootViewController());
    ASSERT_TRUE(root);
    // Vector equality compares the references, so the stack must hold this very object and nothing
    // else.
    EXPECT_EQ(root->viewControllers(), std::vector<ns::Ref<ui::ViewController>> { detail });
    EXPECT_EQ(navigator().window()->rootViewController(), root);
    EXPECT_EQ(navigator().visibleViewController(), detail);
    EXPECT_TRUE(detail->isAppeared());

    // Later screens are pushed on that stack, the transition route with its flip.
    auto settings = open("tt://settingView");
    EXPECT_EQ(root->viewControllers().size(), 2u);
    // The second screen came from the transition route, so its push carries the flip.
    EXPECT_EQ(root->lastPushTransition(), ui::ViewAnimationTransition::FlipFromLeft);
    auto favourite = open("tt://favoriteView");
    // The flip does not stay: a plain route pushes with no transition afterwards.
    EXPECT_EQ(root->lastPushTransition(), ui::ViewAnimationTransition::None);
    EXPECT_EQ(root->viewControllers().size(), 3u);
    EXPECT_EQ(navigator().topViewController(), favourite);
    // The navigator gives back the URL a screen was opened with.
    EXPECT_EQ(navigator().URLForViewController(settings), "tt://settingView");

    // A shared screen already in the stack is brought back, not pushed twice.
    EXPECT_EQ(open("tt://playerDetailView"), detail);
    // Bringing the shared screen back pops the two screens above it. It does not push a copy.
    EXPECT_EQ(root->viewControllers(), std::vector<ns::Ref<ui::ViewController>> { detail });
}

TEST_F(NavigatorTest, AContainerBecomesTheRootAsItIsAndTabURLsGetTheirOwnStacks)
{
    ns::LogCapture log;
    auto tabs = openTabs();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(navigator().rootViewController(), tabs);
    EXPECT_EQ(navigator().window()->rootViewController(), tabs);
    // Opening the shared tab URL again returns the same container and builds no new one.
    EXPECT_EQ(open("tt://tabBar"), tabs);
    // The unregistered fourth URL gets the catch-all screen, in a stack like the others.
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    // These are expected to be the very objects at the top of tabs 0 and 1.
    const auto shared1 = map().existingObjectForURL("tt://appProductView/1");
    const auto shared2 = map().existingObjectForURL("tt://appProductView/2");
    // Every tab, including the catch-all one, is wrapped in its own stack holding one screen.
    for (std::size_t i = 0; i < 4; ++i) {
        auto tabStack = stack(tabs, i);
        ASSERT_TRUE(tabStack) << i;
        EXPECT_EQ(tabStack->viewControllers().size(), 1u);
    }
    EXPECT_EQ(stack(tabs, 0)->topViewController(), shared1);
    EXPECT_EQ(stack(tabs, 1)->topViewController(), shared2);

    // A navigation controller given as a tab is used as it is.
    map().from("tt://stack", ns::Class::of<ui::NavigationController>());
    // Setting the tab URLs again replaces all four tabs with this single one.
    navigator().setTabURLs(tabs, { "tt://stack" });
    ASSERT_EQ(tabs->viewControllers().size(), 1u);
    // The exact type must match, so the controller was not wrapped in a second navigation
    // controller.
    EXPECT_EQ(tabs->viewControllers()[0]->dynamicType(), typeid(ui::NavigationController));
}

TEST_F(NavigatorTest, ASharedScreenOpenedFromAnotherTabSelectsItsTabAndPopsToIt)
{
    auto tabs = openTabs();
    ASSERT_TRUE(tabs);
    // On tab 0: push a detail screen and a new one on top.
    auto detail = open("tt://playerDetailView");
    // Tab 0 now holds page 1, the detail screen and this one: three screens.
    open("tt://favoriteView");
    EXPECT_EQ(stack(tabs, 0)->viewControllers().size(), 3u);

    // Tab 1 shows; opening page 1 brings tab 0 back with its stack popped to page 1.
    tabs->setSelectedIndex(1);
    auto page1 = open("tt://appProductView/1");
    // Opening page 1 switches the selection back to the tab that holds it.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // The detail and favourite screens are popped off, leaving page 1 alone.
    EXPECT_EQ(stack(tabs, 0)->viewControllers(), std::vector<ns::Ref<ui::ViewController>> { page1 });

    // A shared screen not in the hierarchy any more is pushed again on the front stack.
    EXPECT_EQ(open("tt://playerDetailView"), detail);
    EXPECT_EQ(stack(tabs, 0)->topViewController(), detail);
}

TEST_F(NavigatorTest, ALookupBeforeTheOpenGivesTheScreenTheOpenShows)
{
    openTabs();
    // The lookup makes the shared screen without showing it, so its view is not loaded yet.
    auto looked = navigator().viewControllerForURL("tt://playerDetailView");
    ASSERT_TRUE(looked);
    EXPECT_FALSE(looked->isViewLoaded());
    // The later open returns the looked-up instance rather than making another.
    EXPECT_EQ(fw::OpenURL("tt://playerDetailView"), looked);
    EXPECT_EQ(navigator().visibleViewController(), looked);
    EXPECT_EQ(navigator().viewControllerForURL("tt://playerDetailView"), looked);
}

TEST_F(NavigatorTest, TextsForTheSystemGoToTheApplicationAndNonURLsAreRefused)
{
    // http URLs on these hosts go to the system. The mixed-case case expects the host to match
    // regardless of case.
    device::Settings::shared().setValue("SystemURLHosts", ns::Value(ns::Array { ns::Value("apps.example.com") }));
    // Opening one screen first gives a root stack, so the depth check can see in-app pushes.
    open("tt://favoriteView");
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(navigator().rootViewController());
    ASSERT_TRUE(root);

    struct Case {
        const char* text;
        bool toSystem;
        bool shows;
    };
    // mailto, tel, sms and itms-apps go to the application, as does http on the listed host.
    // Another http URL and an unregistered tt URL are shown in the app. Text with no URL form, and
    // the empty string, are refused.
    const Case cases[] = {
        { "mailto:someone@example.com?subject=hi", true, false },
        { "tel:10086", true, false },
        { "sms:10086", true, false },
        { "itms-apps://apps.example.com/app/id1", true, false },
        { "http://Apps.Example.com/app/id1?mt=8", true, false },
        { "http://127.0.0.1:1/page.html", false, true },
        { "tt://collectView", false, true },
        { "not a url", false, false },
        { "", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ns::LogCapture log;
        // openedURLs records each text handed to the application. Comparing its size before and
        // after counts this case's hand-off.
        const auto before = ui::Application::sharedApplication().openedURLs().size();
        const auto depth = root->viewControllers().size();
        auto shown = open(c.text);
        // Text handed to the system shows nothing, so open returns null for it.
        EXPECT_EQ(shown != nullptr, c.shows);
        EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), before + (c.toSystem ? 1 : 0));
        if (c.toSystem) {
            EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), c.text);
        }
        EXPECT_EQ(root->viewControllers().size(), depth + (c.shows ? 1 : 0));
        if (c.shows) {
            // Each in-app case here has no route of its own, so it comes from the catch-all.
            EXPECT_TRUE(std::dynamic_pointer_cast<OtherScreen>(shown));
        }
        if (!c.toSystem && !c.shows) {
            // A refused text is logged as not a URL.
            EXPECT_TRUE(log.contains("not a URL"));
        }
    }
}

TEST_F(NavigatorTest, ASpecificRouteOnASystemSchemeStaysInTheApp)
{
    // A route on mailto takes precedence over handing the text to the system. The part after the
    // scheme, "someone", reaches initWithAppPage.
    map().from("mailto:(initWithAppPage:)", ns::Class::of<PageScreen>());
    open("tt://favoriteView");
    auto shown = std::dynamic_pointer_cast<PageScreen>(open("mailto:someone"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->page, "someone");
    // Nothing was handed to the system.
    EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty());
}

TEST_F(NavigatorTest, ScreensOpenedWhileAScreenIsPresentedGoOnTopOfIt)
{
    auto first = open("tt://favoriteView");
    auto covering = ns::alloc<RoutedScreen>();
    covering->init();
    // The covering screen is presented over the first, without animation.
    first->presentViewController(covering, false);
    auto next = open("tt://settingView");
    ASSERT_TRUE(next);
    // The new screen goes into a navigation controller that the covering screen presents.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(covering->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController(), next);
    EXPECT_EQ(navigator().visibleViewController(), next);
}

// A model that loads when asked and records the policy.
class CountingModel : public fw::Model {
public:
    // Reports loaded, and load only records the policy it was given. The "more" flag is ignored.
    bool isLoaded() const override { return true; }
    void load(fw::URLRequestCachePolicy policy, bool more) override { loads.push_back(policy); }
    std::vector<fw::URLRequestCachePolicy> loads;
};

class ModelScreen : public fw::ModelViewController {
public:
    // The model is made with the screen, so the test can read its loads after the navigator builds
    // the screen.
    ns::Ref<CountingModel> counting = ns::alloc<CountingModel>();

protected:
    ns::Ref<fw::Model> createModel() override { return counting; }
};

TEST_F(NavigatorTest, ReloadAsksTheVisibleModelScreenOnlyAndShakeOnlyWhenAllowed)
{
    map().from("tt://model", ns::Class::of<ModelScreen>());
    auto screen = std::dynamic_pointer_cast<ModelScreen>(open("tt://model"));
    ASSERT_TRUE(screen);
    navigator().reload();
    // A reload asks the visible model screen to load from the network.
    EXPECT_EQ(screen->counting->loads, std::vector<fw::URLRequestCachePolicy> { fw::kURLRequestCachePolicyNetwork });

    // A shake of the phone reaches the navigator through the application.
    ui::Application::sharedApplication().shake();
    // With shake-to-reload off, which the test expects by default, the shake loads nothing.
    EXPECT_EQ(screen->counting->loads.size(), 1u);
    navigator().supportsShakeToReload = true;
    ui::Application::sharedApplication().shake();
    EXPECT_EQ(screen->counting->loads.size(), 2u);

    // Hidden under another screen, it is not asked.
    open("tt://favoriteView");
    navigator().reload();
    EXPECT_EQ(screen->counting->loads.size(), 2u);
}

TEST_F(NavigatorTest, RestoreWithoutPersistenceAnswersNothing)
{
    navigator().persistenceMode = fw::Navigator::PersistenceMode::None;
    open("tt://playerDetailView");
    open("tt://favoriteView");
    // Under None, opening screens writes nothing under the persistence key.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().arrayForKey(fw::Navigator::kPersistenceKey));
    // Resetting shared instances imitates a new process. The navigator is dropped, so nothing is
    // shown at the end.
    ns::resetSharedInstancesForTesting();
    EXPECT_FALSE(navigator().restoreViewControllers());
    EXPECT_FALSE(navigator().rootViewController());
}

TEST_F(NavigatorTest, PersistedScreensAreReopenedInOrderWithTheirFrozenState)
{
    struct Case {
        fw::Navigator::PersistenceMode mode;
        std::vector<std::string> reopened;
    };
    // All reopens the whole stack in order, the query included. Top reopens only the stack's first
    // URL, and that page is then the restored screen.
    const Case cases[] = {
        { fw::Navigator::PersistenceMode::All, { "tt://appProductView/1", "tt://playerDetailView", "tt://favoriteView?x=1" } },
        { fw::Navigator::PersistenceMode::Top, { "tt://appProductView/1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The key is cleared so that the previous case's saved screens cannot leak into this one.
        ns::UserDefaults::standardUserDefaults().removeObjectForKey(fw::Navigator::kPersistenceKey);
        ns::resetSharedInstancesForTesting();
        navigator().persistenceMode = c.mode;
        // After the reset the navigator and its map are new, so the routes are registered again.
        map().fromShared("tt://appProductView/(initWithAppPage:)", ns::Class::of<PageScreen>());
        map().fromShared("tt://playerDetailView", ns::Class::of<RoutedScreen>());
        map().from("tt://favoriteView", ns::Class::of<RoutedScreen>());
        open("tt://appProductView/1");
        open("tt://playerDetailView");
        // Page 1 is shared, so the lookup returns the instance already in the stack.
        auto page = std::dynamic_pointer_cast<fw::ViewController>(navigator().viewControllerForURL("tt://appProductView/1"));
        auto top = std::dynamic_pointer_cast<fw::ViewController>(open("tt://favoriteView?x=1"));
        ASSERT_TRUE(page && top);
        page->frozenState["offset"] = ns::Value(120);
        top->frozenState["offset"] = ns::Value(240);
        // Writes the open screens and their frozen state to user defaults under kPersistenceKey.
        navigator().persistViewControllers();

        // A new process: same routes, nothing shown yet.
        ns::resetSharedInstancesForTesting();
        navigator().persistenceMode = c.mode;
        map().fromShared("tt://appProductView/(initWithAppPage:)", ns::Class::of<PageScreen>());
        map().fromShared("tt://playerDetailView", ns::Class::of<RoutedScreen>());
        map().from("tt://favoriteView", ns::Class::of<RoutedScreen>());
        // Returns the topmost reopened screen.
        auto restored = std::dynamic_pointer_cast<fw::ViewController>(navigator().restoreViewControllers());
        ASSERT_TRUE(restored);
        EXPECT_EQ(navigator().URLForViewController(restored), c.reopened.back());
        // Only the page, with 120, is restored under Top. The favourite screen, with 240, is on
        // top under All.
        EXPECT_EQ(restored->frozenState.at("offset").asInteger(), c.reopened.size() == 1 ? 120 : 240);
        // Only the favourite screen is a RoutedScreen. The query parsed from "?x=1" is handed back
        // to it on reopening.
        if (auto routed = std::dynamic_pointer_cast<RoutedScreen>(restored)) {
            EXPECT_EQ(routed->query.at("x").asText(), "1");
        }
        auto root = std::dynamic_pointer_cast<ui::NavigationController>(navigator().rootViewController());
        ASSERT_TRUE(root);
        std::vector<std::string> urls;
        for (const auto& controller : root->viewControllers())
            urls.push_back(navigator().URLForViewController(controller));
        EXPECT_EQ(urls, c.reopened);
    }
}

} // namespace
} // namespace framework_tests
