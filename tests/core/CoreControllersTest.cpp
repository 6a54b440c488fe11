// The core controller family, the load-more footer and the event view.

#include "support/MainLoopFixture.h"

#include "core/CoreNavigationController.h"
#include "core/CoreRootViewController.h"
#include "core/CoreView.h"
#include "core/IMPAction.h"
#include "core/LoadMoreView_iphone.h"
#include "foundation/Class.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/NavigationBar.h"
#include "uikit/ScrollView.h"

#include <gtest/gtest.h>

namespace {

// CountingChild logs each forwarded viewWillAppear and rotation message in arrival order, so a
// test can count how often a parent passed each one on. It logs nothing for disappearance.
class CountingChild : public ui::ViewController {
public:
    std::vector<std::string> heard;
    void viewWillAppear(bool) override { heard.push_back("willAppear"); }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation) override { heard.push_back("didRotate"); }
};

// RecordingRoot replaces the two navigation-item hooks of CoreRootViewController with loggers, so
// a test can see when viewWillAppear and viewWillDisappear call them.
class RecordingRoot : public CoreRootViewController {
public:
    std::vector<std::string> heard;
    void loadNavigationItem() override { heard.push_back("load"); }
    void unloadNavigationItem() override { heard.push_back("unload"); }
};

class CoreControllersTest : public testing_support::MainLoopFixture {
};

// A duplicate add is kept as a second entry. Forwarding therefore reaches the child once per
// entry, and one remove takes out only one entry.
TEST_F(CoreControllersTest, ChildrenHearEveryForwardedMessageOncePerAdding)
{
    auto parent = ns::alloc<CoreViewController>()->initWithFrame(ui::Rect(0, 0, 320, 480));
    auto child = ns::alloc<CountingChild>();
    parent->addChildViewController(child);
    // The second add of the same child is not collapsed. The child array now holds it twice, so
    // each later message reaches it twice.
    parent->addChildViewController(child);
    parent->viewWillAppear(false);
    parent->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(child->heard, (std::vector<std::string> { "willAppear", "willAppear", "didRotate", "didRotate" }));
    // Removing once leaves the duplicate in place, so the array shrinks from 2 entries to 1.
    parent->removeChildViewController(child);
    EXPECT_EQ(parent->childControllerArray().size(), 1u);
    EXPECT_EQ(parent->view()->frame(), ui::Rect(0, 0, 320, 480));
}

// The root's load and unload hooks fire on appear and disappear, and the base forwarding to
// children still happens around them.
TEST_F(CoreControllersTest, TheRootHooksRunBeforeTheBaseBehaviour)
{
    auto root = ns::alloc<RecordingRoot>();
    root->initWithFrame(ui::Rect(0, 0, 320, 480));
    auto child = ns::alloc<CountingChild>();
    root->addChildViewController(child);
    root->viewWillAppear(false);
    root->viewWillDisappear(false);
    // Each hook fires exactly once: load on appear, unload on disappear.
    EXPECT_EQ(root->heard, (std::vector<std::string> { "load", "unload" }));
    // CountingChild ignores disappearance, so its single entry shows that the root's override
    // still let the base forwarding reach the child on appear.
    EXPECT_EQ(child->heard, std::vector<std::string> { "willAppear" });
}

// Names are looked up in the class registry, and only classes from the CoreRootViewController
// family are built. Other names, registered or not, produce nothing.
TEST_F(CoreControllersTest, ScreensAreMadeByNameOnlyFromTheRootFamily)
{
    ns::Class::of<RecordingRoot>().registerName("RecordingRoot");
    ns::Class::of<ui::ViewController>().registerName("PlainViewController");

    // Building by name makes a RecordingRoot the top controller. It also hides the bar and sets
    // the black translucent style.
    auto navigation = ns::alloc<CoreNavigationController>()->initWithRootViewControllerByName("RecordingRoot", ui::Rect(0, 0, 320, 480));
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<RecordingRoot>(navigation->topViewController()));
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->navigationBar()->barStyle, ui::BarStyle::BlackTranslucent);

    // A plain ViewController name and an unknown name both push nothing, so the stack stays at its
    // single root.
    navigation->navigationToControllerByName("PlainViewController", ui::Rect());
    navigation->navigationToControllerByName("NoSuchClass", ui::Rect());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // A registered root-family name is pushed, and the stack grows to 2.
    navigation->navigationToControllerByName("RecordingRoot", ui::Rect());
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Building by name answers null both for a non-root class and for an unregistered name.
    EXPECT_FALSE(ns::alloc<CoreNavigationController>()->initWithRootViewControllerByName("PlainViewController", ui::Rect()));
    EXPECT_FALSE(ns::alloc<CoreNavigationController>()->initWithRootViewControllerByName("NoSuchClass", ui::Rect()));
}

// popDataPackage answers the stored package without clearing it. Only another push replaces it.
TEST_F(CoreControllersTest, TheDataPackageStaysUntilReplaced)
{
    auto navigation = ns::alloc<CoreNavigationController>();
    ns::Value package;
    package.set("page", 3);
    navigation->pushDataPackage(package);
    EXPECT_EQ(navigation->popDataPackage(), package);
    EXPECT_EQ(navigation->popDataPackage(), package);
}

class LoadListener : public ns::Object, public LoadMoreDelegate {
public:
    int loads = 0;
    void shouldBeginLoad() override { ++loads; }
};

// The scroll view is 400 tall over 1000 of content, so the furthest resting offset is 600. The
// footer sits just below the content, at y 1000 and 60 tall.
class LoadMoreTest : public CoreControllersTest {
protected:
    LoadMoreTest()
    {
        m_scroll->initWithFrame(ui::Rect(0, 0, 320, 400));
        m_scroll->setContentSize({ 320, 1000 });
        m_footer->initWithFrame(ui::Rect(0, 1000, 320, 60));
        m_footer->setDelegate(m_listener);
        m_scroll->addSubview(m_footer);
    }
    // Sets the offset without animation, then hands the footer the did-scroll update that a scroll
    // view delegate would forward.
    void scrollTo(double y)
    {
        m_scroll->setContentOffset({ 0, y }, false);
        m_footer->UpdateScrollViewDidScroll(m_scroll);
    }

    ns::Ref<ui::ScrollView> m_scroll = ns::alloc<ui::ScrollView>();
    ns::Ref<LoadMoreView_iphone> m_footer = ns::alloc<LoadMoreView_iphone>();
    ns::Ref<LoadListener> m_listener = ns::alloc<LoadListener>();
};

// With these sizes the arming boundary is 650 (1000 content - 400 visible + loadLength 50). Only
// offsets strictly beyond it switch the footer to kReady.
TEST_F(LoadMoreTest, ArmsPastTheLoadLengthLoadsOnReleaseAndResets)
{
    EXPECT_EQ(m_footer->loadLength, 50);
    // Releasing while kNormal starts nothing.
    m_footer->UpdateScrollViewDidEndDragging(m_scroll);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kNormal);
    scrollTo(650);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kNormal);
    scrollTo(651);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kReady);
    EXPECT_EQ(m_footer->lblShowMore->text(), "松开加载");
    // Scrolling back does not disarm the footer. kReady holds until the next release.
    scrollTo(0);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kReady);

    // Releasing while kReady moves to kLoading and calls the delegate once. It also sets the
    // bottom inset to the footer's 60 height and shows the loading text.
    m_footer->UpdateScrollViewDidEndDragging(m_scroll);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kLoading);
    EXPECT_EQ(m_listener->loads, 1);
    EXPECT_EQ(m_scroll->contentInset().bottom, 60);
    EXPECT_EQ(m_footer->lblShowMore->text(), "加载中...");
    // While kLoading, scrolling changes nothing.
    scrollTo(700);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kLoading);

    // A data-source reload returns the footer to kNormal. It restores the first text, zeroes the
    // inset and resets the arrow's transform.
    m_footer->UpdateScrollViewDataSourceReload(m_scroll);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kNormal);
    EXPECT_EQ(m_footer->lblShowMore->text(), "显示更多");
    EXPECT_EQ(m_scroll->contentInset(), ui::EdgeInsets {});
    EXPECT_TRUE(m_footer->arrowImage->transform.isIdentity());
}

// The end of loading is final. The footer leaves its superview, and later scrolls and releases
// neither change the state nor call the delegate.
TEST_F(LoadMoreTest, TheEndRemovesTheFooterForGood)
{
    m_footer->UpdateScrollViewDidEndLoad(m_scroll);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kEnded);
    EXPECT_FALSE(m_footer->superview());
    scrollTo(900);
    m_footer->UpdateScrollViewDidEndDragging(m_scroll);
    EXPECT_EQ(m_footer->state, LoadMoreViewBase::kEnded);
    EXPECT_EQ(m_listener->loads, 0);
}

class EventTarget : public ns::Object {
public:
    int events = 0;
    void onEvent(const ns::Ref<ns::Object>&, const ns::Ref<ns::Object>&) { ++events; }
};

// doSomething fires the top view's own action and the action of each CoreView directly under it. A
// CoreView nested inside a plain View is not reached, so 2 events arrive.
TEST_F(CoreControllersTest, AnEventWalksOnlyDirectCoreViewSubviews)
{
    auto target = ns::alloc<EventTarget>();
    // Each CoreView gets its own IMPAction, all bound to the same counting target.
    auto action = [&] { return ns::alloc<IMPAction>()->initTarget(target, &EventTarget::onEvent); };
    auto top = ns::alloc<CoreView>();
    top->someThingAction = action();
    auto direct = ns::alloc<CoreView>();
    direct->someThingAction = action();
    auto plain = ns::alloc<ui::View>();
    auto hidden = ns::alloc<CoreView>();
    hidden->someThingAction = action();
    top->addSubview(direct);
    top->addSubview(plain);
    plain->addSubview(hidden);

    top->doSomething(nullptr);
    EXPECT_EQ(target->events, 2);
}

} // namespace
