/*
 * Keeps a list of child controllers, one of them selected, and shows the selected one's view above
 * a bar that tabBar() builds on first use. A selection change can come from setViewControllers,
 * from setSelectedIndex or from a bar tap that BarObserver routes to tapTabAtIndex. Each path
 * records the new index and then calls showSelected with the controller shown before, which swaps
 * the child views and forwards appearance calls. layoutSelectedViewController sets the bar and
 * content frames from whether the selected navigation stack hides the bar. The controller's own
 * appearance callbacks go on to the selected child only.
 */
#include "uikit/TabBarController.h"

#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarItem.h"
#include "uikit/View.h"

#include <algorithm>

namespace ui {

// Turns taps on the controller's own bar into tab selections.
class TabBarController::BarObserver : public TabBarDelegate {
public:
    explicit BarObserver(const ns::Ref<TabBarController>& owner)
        : m_owner(owner)
    {
    }
    void didSelectItem(const ns::Ref<TabBar>&, const ns::Ref<TabBarItem>& item) override
    {
        // The owner is held weakly because the owner keeps this observer in m_barObserver; a
        // strong reference both ways would keep both alive.
        auto owner = m_owner.lock();
        if (!owner)
            return;
        const auto& controllers = owner->viewControllers();
        // Tabs are matched by item reference, so the first controller whose tabBarItem is the
        // tapped item wins, and an item that no controller owns is ignored.
        for (std::size_t i = 0; i < controllers.size(); ++i)
            if (controllers[i]->tabBarItem() == item) {
                owner->tapTabAtIndex(i);
                return;
            }
    }

private:
    ns::Weak<TabBarController> m_owner;
};

void TabBarController::setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool)
{
    // Captured before the list changes, so that showSelected can tell whether the shown controller
    // changed and send it disappearance calls.
    auto outgoing = selectedViewController();
    // Only controllers dropped from the new list and still parented here are detached; controllers
    // that stay keep their parent.
    for (const auto& old : m_controllers)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end() && old->parentViewController().get() == this)
            old->removeFromParentViewController();
    m_controllers = std::move(controllers);
    std::vector<ns::Ref<TabBarItem>> items;
    for (const auto& controller : m_controllers) {
        addChildViewController(controller);
        items.push_back(controller->tabBarItem());
    }
    tabBar()->setItems(std::move(items));
    // The selection follows the previously selected controller to its new position: old [A, B, C]
    // with B selected and new [B, D] gives index 0. A dropped selection falls back to the first
    // tab, and an empty list gives SIZE_MAX.
    auto kept = std::find(m_controllers.begin(), m_controllers.end(), outgoing);
    if (m_controllers.empty())
        m_selectedIndex = SIZE_MAX;
    else if (kept != m_controllers.end())
        m_selectedIndex = std::size_t(kept - m_controllers.begin());
    else
        m_selectedIndex = 0;
    showSelected(outgoing);
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    // An index out of range or already selected does nothing, so reselecting never resends
    // appearance messages.
    if (index >= m_controllers.size() || index == m_selectedIndex)
        return;
    auto outgoing = selectedViewController();
    m_selectedIndex = index;
    showSelected(outgoing);
}

ns::Ref<ViewController> TabBarController::selectedViewController() const
{
    // SIZE_MAX, or any index past the end, gives null.
    return m_selectedIndex < m_controllers.size() ? m_controllers[m_selectedIndex] : nullptr;
}

void TabBarController::setSelectedViewController(const ns::Ref<ViewController>& controller)
{
    auto found = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (found != m_controllers.end())
        setSelectedIndex(std::size_t(found - m_controllers.begin()));
}

ns::Ref<ViewController> TabBarController::visibleViewController()
{
    // A presented controller covers the tabs, so it is asked first. With nothing presented and
    // nothing selected, the tab controller itself is what shows.
    if (auto presented = presentedViewController())
        return presented->visibleViewController();
    if (auto selected = selectedViewController())
        return selected->visibleViewController();
    return self<ViewController>();
}

bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    if (auto selected = selectedViewController())
        return selected->shouldAutorotateToInterfaceOrientation(orientation);
    return true;
}

ns::Ref<TabBar> TabBarController::tabBar()
{
    // The bar is built once along the bottom of the application frame: a 480-high frame puts the
    // 49-high bar at y 431.
    if (!m_tabBar) {
        Rect screen = Screen::mainScreen().applicationFrame();
        m_tabBar = std::static_pointer_cast<TabBar>(
            ns::alloc<TabBar>()->initWithFrame(Rect(0, screen.height() - kTabBarHeight, screen.width(), kTabBarHeight)));
        m_tabBar->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin;
        // The observer is kept in m_barObserver so it lives as long as this controller.
        m_barObserver = std::make_shared<BarObserver>(self<TabBarController>());
        m_tabBar->setDelegate(m_barObserver);
    }
    return m_tabBar;
}

void TabBarController::tapTabAtIndex(std::size_t index)
{
    if (index >= m_controllers.size())
        return;
    auto controller = m_controllers[index];
    auto me = self<TabBarController>();
    // A delegate that refuses leaves the selection unchanged and gets no didSelect call.
    if (auto observer = delegate(); observer && !observer->shouldSelectViewController(me, controller)) {
        // The bar may have moved its selection already: put it back.
        if (auto selected = selectedViewController())
            tabBar()->setSelectedItem(selected->tabBarItem());
        return;
    }
    // Tapping the selected tab selects nothing new; a navigation stack there pops to its root.
    // didSelect is sent in both branches.
    if (index == m_selectedIndex) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
            navigation->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (auto observer = delegate())
        observer->didSelectViewController(me, controller);
}

void TabBarController::loadView()
{
    auto view = ns::alloc<View>()->initWithFrame(Screen::mainScreen().applicationFrame());
    view->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    setView(view);
    view->addSubview(tabBar());
    // The content view goes below the bar so that the bar stays drawn on top; layout then sets
    // both frames.
    if (auto selected = selectedViewController())
        view->insertSubviewBelowSubview(selected->view(), tabBar());
    layoutSelectedViewController();
}

void TabBarController::layoutSelectedViewController()
{
    auto selected = selectedViewController();
    // Reset on each call so the flag reflects only the current selection; a child that is not a
    // navigation controller always leaves the bar showing.
    m_bottomBarHidden = false;
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(selected)) {
        // A controller that hides the bar keeps it hidden for everything pushed over it, until it is popped;
        // the root asks it only while it is on top.
        const auto& stack = navigation->viewControllers();
        // For a stack of root (hides) and A, i = 0 gives false because the size is 2, and i = 1
        // gives A's flag. A stack holding only root (hides) gives true.
        for (std::size_t i = 0; i < stack.size() && !m_bottomBarHidden; ++i)
            m_bottomBarHidden = stack[i]->hidesBottomBarWhenPushed && (i > 0 || stack.size() == 1);
    }
    // The flag is kept current even before the view loads, so isBottomBarHidden answers early;
    // frames wait for the view.
    if (!isViewLoaded())
        return;
    Rect area = view()->bounds();
    // Off the bottom edge while hidden for the top controller, so that an owner's own hiding stays as set.
    double barY = m_bottomBarHidden ? area.height() : area.height() - kTabBarHeight;
    tabBar()->setFrame(Rect(0, barY, area.width(), kTabBarHeight));
    if (selected) {
        auto content = selected->view();
        // With 320x460 bounds and the bar shown, the content is 320x411 and the bar sits at y 411.
        // With the bar hidden, the content is 320x460 and the bar sits at y 460.
        content->setFrame(Rect(0, 0, area.width(), m_bottomBarHidden ? area.height() : area.height() - kTabBarHeight));
        content->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    }
}

void TabBarController::showSelected(const ns::Ref<ViewController>& outgoing)
{
    auto incoming = selectedViewController();
    // The bar's highlight is set even when the controller is unchanged, because setViewControllers
    // has just rebuilt the bar's items.
    if (incoming)
        tabBar()->setSelectedItem(incoming->tabBarItem());
    if (incoming == outgoing)
        return;
    // Appearance messages go out only when this controller is shown or appearing; otherwise the
    // views are swapped without them.
    bool shown = isShownOrAppearing();
    if (incoming)
        incoming->view(); // loaded before anything is told
    if (shown)
        beginChildSwap(outgoing, incoming, false);
    if (isViewLoaded()) {
        removeChildView(outgoing);
        if (incoming)
            view()->insertSubviewBelowSubview(incoming->view(), tabBar());
        layoutSelectedViewController();
    }
    if (shown)
        endChildSwap(outgoing, incoming);
}

void TabBarController::viewWillAppear(bool animated)
{
    // Each appearance callback is forwarded to the selected child only; unselected children get
    // none.
    if (auto selected = selectedViewController())
        selected->beginAppearanceTransition(true, animated);
}

void TabBarController::viewDidAppear(bool)
{
    if (auto selected = selectedViewController())
        selected->endAppearanceTransition();
}

void TabBarController::viewWillDisappear(bool animated)
{
    if (auto selected = selectedViewController())
        selected->beginAppearanceTransition(false, animated);
}

void TabBarController::viewDidDisappear(bool)
{
    if (auto selected = selectedViewController())
        selected->endAppearanceTransition();
}

} // namespace ui
