#pragma once
// A stack of controllers under a navigation bar (and an optional toolbar). The top controller's view fills
// the area below the bar; pushing and popping send the appearance messages to the controllers that come and
// go, tell the delegate, and animate through the main loop when asked (the end state is set at once). The
// bar shows the top controller's navigation item. A push may carry a view transition (a flip), which is
// recorded. Main thread only.

#include "uikit/ViewController.h"

namespace ui {

class NavigationBar;
class Toolbar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(const ns::Ref<NavigationController>& navigationController,
        const ns::Ref<ViewController>& viewController, bool animated) {}
    virtual void didShowViewController(const ns::Ref<NavigationController>& navigationController,
        const ns::Ref<ViewController>& viewController, bool animated) {}
};

class NavigationController : public ViewController {
public:
    ns::Ref<NavigationController> initWithRootViewController(const ns::Ref<ViewController>& root);

    const std::vector<ns::Ref<ViewController>>& viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool animated);
    ns::Ref<ViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    ns::Ref<ViewController> visibleViewController() override;

    virtual void pushViewController(const ns::Ref<ViewController>& controller, bool animated);
    // A push shown with a view transition (a flip) instead of the slide.
    void pushViewControllerWithTransition(const ns::Ref<ViewController>& controller, ViewAnimationTransition transition);
    // The transition of the last push (None for a plain push).
    ViewAnimationTransition lastPushTransition() const { return m_lastTransition; }
    // Pops the top controller unless it is the root; answers it.
    virtual ns::Ref<ViewController> popViewControllerAnimated(bool animated);
    std::vector<ns::Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<ns::Ref<ViewController>> popToViewController(const ns::Ref<ViewController>& controller, bool animated);

    ns::Ref<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);
    ns::Ref<Toolbar> toolbar();
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated);

    // Not retained.
    void setDelegate(const ns::Ref<NavigationControllerDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void show(const ns::Ref<ViewController>& incoming, const ns::Ref<ViewController>& outgoing, bool animated);
    void layoutChildView(const ns::Ref<ViewController>& controller);

    std::vector<ns::Ref<ViewController>> m_stack;
    ns::Ref<NavigationBar> m_navigationBar;
    ns::Ref<Toolbar> m_toolbar;
    bool m_navigationBarHidden = false;
    bool m_toolbarHidden = true;
    ViewAnimationTransition m_lastTransition = ViewAnimationTransition::None;
    ns::Weak<NavigationControllerDelegate> m_delegate;
};

} // namespace ui
