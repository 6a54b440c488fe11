/*
 * Builds the list of controllers a window shows, from its root to the front, and records where
 * each presented layer starts in that list. `of` starts from the window's root through `from` and
 * `follow`, then adds, as a layer of its own, each controller presented in the window that the
 * walk did not reach. `follow` goes through a tab bar's selected controller or a navigation
 * stack's top, and when there is none it takes a presentation from the current layer. The
 * front-layer queries (`frontPresented`, `frontNavigationController`, `frontTabBarController`)
 * look only at indices from the last layer start on. `goBack` is built on those queries.
 */
#include "console/ControllerChain.h"

#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

#include <algorithm>

namespace console {

namespace {

// The controller of the kind nearest the front within the front layer (what was presented last, or the
// window's own chain when nothing is presented).
template <class Controller>
ns::Ref<Controller> frontmostInFrontLayer(const std::vector<ns::Ref<ui::ViewController>>& controllers,
    const std::vector<std::size_t>& layers)
{
    // The front layer's root index, or 0 when nothing is presented. The loop checks indices down
    // to and including it: with five controllers and layers {3} it checks 4, then 3.
    const std::size_t layerStart = layers.empty() ? 0 : layers.back();
    for (std::size_t i = controllers.size(); i > layerStart; --i) {
        if (auto controller = std::dynamic_pointer_cast<Controller>(controllers[i - 1]))
            return controller;
    }
    return nullptr;
}

} // namespace

ControllerChain ControllerChain::of(const ns::Ref<ui::Window>& window)
{
    auto chain = from(window ? window->rootViewController() : nullptr);
    if (!window)
        return chain;
    // A controller presented in the window stays in front after the screen that presented it has left the
    // chain (popped from under it): it is a layer of its own, from where it stands.
    for (const auto& presented : window->presentedViewControllers()) {
        // A presented controller that `follow` already reached through its presenter is skipped,
        // so it is never listed twice.
        if (std::find(chain.m_controllers.begin(), chain.m_controllers.end(), presented) == chain.m_controllers.end()) {
            // The new layer starts at the current size, the index `follow` gives the presented
            // controller when it pushes it.
            chain.m_layers.push_back(chain.m_controllers.size());
            chain.follow(presented);
        }
    }
    return chain;
}

ControllerChain ControllerChain::from(const ns::Ref<ui::ViewController>& root)
{
    ControllerChain chain;
    chain.follow(root);
    return chain;
}

void ControllerChain::follow(ns::Ref<ui::ViewController> current)
{
    while (current) {
        // A badly made tree could point back at itself; a controller is never shown twice.
        if (std::find(m_controllers.begin(), m_controllers.end(), current) != m_controllers.end())
            break;
        m_controllers.push_back(current);
        ns::Ref<ui::ViewController> next;
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(current))
            next = tabs->selectedViewController();
        else if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(current))
            next = navigation->topViewController();
        if (!next) {
            // Presentation hangs from any controller of the layer; the deepest one that presents wins.
            for (auto it = m_controllers.rbegin(); it != m_controllers.rend(); ++it) {
                // Converts the reverse iterator to a forward index: `rbegin` gives size - 1.
                std::size_t index = static_cast<std::size_t>(m_controllers.rend() - it - 1);
                // Stops at the front layer's start, so a presentation hanging from an earlier
                // layer is not followed again. The layer's own root, whose index equals the start,
                // is still checked.
                if (!m_layers.empty() && index < m_layers.back())
                    break;
                if (auto presented = (*it)->presentedViewController()) {
                    next = presented;
                    // Records the layer start before `next` is pushed, at the index `next` will
                    // take on the next turn of the loop.
                    m_layers.push_back(m_controllers.size());
                    break;
                }
            }
        }
        current = next;
    }
}

ns::Ref<ui::ViewController> ControllerChain::front() const
{
    return m_controllers.empty() ? nullptr : m_controllers.back();
}

ns::Ref<ui::ViewController> ControllerChain::frontPresented() const
{
    // `m_layers.back()` is the index of the front layer's root.
    return m_layers.empty() ? nullptr : m_controllers[m_layers.back()];
}

ns::Ref<ui::NavigationController> ControllerChain::frontNavigationController() const
{
    return frontmostInFrontLayer<ui::NavigationController>(m_controllers, m_layers);
}

ns::Ref<ui::TabBarController> ControllerChain::frontTabBarController() const
{
    return frontmostInFrontLayer<ui::TabBarController>(m_controllers, m_layers);
}

std::string ControllerChain::nameOf(const ui::ViewController& controller)
{
    std::string name = controller.className();
    // Keeps only what follows the last "::": "app::Detail" becomes "Detail".
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

std::string ControllerChain::description() const
{
    std::string text;
    for (std::size_t i = 0; i < m_controllers.size(); ++i) {
        const auto& controller = m_controllers[i];
        if (i > 0)
            text += std::find(m_layers.begin(), m_layers.end(), i) != m_layers.end() ? " ^ " : " > ";
        text += nameOf(*controller);
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
            // The tab position is written only when the selected index names a real tab, 1-based:
            // index 1 of 5 tabs gives "[2/5]".
            if (tabs->selectedIndex() < tabs->viewControllers().size())
                text += "[" + std::to_string(tabs->selectedIndex() + 1) + "/" + std::to_string(tabs->viewControllers().size()) + "]";
        } else if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            text += "[" + std::to_string(navigation->viewControllers().size()) + "]";
        }
    }
    return text;
}

bool ControllerChain::goBack() const
{
    // Pops only when the stack holds more than its root. A one-screen stack falls through to
    // dismissing the front presentation.
    if (auto navigation = frontNavigationController(); navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(true);
        return true;
    }
    if (auto presented = frontPresented()) {
        // Dismissal is asked of the presenter when there is one, else of the presented controller
        // itself.
        auto presenter = presented->presentingViewController();
        if (presenter)
            presenter->dismissViewControllerAnimated(true);
        else
            presented->dismissViewControllerAnimated(true);
        return true;
    }
    return false;
}

} // namespace console
