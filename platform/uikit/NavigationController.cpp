/*
 * Keeps an ordered stack of child controllers whose last entry is shown below a navigation bar and
 * above a toolbar, both built on first use. Every stack change (set, push, pop, pop-to) first
 * updates m_stack and the child links, then goes through show. show refreshes the bar's items,
 * swaps the child views, sends the appearance messages and tells the delegate before and after the
 * transition. layoutChildView sizes the top view from the two hidden flags, so changing either
 * flag lays the top view out again. This controller's own appearance callbacks are forwarded to
 * the top controller.
 */
#include "uikit/NavigationController.h"

#include "uikit/NavigationBar.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "uikit/Toolbar.h"
#include "uikit/View.h"

#include "foundation/Log.h"

#include <algorithm>

namespace ui {

ns::Ref<NavigationController> NavigationController::initWithRootViewController(const ns::Ref<ViewController>& root)
{
    if (!init())
        return nullptr;
    if (root)
        setViewControllers({ root }, false);
    return self<NavigationController>();
}

void NavigationController::setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool animated)
{
    // Taken before the stack is cleared so that show can compare it with the new top; if the new
    // list ends with the same controller, show only refreshes the bar.
    auto outgoing = topViewController();
    // Only controllers left out of the new list that are still parented here are detached.
    for (const auto& old : m_stack)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end() && old->parentViewController().get() == this)
            old->removeFromParentViewController();
    m_stack.clear();
    for (const auto& controller : controllers)
        if (controller && std::find(m_stack.begin(), m_stack.end(), controller) == m_stack.end()) {
            m_stack.push_back(controller);
            addChildViewController(controller);
        }
    // A replaced stack counts as a plain change, so lastPushTransition answers None afterwards.
    m_lastTransition = ViewAnimationTransition::None;
    show(topViewController(), outgoing, animated);
}

ns::Ref<ViewController> NavigationController::visibleViewController()
{
    // A presented controller covers the stack, so the search follows it first; with neither a
    // presented nor a top controller, this controller itself is answered.
    if (auto presented = presentedViewController())
        return presented->visibleViewController();
    if (auto top = topViewController())
        return top->visibleViewController();
    return self<ViewController>();
}

void NavigationController::pushViewController(const ns::Ref<ViewController>& controller, bool animated)
{
    // A controller already on the stack would get a second entry, so the push is refused with a
    // log and nothing changes.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) {
        ns::log("NavigationController: a controller that is null or already on the stack was not pushed");
        return;
    }
    auto outgoing = topViewController();
    m_stack.push_back(controller);
    addChildViewController(controller);
    m_lastTransition = ViewAnimationTransition::None;
    show(controller, outgoing, animated);
}

void NavigationController::pushViewControllerWithTransition(const ns::Ref<ViewController>& controller, ViewAnimationTransition transition)
{
    pushViewController(controller, transition != ViewAnimationTransition::None);
    // The transition is recorded only if the push took place, which is checked by the controller
    // now being on top; a refused push keeps the previous value.
    if (topViewController() == controller)
        m_lastTransition = transition;
}

ns::Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // The root is never popped: a stack of 0 or 1 controllers answers null and is left as is.
    if (m_stack.size() < 2)
        return nullptr;
    auto outgoing = m_stack.back();
    m_stack.pop_back();
    // Removed and detached before show, so the bar's new item list no longer holds its item.
    outgoing->removeFromParentViewController();
    show(topViewController(), outgoing, animated);
    return outgoing;
}

std::vector<ns::Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_stack.empty())
        return {};
    // With a single controller the root is also the top, so the answer is empty.
    return popToViewController(m_stack.front(), animated);
}

std::vector<ns::Ref<ViewController>> NavigationController::popToViewController(const ns::Ref<ViewController>& controller, bool animated)
{
    auto found = std::find(m_stack.begin(), m_stack.end(), controller);
    // Answers nothing when the controller is absent or already on top. For example, with the stack
    // a, b, c, d and target b, c and d are popped and answered in stack order.
    if (found == m_stack.end() || controller == topViewController())
        return {};
    auto outgoing = topViewController();
    // Copied before the erase, because erase invalidates the range it removes.
    std::vector<ns::Ref<ViewController>> popped(found + 1, m_stack.end());
    m_stack.erase(found + 1, m_stack.end());
    for (const auto& gone : popped)
        gone->removeFromParentViewController();
    show(controller, outgoing, animated);
    return popped;
}

ns::Ref<NavigationBar> NavigationController::navigationBar()
{
    // The bar takes the items of every controller already stacked, so a stack set before the bar
    // exists still shows on it.
    if (!m_navigationBar) {
        Rect screen = Screen::mainScreen().applicationFrame();
        m_navigationBar = std::static_pointer_cast<NavigationBar>(
            ns::alloc<NavigationBar>()->initWithFrame(Rect(0, 0, screen.width(), NavigationBar::kHeight)));
        m_navigationBar->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin;
        m_navigationBar->setHidden(m_navigationBarHidden);
        std::vector<ns::Ref<NavigationItem>> items;
        for (const auto& controller : m_stack)
            items.push_back(controller->navigationItem());
        m_navigationBar->setItems(std::move(items), false);
    }
    return m_navigationBar;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // The animated argument is not used; the change and the relayout happen at once.
    m_navigationBarHidden = hidden;
    navigationBar()->setHidden(hidden);
    if (auto top = topViewController())
        layoutChildView(top);
}

ns::Ref<Toolbar> NavigationController::toolbar()
{
    if (!m_toolbar) {
        Rect screen = Screen::mainScreen().applicationFrame();
        m_toolbar = std::static_pointer_cast<Toolbar>(
            ns::alloc<Toolbar>()->initWithFrame(Rect(0, screen.height() - Toolbar::kHeight, screen.width(), Toolbar::kHeight)));
        m_toolbar->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin;
        // m_toolbarHidden starts true, so a toolbar built without a setToolbarHidden call starts
        // hidden.
        m_toolbar->setHidden(m_toolbarHidden);
    }
    return m_toolbar;
}

void NavigationController::setToolbarHidden(bool hidden, bool)
{
    m_toolbarHidden = hidden;
    toolbar()->setHidden(hidden);
    if (auto top = topViewController())
        layoutChildView(top);
}

void NavigationController::loadView()
{
    auto view = ns::alloc<View>()->initWithFrame(Screen::mainScreen().applicationFrame());
    view->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    setView(view);
    Rect area = view->bounds();
    // The frames are set again from the loaded view's bounds, since the bars may have been built
    // earlier against the application frame.
    navigationBar()->setFrame(Rect(0, 0, area.width(), NavigationBar::kHeight));
    view->addSubview(navigationBar());
    toolbar()->setFrame(Rect(0, area.height() - Toolbar::kHeight, area.width(), Toolbar::kHeight));
    view->addSubview(toolbar());
    if (auto top = topViewController()) {
        layoutChildView(top);
        // Index 0 puts the child view behind the bar and the toolbar.
        view->insertSubviewAtIndex(top->view(), 0);
    }
}

void NavigationController::layoutChildView(const ns::Ref<ViewController>& controller)
{
    // There is nothing to size before this view is loaded; loadView lays out the top view itself.
    if (!isViewLoaded() || !controller)
        return;
    Rect area = view()->bounds();
    double top = m_navigationBarHidden ? 0 : NavigationBar::kHeight;
    double bottom = m_toolbarHidden ? 0 : Toolbar::kHeight;
    auto child = controller->view();
    // With the bar shown and the toolbar hidden, the child spans from NavigationBar::kHeight down
    // to the bottom edge; the height is floored at 0 when the bounds are shorter than both bars.
    child->setFrame(Rect(0, top, area.width(), std::max(0.0, area.height() - top - bottom)));
    child->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
}

void NavigationController::show(const ns::Ref<ViewController>& incoming, const ns::Ref<ViewController>& outgoing, bool animated)
{
    finishPendingTransition();
    // Only a bar that already exists is refreshed; navigationBar() fills a new bar from the stack
    // itself.
    if (m_navigationBar) {
        std::vector<ns::Ref<NavigationItem>> items;
        for (const auto& controller : m_stack)
            items.push_back(controller->navigationItem());
        m_navigationBar->setItems(std::move(items), animated);
    }
    if (auto tabs = tabBarController())
        tabs->layoutSelectedViewController();
    // A change that keeps the same top controller stops here, after the bar and tab refresh.
    if (incoming == outgoing)
        return;
    // Captured once so that the end step in the closure matches whether the begin step ran.
    bool shown = isShownOrAppearing();
    auto me = self<NavigationController>();
    if (incoming)
        incoming->view(); // loaded before anything is told
    if (shown)
        beginChildSwap(outgoing, incoming, animated);
    if (incoming)
        if (auto observer = delegate())
            observer->willShowViewController(me, incoming, animated);
    // The view swap happens now even when animated, so the end state is in place before the
    // transition runs.
    if (isViewLoaded()) {
        removeChildView(outgoing);
        if (incoming) {
            layoutChildView(incoming);
            view()->insertSubviewAtIndex(incoming->view(), 0);
        }
    }
    // The closure holds this controller weakly; the children's end step still runs, but the
    // delegate is told only if the controller is still alive.
    runTransition(animated, [weak = ns::Weak<NavigationController>(me), incoming, outgoing, shown, animated]() {
        if (shown)
            endChildSwap(outgoing, incoming);
        auto owner = weak.lock();
        if (owner && incoming)
            if (auto observer = owner->delegate())
                observer->didShowViewController(owner, incoming, animated);
    });
}

void NavigationController::viewWillAppear(bool animated)
{
    // The bar's appearance is applied before the top controller is told it will appear.
    navigationBar()->applyAppearance();
    if (auto top = topViewController())
        top->beginAppearanceTransition(true, animated);
}

void NavigationController::viewDidAppear(bool)
{
    if (auto top = topViewController())
        top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (auto top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool)
{
    if (auto top = topViewController())
        top->endAppearanceTransition();
}

} // namespace ui
