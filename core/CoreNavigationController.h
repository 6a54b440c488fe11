#pragma once
// A navigation controller that makes its screens from class names (only classes of the root-screen family
// are accepted) and carries one data package from screen to screen. It is its own navigation delegate, with
// a hidden black translucent bar. Main thread.

#include "foundation/Value.h"
#include "uikit/NavigationController.h"

#include <string>

class CoreNavigationController : public ui::NavigationController, public ui::NavigationControllerDelegate {
public:
    // Null when the name is no known class or the class is not a root screen of the family.
    ns::Ref<CoreNavigationController> initWithRootViewControllerByName(const std::string& className, const ui::Rect& frame);
    // Pushes a new screen of the named class, animated; nothing happens for an unknown or foreign class.
    void navigationToControllerByName(const std::string& className, const ui::Rect& frame);

    void willShowViewController(const ns::Ref<ui::NavigationController>& navigationController,
        const ns::Ref<ui::ViewController>& viewController, bool animated) override {}
    void didShowViewController(const ns::Ref<ui::NavigationController>& navigationController,
        const ns::Ref<ui::ViewController>& viewController, bool animated) override {}

    // Keeps the package in place of the one held.
    void pushDataPackage(const ns::Value& package) { m_dataPackage = package; }
    // The package held; it stays held.
    const ns::Value& popDataPackage() const { return m_dataPackage; }

private:
    ns::Value m_dataPackage;
};
