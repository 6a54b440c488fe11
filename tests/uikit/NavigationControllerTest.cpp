// Navigation stacks: the bar shows the top controller's item, items keep their order and place (fixed
// spaces included), children are laid out between the bar and the toolbar, the delegate hears will and
// did show (and a destroyed delegate is skipped), and a pushed controller that hides the bottom bar
// hides the enclosing tab bar while it is on top.

#include "ControllerFixture.h"

#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarController.h"
#include "uikit/Toolbar.h"
#include "uikit/View.h"

using kit_testing::ControllerFixture;
using ui::BarButtonItem;
using ui::Rect;

namespace {

// Adds two helpers to ControllerFixture for the tests below; the bottom-bar tests skip
// navigationWith because they put the navigation controller inside a tab bar controller, not
// straight into the window.
class NavigationControllerTest : public ControllerFixture {
protected:
    // Wraps root in a new navigation controller and shows it through showInWindow before
    // returning, so the test can read the bar, the stack and the frames at once.
    ns::Ref<ui::NavigationController> navigationWith(const ns::Ref<ui::ViewController>& root)
    {
        auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
        showInWindow(navigation);
        return navigation;
    }
    // A bare view 30 high at the origin, used as a custom bar item view or a title view. The test
    // leaves its position to the bar and reads the frame back after layout.
    static ns::Ref<ui::View> box(double width)
    {
        return ns::alloc<ui::View>()->initWithFrame(Rect(0, 0, width, 30));
    }
};

// Records each delegate callback as one string, "will" or "did" plus the controller's title, with
// " animated" added for animated transitions. A test can then compare the whole order of calls in
// one check, which is why the tests set titles on their controllers.
class ShowRecorder : public ns::Object, public ui::NavigationControllerDelegate {
public:
    std::vector<std::string> calls;
    void willShowViewController(const ns::Ref<ui::NavigationController>&, const ns::Ref<ui::ViewController>& controller, bool animated) override
    {
        calls.push_back("will " + controller->title() + (animated ? " animated" : ""));
    }
    void didShowViewController(const ns::Ref<ui::NavigationController>&, const ns::Ref<ui::ViewController>& controller, bool animated) override
    {
        calls.push_back("did " + controller->title() + (animated ? " animated" : ""));
    }
};

// Keeps every sender passed to tapped, in order, so a test sees both how many times an action
// fired and which object sent it.
class ItemTarget : public ns::Object {
public:
    std::vector<ns::Ref<ns::Object>> senders;
    void tapped(const ns::Ref<ns::Object>& sender) { senders.push_back(sender); }
};

TEST_F(NavigationControllerTest, BarShowsTheTopItemAfterPushAndPop)
{
    auto root = controller("root");
    root->setTitle("Root");
    auto detail = controller("detail");
    detail->setTitle("Detail");
    auto navigation = navigationWith(root);
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->topItem(), root->navigationItem());
    // With only the root on the stack there is nothing to go back to.
    EXPECT_EQ(bar->backItem(), nullptr);
    EXPECT_EQ(bar->topItem()->title, "Root");

    navigation->pushViewController(detail, false);
    EXPECT_EQ(bar->topItem(), detail->navigationItem());
    // After the push the root's item moves down to be the back item.
    EXPECT_EQ(bar->backItem(), root->navigationItem());
    EXPECT_EQ(navigation->visibleViewController(), detail);
    EXPECT_EQ(detail->navigationController(), navigation);
    EXPECT_EQ(detail->parentViewController(), navigation);

    // The pop returns the controller it took off, and that controller is detached from both the
    // controller tree and the view tree.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), detail);
    EXPECT_EQ(bar->items(), (std::vector<ns::Ref<ui::NavigationItem>> { root->navigationItem() }));
    EXPECT_EQ(detail->parentViewController(), nullptr);
    EXPECT_EQ(detail->view()->superview(), nullptr);
    EXPECT_EQ(root->view()->superview(), navigation->view());

    // Pushing a controller twice is refused, the stack unchanged.
    navigation->pushViewController(root, false);
    // Root is already on the stack, so this push is the refused duplicate and the count stays 1.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, LeftItemsWithANegativeFixedSpaceKeepTheirOrderAndPlace)
{
    auto root = controller("root");
    auto navigation = navigationWith(root);
    auto first = box(40);
    auto second = box(30);
    auto title = box(100);
    auto right = box(44);
    auto item = root->navigationItem();
    item->setLeftBarButtonItems({ BarButtonItem::fixedSpace(-10), ns::alloc<BarButtonItem>()->initWithCustomView(first),
        ns::alloc<BarButtonItem>()->initWithCustomView(second) });
    item->setRightBarButtonItems({ BarButtonItem::fixedSpace(-3), ns::alloc<BarButtonItem>()->initWithCustomView(right) });
    item->setTitleView(title);
    navigation->navigationBar()->layoutIfNeeded();

    ASSERT_EQ(item->leftBarButtonItems().size(), 3u);
    EXPECT_EQ(item->leftBarButtonItems()[1]->customView, first);
    EXPECT_EQ(item->leftBarButtonItem()->width, -10) << "the first left item is the space";
    auto bar = navigation->navigationBar();
    // The space pulls the first view towards the edge from the bar's margin, but no further than the edge:
    // the item stays whole on the bar, as on the phone. A smaller pull moves it by the space's width.
    EXPECT_EQ(first->frame(), Rect(0, 7, 40, 30));
    // The second view follows the first after the item spacing: 40 + 8 = 48.
    EXPECT_EQ(second->frame().minX(), first->frame().maxX() + ui::NavigationBar::kItemSpacing);
    // A pull of 3 is less than the margin, so it moves the right view by its full width: 320 - 5 +
    // 3 = 318.
    EXPECT_EQ(right->frame().maxX(), bar->bounds().width() - ui::NavigationBar::kEdgeMargin + 3);
    // A pull of 18 is more than the margin of 5, so the right view stops at the edge, maxX 320.
    item->setRightBarButtonItems({ BarButtonItem::fixedSpace(-18), ns::alloc<BarButtonItem>()->initWithCustomView(right) });
    bar->layoutIfNeeded();
    EXPECT_EQ(right->frame().maxX(), bar->bounds().width());
    // The 100-wide title, centred, spans 110 to 210. The left views end at 78 and the right view
    // starts at 276, so it is clear of both and stays in the middle.
    EXPECT_EQ(title->frame().midX(), bar->bounds().width() / 2);
    // Item views and the title view are all direct subviews of the bar.
    for (const auto& view : { first, second, right, title })
        EXPECT_EQ(view->superview(), bar);

    // Replacing the side takes the old views out of the bar.
    item->setLeftBarButtonItem(nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(right->superview(), bar);

    // A title view set while the item is shown takes the old one's place at once.
    auto newTitle = box(120);
    item->setTitleView(newTitle);
    EXPECT_EQ(title->superview(), nullptr);
    EXPECT_EQ(newTitle->superview(), bar);
    // The 120-wide title spans 100 to 220. Nothing is on the left and the right view starts at
    // 276, so it centres at 160.
    EXPECT_EQ(newTitle->frame().midX(), bar->bounds().width() / 2);
}

TEST_F(NavigationControllerTest, ChildViewsLieBetweenTheBarAndTheToolbar)
{
    auto root = controller("root");
    auto navigation = navigationWith(root);
    double height = navigation->view()->bounds().height();
    // The bar is 44 high, so the child starts at 44 and takes the rest of the height.
    EXPECT_EQ(root->view()->frame(), Rect(0, 44, 320, height - 44));

    navigation->setToolbarHidden(false, false);
    // The toolbar takes another 44 from the bottom, leaving height - 88 between the two bars.
    EXPECT_EQ(root->view()->frame(), Rect(0, 44, 320, height - 88));
    EXPECT_EQ(navigation->toolbar()->frame().maxY(), height);

    navigation->setNavigationBarHidden(true, false);
    // With the bar hidden the child starts at 0 but keeps stopping above the toolbar, which is
    // still shown.
    EXPECT_EQ(root->view()->frame(), Rect(0, 0, 320, height - 44));
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
}

TEST_F(NavigationControllerTest, DelegateHearsWillAndDidShowAndIsNotRetained)
{
    auto root = controller("root");
    root->setTitle("Root");
    auto next = controller("next");
    next->setTitle("Next");
    auto navigation = navigationWith(root);
    auto recorder = ns::alloc<ShowRecorder>();
    navigation->setDelegate(recorder);

    navigation->pushViewController(next, true);
    // Only "will" is heard at the push; "did" waits for the transition to end on the manual clock.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "will Next animated" }));
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "will Next animated", "did Next animated" }));

    navigation->popViewControllerAnimated(true);
    recorder.reset(); // gone before the pop's transition ends
    // Once the recorder is released the delegate reads nullptr, so the navigation controller did
    // not keep it alive.
    EXPECT_EQ(navigation->delegate(), nullptr);
    advance(ui::ViewController::kTransitionDuration);
    // The pop still completes with no delegate left to tell.
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationControllerTest, HidesBottomBarFromAPushedControllerThatAsksUntilItIsPopped)
{
    auto root = controller("root");
    auto player = controller("player");
    player->hidesBottomBarWhenPushed = true;
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
    auto tabs = ns::alloc<ui::TabBarController>();
    tabs->init();
    tabs->setViewControllers({ navigation, controller("other") });
    showInWindow(tabs);
    double height = tabs->view()->bounds().height();
    // The tab bar takes kTabBarHeight from the bottom of the navigation view.
    EXPECT_EQ(navigation->view()->frame().height(), height - ui::TabBarController::kTabBarHeight);

    navigation->pushViewController(player, false);
    // The pushed player asks to hide the bottom bar, so the tab bar goes and the navigation view
    // grows to the full height.
    EXPECT_TRUE(tabs->isBottomBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisibleOnScreen());
    EXPECT_EQ(navigation->view()->frame().height(), height);

    // A screen pushed over it fills the room the hidden bar leaves too.
    auto deeper = controller("deeper");
    navigation->pushViewController(deeper, false);
    EXPECT_TRUE(tabs->isBottomBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisibleOnScreen());
    EXPECT_EQ(navigation->view()->frame().height(), height);
    EXPECT_EQ(deeper->view()->frame().maxY(), height);

    // Popping to the root removes both the player and the screen above it, so the tab bar returns
    // and the navigation view shrinks again.
    navigation->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->isBottomBarHidden());
    EXPECT_TRUE(tabs->tabBar()->isVisibleOnScreen());
    EXPECT_EQ(navigation->view()->frame().height(), height - ui::TabBarController::kTabBarHeight);
}

TEST_F(NavigationControllerTest, ARootThatHidesTheBottomBarHidesItOnlyWhileOnTop)
{
    auto root = controller("root");
    root->hidesBottomBarWhenPushed = true;
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(root);
    auto tabs = ns::alloc<ui::TabBarController>();
    tabs->init();
    tabs->setViewControllers({ navigation, controller("other") });
    showInWindow(tabs);
    // A root that asks to hide the bottom bar hides it as soon as it is shown.
    EXPECT_TRUE(tabs->isBottomBarHidden());

    navigation->pushViewController(controller("pushed"), false);
    EXPECT_FALSE(tabs->isBottomBarHidden()) << "the root was never pushed";
    navigation->popViewControllerAnimated(false);
    // Back on top after the pop, the root hides the bar again.
    EXPECT_TRUE(tabs->isBottomBarHidden());
}

TEST_F(NavigationControllerTest, BarItemTapSendsTheItemToALiveTargetOnly)
{
    auto target = ns::alloc<ItemTarget>();
    // The action binds the target to its member function; tap() sends the item itself as the
    // sender.
    auto item = ns::alloc<BarButtonItem>()->initWithTitle("Edit", ui::BarButtonItemStyle::Bordered, ui::Action(target, &ItemTarget::tapped));
    item->tap();
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], item);

    // A disabled item ignores the tap, so the sender count stays at one.
    item->enabled = false;
    item->tap();
    EXPECT_EQ(target->senders.size(), 1u) << "a disabled item takes no tap";

    item->enabled = true;
    target.reset();
    item->tap(); // the target has ended: nothing is called
}

TEST_F(NavigationControllerTest, TapOnAnItemWithACustomButtonReachesTheButtonsTarget)
{
    auto buttonTarget = ns::alloc<ItemTarget>();
    auto itemTarget = ns::alloc<ItemTarget>();
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(Rect(0, 0, 44, 30));
    // The button's target listens for TouchUpInside. Tapping the item fires that event on the
    // button, with the button as the sender, and the item's own action is not sent.
    button->addTarget(ui::Action(buttonTarget, &ItemTarget::tapped), ui::ControlEvent::TouchUpInside);
    auto item = ns::alloc<BarButtonItem>()->initWithCustomView(button);
    item->action = ui::Action(itemTarget, &ItemTarget::tapped);
    item->tap();
    ASSERT_EQ(buttonTarget->senders.size(), 1u);
    EXPECT_EQ(buttonTarget->senders[0], button);
    EXPECT_TRUE(itemTarget->senders.empty()) << "the control takes the tap itself";
}

TEST_F(NavigationControllerTest, FlipPushIsRecorded)
{
    auto root = controller("root");
    auto back = controller("back");
    auto navigation = navigationWith(root);
    navigation->pushViewControllerWithTransition(back, ui::ViewAnimationTransition::FlipFromRight);
    // The flip is remembered as the last push transition, and after one transition duration the
    // pushed controller has appeared.
    EXPECT_EQ(navigation->lastPushTransition(), ui::ViewAnimationTransition::FlipFromRight);
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_TRUE(back->isAppeared());
    navigation->pushViewController(controller("plain"), false);
    // A plain push resets the recorded transition to None.
    EXPECT_EQ(navigation->lastPushTransition(), ui::ViewAnimationTransition::None);
}

} // namespace
