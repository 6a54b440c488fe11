/*
 * Runs a controller's life: its view loaded on first use, parent and child links, modal
 * presentation and dismissal over a window, and the appearance messages around each change.
 * Presenting and dismissing first edit the window's list of presented controllers and add or
 * remove views, then send beginAppearanceTransition to each affected controller. The matching end
 * calls go to runTransition, which runs them at once or after kTransitionDuration on the main
 * loop. Each controller holds at most one pending transition, and starting another fires it first,
 * so will and did messages keep their order.
 */
#include "uikit/ViewController.h"

#include "foundation/ObserveNotification.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"
#include "uikit/View.h"
#include "uikit/Window.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Runs the completion through the main loop: at once when the transition is already over.
void postCompletion(std::function<void()> completion)
{
    // A null completion is dropped; any other is handed to the main loop's post rather than called
    // here.
    if (completion)
        ns::RunLoop::main()->post(std::move(completion));
}

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // A transition still waiting on its timer is invalidated so its end-of-transition closure does
    // not fire after this controller is destroyed.
    if (m_pendingTransition)
        m_pendingTransition->invalidate();
}

// Both arguments are ignored: no nib is read, and the view still comes from loadView on first
// access.
ns::Ref<ViewController> ViewController::initWithNibName(const std::optional<std::string>&, const ns::Ref<ns::Object>&)
{
    auto me = self<ViewController>();
    // Every controller hears the application's memory warnings, as on the platform.
    ns::observeNotification(me, Application::kDidReceiveMemoryWarningNotification, &ViewController::didReceiveMemoryWarning);
    return me;
}

ns::Ref<View> ViewController::view()
{
    // loadView may be overridden and may set no view, in which case a plain view the size of the
    // application frame is used. viewDidLoad runs once per load, so it runs again after a memory
    // warning has unloaded the view.
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(ns::alloc<View>()->initWithFrame(Screen::mainScreen().applicationFrame()));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(const ns::Ref<View>& view)
{
    // Setting the same view again returns early, so its controller link is not cleared and then
    // set again.
    if (m_view == view)
        return;
    // The old view is unlinked only while it still points at this controller, so a view since
    // given to another controller keeps that link.
    if (m_view && m_view->viewController().get() == this)
        m_view->setViewController(nullptr);
    m_view = view;
    if (m_view)
        m_view->setViewController(self<ViewController>());
}

void ViewController::loadView()
{
    auto view = ns::alloc<View>()->initWithFrame(Screen::mainScreen().applicationFrame());
    // The default view stretches in width and height when its superview resizes.
    view->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    setView(view);
}

void ViewController::didReceiveMemoryWarning()
{
    // Only a loaded view outside any window is dropped; a view on screen is kept.
    if (!m_view || m_view->window())
        return;
    // The view leaves any superview and is released before viewDidUnload, and the next view() call
    // loads it again.
    m_view->removeFromSuperview();
    setView(nullptr);
    viewDidUnload();
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    // By default only portrait is allowed.
    return orientation == InterfaceOrientation::Portrait;
}

void ViewController::setTitle(const std::string& title)
{
    m_title = title;
    navigationItem()->title = title;
    // The tab bar item is updated only if it already exists; tabBarItem copies m_title when it is
    // created, so the two stay in step either way.
    if (m_tabBarItem)
        m_tabBarItem->title = title;
}

ns::Ref<NavigationItem> ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = ns::alloc<NavigationItem>();
        m_navigationItem->title = m_title;
    }
    return m_navigationItem;
}

ns::Ref<TabBarItem> ViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        m_tabBarItem = ns::alloc<TabBarItem>();
        m_tabBarItem->title = m_title;
    }
    return m_tabBarItem;
}

ns::Ref<NavigationController> ViewController::navigationController() const
{
    // The walk starts at this controller, so a navigation controller returns itself. The cast
    // drops the constness that self() has in a const method.
    for (auto current = self<ViewController>(); current; current = current->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(std::const_pointer_cast<ViewController>(current)))
            return navigation;
    return nullptr;
}

ns::Ref<TabBarController> ViewController::tabBarController() const
{
    for (auto current = self<ViewController>(); current; current = current->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(std::const_pointer_cast<ViewController>(current)))
            return tabs;
    return nullptr;
}

void ViewController::addChildViewController(const ns::Ref<ViewController>& child)
{
    // A null child, this controller, or a child already here is ignored; a child of another parent
    // is removed from that parent first.
    if (!child || child.get() == this)
        return;
    if (auto old = child->parentViewController()) {
        if (old.get() == this)
            return;
        child->removeFromParentViewController();
    }
    m_children.push_back(child);
    child->m_parent = self<ViewController>();
}

void ViewController::removeFromParentViewController()
{
    auto parent = parentViewController();
    // The link is cleared before the sibling list is edited; with no parent, clearing it is all
    // that happens.
    m_parent.reset();
    if (!parent)
        return;
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self<ViewController>()), siblings.end());
}

ns::Ref<Window> ViewController::presentationWindow() const
{
    // Lookup order is the window holding the view, then the presenter's window, then the parent's,
    // then the key window.
    if (m_view)
        if (auto window = m_view->window())
            return window;
    if (auto presenter = presentingViewController())
        return presenter->presentationWindow();
    if (auto parent = parentViewController())
        return parent->presentationWindow();
    return Window::keyWindow();
}

void ViewController::presentViewController(const ns::Ref<ViewController>& controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller.get() == this || controller->presentingViewController() || m_presented) {
        ns::log("ViewController: a presentation was refused (nothing to present, already presented, or already presenting)");
        return;
    }
    // This controller's pending transition is finished first, so its did messages come before the
    // new will messages.
    finishPendingTransition();
    auto window = presentationWindow();
    m_presented = controller;
    controller->m_presenting = self<ViewController>();
    // The links are already set when there is no window, so a later dismissal can undo them; only
    // the completion runs, with no appearance messages.
    if (!window) {
        postCompletion(std::move(completion));
        return;
    }
    // covered is read before the new controller is pushed, so it is the controller that was in
    // front until now.
    auto covered = window->frontViewController();
    window->m_presented.push_back(controller);
    bool shown = window->isShown();
    auto view = controller->view();
    view->setFrame(window->controllerFrame(*controller));
    view->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    // Appearance messages are sent only when the window is shown.
    if (shown) {
        if (covered)
            covered->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    window->addSubview(view);
    // The closure holds the controllers, so they stay alive until their end messages.
    runTransition(animated, [covered, controller, shown, animated, completion = std::move(completion)]() mutable {
        if (shown) {
            if (covered)
                covered->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (animated) {
            if (completion)
                completion();
        } else {
            postCompletion(std::move(completion));
        }
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // A controller that presents nothing passes the dismissal to its presenter, so a presented
    // controller can dismiss itself; with neither, only the completion runs.
    if (!m_presented) {
        if (auto presenter = presentingViewController())
            presenter->dismissViewControllerAnimated(animated, std::move(completion));
        else
            postCompletion(std::move(completion));
        return;
    }
    finishPendingTransition();
    // The presented controller and everything presented over it leave together, the front one first.
    std::vector<ns::Ref<ViewController>> leaving;
    // Inserting each at the front puts the front-most first. For example, if A presents B and B
    // presents C, dismissing from A walks B then C and gives [C, B], so leaving.back() is B.
    for (auto current = m_presented; current; current = current->m_presented)
        leaving.insert(leaving.begin(), current);
    // B is still linked to its presenter here, so its presentationWindow still resolves.
    auto window = leaving.back()->presentationWindow();
    bool shown = false;
    ns::Ref<ViewController> uncovered;
    if (window) {
        auto& list = window->m_presented;
        // Expired and leaving entries are dropped before frontViewController is read, so uncovered
        // is the controller in front once they have gone.
        list.erase(std::remove_if(list.begin(), list.end(),
                       [&](const ns::Weak<ViewController>& entry) {
                           auto controller = entry.lock();
                           return !controller || std::find(leaving.begin(), leaving.end(), controller) != leaving.end();
                       }),
            list.end());
        uncovered = window->frontViewController();
        shown = window->isShown();
    }
    if (shown) {
        for (const auto& controller : leaving)
            controller->beginAppearanceTransition(false, animated);
        if (uncovered)
            uncovered->beginAppearanceTransition(true, animated);
    }
    for (const auto& controller : leaving) {
        if (auto presenter = controller->presentingViewController())
            presenter->m_presented = nullptr;
        controller->m_presenting.reset();
        // A view is removed only while its superview is still this window.
        if (controller->isViewLoaded() && window && controller->m_view->superview() == window)
            controller->m_view->removeFromSuperview();
    }
    runTransition(animated, [leaving = std::move(leaving), uncovered, shown, animated, completion = std::move(completion)]() mutable {
        if (shown) {
            for (const auto& controller : leaving)
                controller->endAppearanceTransition();
            if (uncovered)
                uncovered->endAppearanceTransition();
        }
        if (animated) {
            if (completion)
                completion();
        } else {
            postCompletion(std::move(completion));
        }
    });
}

ns::Ref<ViewController> ViewController::visibleViewController()
{
    if (m_presented)
        return m_presented->visibleViewController();
    return self<ViewController>();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A transition the other way that is still under way ends first, so that the messages keep their
    // order: will-appear, did-appear, will-disappear, did-disappear.
    Transition wanted = appearing ? Transition::Appearing : Transition::Disappearing;
    // A repeated begin in the same direction is ignored.
    if (m_transition == wanted)
        return;
    if (m_transition != Transition::None)
        endAppearanceTransition();
    // After any opposite transition has ended, a controller already in the wanted state gets no
    // will message.
    if (m_appeared == appearing)
        return;
    // Appearing loads the view before viewWillAppear.
    if (appearing)
        view();
    m_transition = wanted;
    m_transitionAnimated = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
}

void ViewController::endAppearanceTransition()
{
    // The state is cleared before the did message, so a begin called from inside viewDidAppear
    // sees no transition. With no transition under way, this call does nothing.
    Transition transition = std::exchange(m_transition, Transition::None);
    if (transition == Transition::Appearing) {
        m_appeared = true;
        viewDidAppear(m_transitionAnimated);
    } else if (transition == Transition::Disappearing) {
        m_appeared = false;
        viewDidDisappear(m_transitionAnimated);
    }
}

void ViewController::runTransition(bool animated, std::function<void()> finish)
{
    finishPendingTransition();
    // An unanimated transition finishes before this returns.
    if (!animated) {
        finish();
        return;
    }
    // The timer is kept so that finishPendingTransition and the destructor can reach it.
    m_pendingTransition = ns::RunLoop::main()->postAfter(kTransitionDuration, std::move(finish));
}

void ViewController::finishPendingTransition()
{
    // The slot is emptied before firing, so a closure that starts another transition does not fire
    // itself again; a timer that is no longer valid is skipped.
    if (auto pending = std::exchange(m_pendingTransition, nullptr); pending && pending->isValid())
        pending->fire();
}

ns::Ref<Responder> ViewController::nextResponder() const
{
    // The next responder is the view's superview, then the parent controller, which is null at the
    // root.
    if (m_view)
        if (auto superview = m_view->superview())
            return superview;
    return parentViewController();
}

void ViewController::beginChildSwap(const ns::Ref<ViewController>& outgoing, const ns::Ref<ViewController>& incoming, bool animated)
{
    // Will messages go to the outgoing controller before the incoming one, and endChildSwap keeps
    // the same order; callers pair the two calls.
    if (outgoing)
        outgoing->beginAppearanceTransition(false, animated);
    if (incoming)
        incoming->beginAppearanceTransition(true, animated);
}

void ViewController::endChildSwap(const ns::Ref<ViewController>& outgoing, const ns::Ref<ViewController>& incoming)
{
    if (outgoing)
        outgoing->endAppearanceTransition();
    if (incoming)
        incoming->endAppearanceTransition();
}

void ViewController::removeChildView(const ns::Ref<ViewController>& outgoing)
{
    // Calling view() here loads this controller's own view if it was not loaded, and the child's
    // view is removed only if it lies directly under it.
    if (outgoing && outgoing->isViewLoaded() && outgoing->view()->superview() == view())
        outgoing->view()->removeFromSuperview();
}

} // namespace ui
