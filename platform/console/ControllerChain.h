#pragma once
// The controllers the user of a window sees, from the window's root to the front: containers through
// their visible child (a tab bar controller's selected controller, a navigation stack's top), and any
// controller presented on top. What the console renders as the screen's path and what `back` acts on.
// Main thread only.

#include "foundation/Object.h"

#include <string>
#include <vector>

namespace ui {
class NavigationController;
class TabBarController;
class ViewController;
class Window;
}

namespace console {

class ControllerChain {
public:
    // The chain of the window's root controller (empty for none), and then of each controller presented in
    // the window that it does not reach (its presenter has left the chain), as a layer of its own.
    static ControllerChain of(const ns::Ref<ui::Window>& window);
    static ControllerChain from(const ns::Ref<ui::ViewController>& root);

    const std::vector<ns::Ref<ui::ViewController>>& controllers() const { return m_controllers; }
    // The controller in front (null for an empty chain).
    ns::Ref<ui::ViewController> front() const;
    // The front-most presented controller, the root of the layer in front (null when nothing is presented).
    ns::Ref<ui::ViewController> frontPresented() const;
    // The navigation controller in the front layer (after the front-most presentation), if any.
    ns::Ref<ui::NavigationController> frontNavigationController() const;
    // The last tab bar controller in the front layer, whose tabs `tab N` selects; null when there is none.
    ns::Ref<ui::TabBarController> frontTabBarController() const;

    // "TabBarController[1/5] > NavigationController[2] > Detail", presented layers after " ^ ".
    std::string description() const;
    // A controller's class name as the description writes it ("Detail").
    static std::string nameOf(const ui::ViewController& controller);

    // What `back` does: pops the front navigation stack when it holds more than its root, else dismisses
    // the front presented controller. Answers false when there is neither.
    bool goBack() const;

private:
    // Adds the controller and what is shown in it, down to the front.
    void follow(ns::Ref<ui::ViewController> current);

    std::vector<ns::Ref<ui::ViewController>> m_controllers;
    // Where each presented layer starts in m_controllers.
    std::vector<std::size_t> m_layers;
};

} // namespace console
