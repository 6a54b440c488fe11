#pragma once
// Controllers under a tab bar: the selected one's view fills the area above the bar, and selecting another
// sends the appearance messages and tells the delegate. The bar may be hidden (its area then stays free for
// views the owner lays over it). Main thread only.

#include "uikit/ViewController.h"

#include <cstdint>

namespace ui {

class TabBar;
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

    ns::Ref<TabBar> tabBar();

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
    void showSelected(const ns::Ref<ViewController>& outgoing);

    std::vector<ns::Ref<ViewController>> m_controllers;
    std::size_t m_selectedIndex = SIZE_MAX;
    ns::Ref<TabBar> m_tabBar;
    ns::Weak<TabBarControllerDelegate> m_delegate;
};

} // namespace ui
