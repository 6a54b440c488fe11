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
    return from(window ? window->rootViewController() : nullptr);
}

ControllerChain ControllerChain::from(const ns::Ref<ui::ViewController>& root)
{
    ControllerChain chain;
    auto current = root;
    while (current) {
        // A badly made tree could point back at itself; a controller is never shown twice.
        if (std::find(chain.m_controllers.begin(), chain.m_controllers.end(), current) != chain.m_controllers.end())
            break;
        chain.m_controllers.push_back(current);
        ns::Ref<ui::ViewController> next;
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(current))
            next = tabs->selectedViewController();
        else if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(current))
            next = navigation->topViewController();
        if (!next) {
            // Presentation hangs from any controller of the layer; the deepest one that presents wins.
            for (auto it = chain.m_controllers.rbegin(); it != chain.m_controllers.rend(); ++it) {
                std::size_t index = static_cast<std::size_t>(chain.m_controllers.rend() - it - 1);
                if (!chain.m_layers.empty() && index < chain.m_layers.back())
                    break;
                if (auto presented = (*it)->presentedViewController()) {
                    next = presented;
                    chain.m_layers.push_back(chain.m_controllers.size());
                    break;
                }
            }
        }
        current = next;
    }
    return chain;
}

ns::Ref<ui::ViewController> ControllerChain::front() const
{
    return m_controllers.empty() ? nullptr : m_controllers.back();
}

ns::Ref<ui::ViewController> ControllerChain::frontPresented() const
{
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

std::string ControllerChain::description() const
{
    std::string text;
    for (std::size_t i = 0; i < m_controllers.size(); ++i) {
        const auto& controller = m_controllers[i];
        if (i > 0)
            text += std::find(m_layers.begin(), m_layers.end(), i) != m_layers.end() ? " ^ " : " > ";
        std::string name = controller->className();
        if (auto colons = name.rfind("::"); colons != std::string::npos)
            name = name.substr(colons + 2);
        text += name;
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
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
    if (auto navigation = frontNavigationController(); navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(true);
        return true;
    }
    if (auto presented = frontPresented()) {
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
