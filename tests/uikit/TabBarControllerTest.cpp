// Tab bar controllers: the selected view above the 49-point bar (also when the bar is hidden, whose area
// stays free for the owner's own views), switching through the bar or a tap with the delegate's say, and
// a second tap on a navigation tab taking it back to its root.

#include "ControllerFixture.h"

#include "uikit/NavigationController.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"
#include "uikit/View.h"

using kit_testing::ControllerFixture;
using kit_testing::Journal;
using ui::Rect;

namespace {

class SelectionRecorder : public ns::Object, public ui::TabBarControllerDelegate {
public:
    std::vector<std::string> calls;
    ns::Ref<ui::ViewController> refused;
    bool shouldSelectViewController(const ns::Ref<ui::TabBarController>&, const ns::Ref<ui::ViewController>& controller) override
    {
        calls.push_back("should " + controller->title());
        return controller != refused;
    }
    void didSelectViewController(const ns::Ref<ui::TabBarController>&, const ns::Ref<ui::ViewController>& controller) override
    {
        calls.push_back("did " + controller->title());
    }
};

// A tab bar controller that hides the platform bar, as an app with its own tab buttons does.
class OwnButtonsTabBarController : public ui::TabBarController {
public:
    void viewDidLoad() override { tabBar()->setHidden(true); }
};

class TabBarControllerTest : public ControllerFixture {
protected:
    template <class Tabs = ui::TabBarController>
    ns::Ref<Tabs> tabsWith(std::vector<ns::Ref<ui::ViewController>> controllers)
    {
        auto tabs = ns::alloc<Tabs>();
        tabs->init();
        tabs->setViewControllers(std::move(controllers));
        showInWindow(tabs);
        return tabs;
    }
};

TEST_F(TabBarControllerTest, SelectedViewFillsTheAreaAboveTheBar)
{
    auto first = controller("first");
    first->setTitle("First");
    auto second = controller("second");
    second->setTitle("Second");
    auto tabs = tabsWith({ first, second });
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(first->view()->frame(), Rect(0, 0, 320, 460 - 49));
    EXPECT_EQ(tabs->tabBar()->frame(), Rect(0, 460 - 49, 320, 49));
    EXPECT_EQ(tabs->tabBar()->selectedItem(), first->tabBarItem());
    ASSERT_EQ(tabs->tabBar()->items().size(), 2u);
    EXPECT_EQ(tabs->tabBar()->items()[1]->title, "Second");
    EXPECT_EQ(first->tabBarController(), tabs);

    takeJournal();
    tabs->setSelectedViewController(second);
    EXPECT_EQ(takeJournal(), (Journal { "second load", "first willDisappear", "second willAppear", "first didDisappear", "second didAppear" }));
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->frame(), Rect(0, 0, 320, 460 - 49));
    EXPECT_EQ(tabs->visibleViewController(), second);

    // Out of range changes nothing; new controllers keep the selected one when it stays.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    auto third = controller("third");
    tabs->setViewControllers({ third, second });
    EXPECT_EQ(tabs->selectedViewController(), second);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(first->parentViewController(), nullptr);
}

TEST_F(TabBarControllerTest, HiddenBarLeavesItsAreaFree)
{
    auto only = controller("only");
    auto tabs = tabsWith<OwnButtonsTabBarController>({ only, controller("second") });
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisibleOnScreen());
    EXPECT_EQ(only->view()->frame(), Rect(0, 0, 320, 460 - 49));
    // The owner's buttons over the bar's area are the front-most views there.
    auto button = ns::alloc<ui::View>()->initWithFrame(Rect(0, 460 - 49, 64, 49));
    tabs->view()->addSubview(button);
    EXPECT_EQ(window->hitTest({ 10, 470 }), button);
    tabs->tapTabAtIndex(1);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(TabBarControllerTest, TapsAskTheDelegateAndTellIt)
{
    auto first = controller("first");
    first->setTitle("First");
    auto second = controller("second");
    second->setTitle("Second");
    auto tabs = tabsWith({ first, second });
    auto recorder = ns::alloc<SelectionRecorder>();
    recorder->refused = second;
    tabs->setDelegate(recorder);

    EXPECT_TRUE(tabs->tabBar()->tapItemAtIndex(1));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), first->tabBarItem()) << "a refused tap puts the bar's selection back";
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "should Second" }));

    recorder->refused = nullptr;
    tabs->tabBar()->tapItemAtIndex(1);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "should Second", "should Second", "did Second" }));

    recorder.reset();
    tabs->tapTabAtIndex(0); // no delegate any more
    EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(TabBarControllerTest, SecondTapOnANavigationTabPopsToItsRoot)
{
    auto root = controller("root");
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
    auto tabs = tabsWith({ navigation, controller("other") });
    navigation->pushViewController(controller("pushed"), false);
    tabs->tapTabAtIndex(0);
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(root->isAppeared());
}

} // namespace
