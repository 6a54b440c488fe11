// The controller life cycle: a view loaded once per load, appearance messages exactly once per entering
// or leaving the shown window (root, navigation stack, tab switch, modal presentation), memory warnings
// that release only views off screen, and presentation completions through the main loop.

#include "ControllerFixture.h"

#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "uikit/View.h"

using kit_testing::appearanceAlternates;
using kit_testing::ControllerFixture;
using kit_testing::Journal;

namespace {

// Adds nothing to ControllerFixture; the window, controller(), takeJournal(), advance(),
// showInWindow() and spinUntil() used below all come through it, so each test starts from the same
// window, journal and clock.
class ControllerLifecycleTest : public ControllerFixture { };

TEST_F(ControllerLifecycleTest, RootAppearsOnlyOnceTheWindowIsShownAndLoadsItsViewOnce)
{
    auto root = controller("root");
    window->setRootViewController(root);
    // A root set before the window is shown loads its view at once but gets no appearance message;
    // takeJournal hands back and empties the journal, so each later check sees only what happened
    // since the one before.
    EXPECT_EQ(takeJournal(), (Journal { "root load" })) << "a window not yet shown sends no appearance";
    // The second call, on a window that is already key and visible, must add nothing to the
    // journal.
    window->makeKeyAndVisible();
    window->makeKeyAndVisible();
    EXPECT_EQ(takeJournal(), (Journal { "root willAppear", "root didAppear" }));
    EXPECT_TRUE(window->isKeyWindow());
    // Below the status bar, as on the phone.
    EXPECT_EQ(root->view()->frame(), ui::Rect(0, 20, 320, 460));

    // Replacing the root of a shown window: the new view loads first, both controllers get their
    // will-messages before either gets a did-message, and the old view is taken out of the window.
    auto other = controller("other");
    window->setRootViewController(other);
    EXPECT_EQ(takeJournal(), (Journal { "other load", "root willDisappear", "other willAppear", "root didDisappear", "other didAppear" }));
    EXPECT_EQ(root->view()->superview(), nullptr);
}

TEST_F(ControllerLifecycleTest, NavigationSendsAppearanceToWhatComesAndGoes)
{
    auto a = controller("a");
    auto b = controller("b");
    auto c = controller("c");
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(a);
    // Once shown, only a, the only controller on the stack, loads and appears.
    showInWindow(navigation);
    EXPECT_EQ(takeJournal(), (Journal { "a load", "a willAppear", "a didAppear" }));

    // A push without animation delivers all four appearance messages before it returns: the
    // outgoing will before the incoming will, and both wills before either did.
    navigation->pushViewController(b, false);
    EXPECT_EQ(takeJournal(), (Journal { "b load", "a willDisappear", "b willAppear", "a didDisappear", "b didAppear" }));

    // Animated: the will-messages now, the did-messages once the transition's time has passed.
    navigation->pushViewController(c, true);
    EXPECT_EQ(takeJournal(), (Journal { "c load", "b willDisappear", "c willAppear" }));
    // Advancing the manual clock by exactly kTransitionDuration is enough to deliver the held-back
    // did-messages.
    advance(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(takeJournal(), (Journal { "b didDisappear", "c didAppear" }));

    // Popping to the root returns the removed controllers bottom first, b then c.
    auto popped = navigation->popToRootViewControllerAnimated(false);
    EXPECT_EQ(popped, (std::vector<ns::Ref<ui::ViewController>> { b, c }));
    EXPECT_EQ(takeJournal(), (Journal { "c willDisappear", "a willAppear", "c didDisappear", "a didAppear" }))
        << "b was under c and never showed, so it hears nothing";
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr) << "the root is never popped";
}

TEST_F(ControllerLifecycleTest, AppearanceNeverDoublesAcrossPushPopTabsAndPresentation)
{
    auto first = controller("first");
    auto second = controller("second");
    auto pushed = controller("pushed");
    auto modal = controller("modal");
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(first);
    auto tabs = ns::alloc<ui::TabBarController>();
    tabs->init();
    tabs->setViewControllers({ navigation, second });
    showInWindow(tabs);

    // Each step below starts while the one before may still be in progress, which is where a
    // controller could be sent a second willAppear or didAppear; the checks read only the whole
    // journal and the final states.
    navigation->pushViewController(pushed, true);
    navigation->popViewControllerAnimated(true); // finishes the push's transition first
    // pushed was popped by the line before, so here it goes back on the stack, this time without
    // animation.
    navigation->pushViewController(pushed, false);
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    pushed->presentViewController(modal, true);
    // Reselecting the tab that is already selected while the animated presentation is still
    // pending is one more chance to double a message.
    tabs->setSelectedIndex(0);
    advance(ui::ViewController::kTransitionDuration);
    modal->dismissViewControllerAnimated(false);
    navigation->popViewControllerAnimated(false);
    // One more second on the clock lets any did-message still held back arrive before the journal
    // is read.
    advance(1);

    // At the end only first, the navigation root, is on screen: modal was dismissed, pushed
    // popped, and second's tab is not selected.
    Journal all = takeJournal();
    EXPECT_TRUE(appearanceAlternates(all));
    EXPECT_TRUE(first->isAppeared());
    EXPECT_FALSE(pushed->isAppeared());
    EXPECT_FALSE(modal->isAppeared());
    EXPECT_FALSE(second->isAppeared());
    EXPECT_EQ(std::count(all.begin(), all.end(), "modal didAppear"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "modal didDisappear"), 1);
}

TEST_F(ControllerLifecycleTest, PresentationCoversTheFrontScreenAndCompletesThroughTheLoop)
{
    auto root = controller("root");
    auto modal = controller("modal");
    showInWindow(root);
    // Discards root's load and appearance so the next check starts at the presentation.
    takeJournal();

    bool presented = false;
    // The completion only sets a flag; the presentation itself, all five messages included, has
    // happened by the time the call returns.
    root->presentViewController(modal, false, [&] { presented = true; });
    EXPECT_FALSE(presented) << "the completion comes through the main loop";
    EXPECT_EQ(takeJournal(), (Journal { "modal load", "root willDisappear", "modal willAppear", "root didDisappear", "modal didAppear" }));
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    // Asked from the presenter or from the window, the visible and front controller is the
    // presented one, whose view sits directly in the window at the application frame.
    EXPECT_EQ(root->visibleViewController(), modal);
    EXPECT_EQ(window->frontViewController(), modal);
    EXPECT_EQ(modal->view()->superview(), window);
    EXPECT_EQ(modal->view()->frame(), ui::Rect(0, 20, 320, 460));
    // spinUntil runs the main loop until the completion has set presented.
    spinUntil([&] { return presented; }, "the presentation's completion");

    // A second presentation from the same presenter is refused.
    auto another = controller("another");
    root->presentViewController(another, false);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(another->presentingViewController(), nullptr);
    // Clears the journal so the dismissal's messages are checked on their own.
    takeJournal();

    // The presented screen may ask to be dismissed itself; animated, the did-messages and the
    // completion wait for the transition's time.
    bool dismissed = false;
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_EQ(takeJournal(), (Journal { "modal willDisappear", "root willAppear" }));
    // The presenter's link and the modal's view are gone at once, before the transition's time has
    // passed.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    advance(ui::ViewController::kTransitionDuration);
    // Only after the clock has moved by the transition's time has the completion run.
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(takeJournal(), (Journal { "modal didDisappear", "root didAppear" }));
}

TEST_F(ControllerLifecycleTest, MemoryWarningReleasesOnlyViewsOffScreen)
{
    auto bottom = controller("bottom");
    auto top = controller("top");
    auto idle = controller("idle"); // loaded, never shown
    // Calling view() loads idle's view although idle is in no window, so the warning has an
    // off-screen view to release.
    idle->view();
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(bottom);
    showInWindow(navigation);
    navigation->pushViewController(top, false);
    takeJournal();

    // bottom is under top in the stack and idle is in no window, so both lose their views; top is
    // on screen and keeps its own.
    ui::Application::sharedApplication().receiveMemoryWarning();
    EXPECT_FALSE(bottom->isViewLoaded());
    EXPECT_FALSE(idle->isViewLoaded());
    EXPECT_TRUE(top->isViewLoaded());
    Journal afterWarning = takeJournal();
    // The two unloads may come in either order, so the journal is sorted before it is compared.
    std::sort(afterWarning.begin(), afterWarning.end());
    EXPECT_EQ(afterWarning, (Journal { "bottom unload", "idle unload" }));

    // Coming back loads the view again, once.
    navigation->popViewControllerAnimated(false);
    // The controller whose view was released loads it again before any of its appearance messages.
    EXPECT_EQ(takeJournal(), (Journal { "bottom load", "top willDisappear", "bottom willAppear", "top didDisappear", "bottom didAppear" }));
    // The reloaded view is given its frame again: its top edge sits at 44 in its superview's
    // coordinates.
    EXPECT_EQ(bottom->view()->frame().minY(), 44);

    // Now bottom is on screen and keeps its view, while top, popped, is in no window and loses its
    // view.
    ui::Application::sharedApplication().receiveMemoryWarning();
    EXPECT_TRUE(bottom->isViewLoaded());
    EXPECT_FALSE(top->isViewLoaded()) << "the popped controller is off screen now";
}

TEST_F(ControllerLifecycleTest, PendingTransitionIsFinishedBeforeTheNextOne)
{
    auto a = controller("a");
    auto b = controller("b");
    auto c = controller("c");
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(a);
    showInWindow(navigation);
    // The second animated push starts while the first is still pending, so b's did-messages must
    // be delivered and then b must leave, each exactly once.
    navigation->pushViewController(b, true);
    navigation->pushViewController(c, true);
    // One transition's time is enough to finish, which shows the first transition was completed
    // when the second push began.
    advance(ui::ViewController::kTransitionDuration);
    Journal all = takeJournal();
    EXPECT_TRUE(appearanceAlternates(all));
    EXPECT_EQ(std::count(all.begin(), all.end(), "b didAppear"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "b didDisappear"), 1);
    EXPECT_TRUE(c->isAppeared());
}

} // namespace

namespace {

TEST_F(ControllerLifecycleTest, PushWhileTheStackIsStillAppearingKeepsTheOrder)
{
    auto a = controller("a");
    auto b = controller("b");
    auto modal = controller("modal");
    auto navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(a);
    showInWindow(navigation);
    // Presented without animation, modal covers the stack at once.
    a->presentViewController(modal, false);
    // The stack is on its way back in when b is pushed.
    modal->dismissViewControllerAnimated(true);
    // b is pushed while a's appearance from the animated dismissal is still pending; a must end up
    // not appeared and b appeared, with no message out of order.
    navigation->pushViewController(b, false);
    advance(ui::ViewController::kTransitionDuration);

    Journal all = takeJournal();
    EXPECT_TRUE(appearanceAlternates(all));
    EXPECT_TRUE(b->isAppeared());
    EXPECT_FALSE(a->isAppeared());
    // The navigation controller itself counts as appeared while its top child is.
    EXPECT_TRUE(navigation->isAppeared());
}

} // namespace

namespace {

// The screens stand below the 20-point status bar, as on the phone: the root's view and a presented view take
// the application frame; hiding the status bar gives them the whole window, showing it takes the strip back;
// a controller that wants a full-screen layout always has the whole window.
TEST_F(ControllerLifecycleTest, ScreensStandBelowTheStatusBarUnlessItHidesOrTheyWantTheFullScreen)
{
    auto root = controller("root");
    showInWindow(root);
    // The 480-point window less the 20-point status bar leaves 460 points, starting at y 20.
    EXPECT_EQ(ui::Screen::mainScreen().applicationFrame(), ui::Rect(0, 20, 320, 460));
    EXPECT_EQ(root->view()->frame(), ui::Screen::mainScreen().applicationFrame());
    // A finger on the status bar reaches nothing of the screen.
    EXPECT_EQ(window->hitTest({ 160, 10 }), window);
    EXPECT_EQ(window->hitTest({ 160, 30 }), root->view());

    auto modal = controller("modal");
    auto full = controller("full");
    full->wantsFullScreenLayout = true;
    root->presentViewController(modal, false);
    // The chain root, modal, full gives two presented views to check, one that respects the status
    // bar and one that asks for the whole window.
    modal->presentViewController(full, false);
    EXPECT_EQ(modal->view()->frame(), ui::Rect(0, 20, 320, 460));
    EXPECT_EQ(full->view()->frame(), window->bounds());

    auto& application = ui::Application::sharedApplication();
    // Hiding the status bar reframes views already on screen at once: root and modal grow to the
    // window's bounds.
    application.setStatusBarHidden(true, ui::StatusBarAnimation::None);
    EXPECT_EQ(ui::Screen::mainScreen().applicationFrame(), ui::Rect(0, 0, 320, 480));
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(modal->view()->frame(), window->bounds());
    // Even with the Fade animation the frames are back below the strip before the clock moves, and
    // full's whole-window frame never changes.
    application.setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    EXPECT_EQ(root->view()->frame(), ui::Rect(0, 20, 320, 460));
    EXPECT_EQ(modal->view()->frame(), ui::Rect(0, 20, 320, 460));
    EXPECT_EQ(full->view()->frame(), window->bounds());
}

} // namespace
