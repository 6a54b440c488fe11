#pragma once
// Controllers under a tab bar: the selected one's view fills the area above the bar, and selecting another
// sends the appearance messages and tells the delegate. The bar may be hidden (its area then stays free for
// views the owner lays over it). While the selected controller is a navigation stack whose top controller
// hides the bottom bar, or that holds a pushed controller that does (the bar stays hidden for everything
// pushed over it until it is popped), the bar moves off the screen and the selected view takes its area too.
// Tapping the selected tab again takes a navigation stack back to its root. Main thread only.

#include "uikit/ViewController.h"

#include <cstdint>
#include <memory>

namespace ui {

class TabBar;
class TabBarDelegate;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(const ns::Ref<TabBarController>& tabBarController,
        const ns::Ref<ViewController>& viewController) { return true; }
    virtual void didSelectViewController(const ns::Ref<TabBarController>& tabBarController,
        const ns::Ref<ViewController>& viewController) {}
};

class TabBarController : public ViewController {
public:
    static constexpr double kTabBarHeight = 49;

    const std::vector<ns::Ref<ViewController>>& viewControllers() const { return m_controllers; }
    void setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool animated = false);
    // NSNotFound-like: SIZE_MAX when there are no controllers.
    std::size_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::size_t index);
    ns::Ref<ViewController> selectedViewController() const;
    void setSelectedViewController(const ns::Ref<ViewController>& controller);
    ns::Ref<ViewController> visibleViewController() override;
    // The selected controller answers (all orientations when there is none).
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;

    ns::Ref<TabBar> tabBar();
    // Whether the selected navigation stack hides the bottom bar now.
    bool isBottomBarHidden() const { return m_bottomBarHidden; }
    // Lays the selected view and the bar out again; a navigation controller calls it when its top
    // controller changes.
    void layoutSelectedViewController();

    // Not retained.
    void setDelegate(const ns::Ref<TabBarControllerDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<TabBarControllerDelegate> delegate() const { return m_delegate.lock(); }
    // What a tap on the bar's item does: asks the delegate, selects, tells it.
    void tapTabAtIndex(std::size_t index);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    class BarObserver;

    void showSelected(const ns::Ref<ViewController>& outgoing);

    std::vector<ns::Ref<ViewController>> m_controllers;
    std::size_t m_selectedIndex = SIZE_MAX;
    ns::Ref<TabBar> m_tabBar;
    ns::Weak<TabBarControllerDelegate> m_delegate;
    std::shared_ptr<TabBarDelegate> m_barObserver;
    bool m_bottomBarHidden = false;
};

} // namespace ui
