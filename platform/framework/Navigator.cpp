/*
 * Opens screens by URL and arranges them in one window. The URL map turns a URL into a controller,
 * and the navigator records which URL made each controller. show() then makes the first one the
 * window's root. A later one is brought forward if already shown; otherwise it is pushed on the
 * front navigation controller or presented over the front screen. After each open, the root and
 * the front navigation stack are saved by URL with their view state. restoreViewControllers()
 * replays them through the same opening path. The shared instance also reloads the visible model
 * screen when a shake is reported.
 */
#include "framework/Navigator.h"

#include "device/Settings.h"
#include "foundation/Class.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "framework/ModelViewController.h"
#include "framework/ScreenBounds.h"
#include "framework/URLAction.h"
#include "framework/URLMap.h"
#include "framework/ViewController.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

#include <algorithm>
#include <memory>

namespace fw {

namespace {

// Keys of each saved entry: the URL that made the screen, and the optional dictionary from
// persistView().
constexpr const char* kURLKey = "URL";
constexpr const char* kStateKey = "state";

} // namespace

Navigator::Navigator(Made)
    : m_windowClass(&ns::Class::of<ui::Window>())
    , m_URLMap(ns::alloc<fw::URLMap>())
{
}

Navigator& Navigator::navigator()
{
    // The factory builds the single navigator and registers it for the application's shake
    // notification.
    return ns::SharedInstance<Navigator>::get([] {
        auto navigator = ns::alloc<Navigator>(Made {});
        // A shake of the phone reaches the navigator as the application's notification.
        ns::observeNotification(navigator, ui::Application::kShakeNotification, &Navigator::shakeDetected);
        return navigator;
    });
}

ns::Ref<ui::Window> Navigator::window()
{
    if (!m_window) {
        // The window comes from the configured class on first use. A class that does not make a
        // ui::Window is logged and replaced with a plain window.
        m_window = std::dynamic_pointer_cast<ui::Window>(m_windowClass->alloc());
        if (!m_window) {
            ns::log("Navigator: the window class " + m_windowClass->name() + " makes no window; using a plain one");
            m_window = ns::alloc<ui::Window>();
        }
        m_window->initWithFrame(screenBounds());
    }
    return m_window;
}

ns::Ref<ui::ViewController> Navigator::frontViewController() const
{
    if (m_window) {
        if (auto front = m_window->frontViewController())
            return front;
    }
    // With no window, or nothing in front, the root is the front.
    return m_root;
}

ns::Ref<ui::ViewController> Navigator::visibleViewController() const
{
    auto front = frontViewController();
    return front ? front->visibleViewController() : nullptr;
}

ns::Ref<ui::NavigationController> Navigator::frontNavigationController() const
{
    // Down the front of the hierarchy: the screen presented last covers the others, a tab bar
    // controller shows its selected tab.
    ns::Ref<ui::NavigationController> front;
    // Example: the root is a tab bar whose selected tab is navigation controller A, and A presents
    // a plain screen B. A is found first, the presentation resets the result, and B ends the walk,
    // so the result is null.
    for (auto current = frontViewController(); current;) {
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(current))
            front = navigation;
        if (auto presented = current->presentedViewController()) {
            front = nullptr;
            current = presented;
        } else if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(current)) {
            current = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return front;
}

ns::Ref<ui::ViewController> Navigator::topViewController() const
{
    // Without a front navigation controller, the visible controller stands in for its top.
    if (auto navigation = frontNavigationController())
        return navigation->topViewController();
    return visibleViewController();
}

bool Navigator::isExternalURL(const std::string& text) const
{
    const auto url = URLMap::parse(text);
    // Text that does not parse, or a URL with a specific route of its own, stays in the app.
    if (!url || m_URLMap->hasSpecificRouteForURL(text))
        return false;
    const bool web = url->scheme == "http" || url->scheme == "https";
    if (!web)
        return !m_URLMap->routesScheme(url->scheme);
    if (url->components.empty())
        return false;
    auto host = url->components.front();
    // The first component is taken as the host. User information up to the last '@' and any port
    // are stripped, so "u@Host:8080" becomes "Host".
    if (const auto at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    if (const auto colon = host.find(':'); colon != std::string::npos)
        host.erase(colon);
    const auto hosts = device::Settings::shared().value("SystemURLHosts");
    // Without a host list in the settings, every web URL is opened inside the app.
    if (!hosts.isArray())
        return false;
    return std::any_of(hosts.asArray().begin(), hosts.asArray().end(), [&](const ns::Value& listed) {
        // Only text entries are matched, ignoring case; a host on the list is handed to the
        // system.
        return listed.isText() && ns::caseInsensitiveCompare(listed.asText(), host) == ns::ComparisonResult::OrderedSame;
    });
}

ns::Ref<ui::ViewController> Navigator::openURLAction(const ns::Ref<URLAction>& action)
{
    if (!action)
        return nullptr;
    const auto& text = action->urlPath;
    if (!URLMap::parse(text)) {
        ns::log("Navigator: \"" + text + "\" is not a URL; nothing opened");
        return nullptr;
    }
    // An external URL is given to the application to open, and no controller is returned.
    if (isExternalURL(text)) {
        ui::Application::sharedApplication().openURL(text);
        return nullptr;
    }
    auto controller = viewControllerForURL(text, action->query);
    if (!controller)
        return nullptr;
    auto transition = action->transition;
    // A transition in the action wins; with none, the map's transition for the URL applies.
    if (transition == ui::ViewAnimationTransition::None)
        transition = m_URLMap->transitionForURL(text);
    auto shown = show(controller, action->animated, transition);
    // Each successful open saves the navigation, except while a restore replays saved entries.
    if (shown && !m_restoring && persistenceMode != PersistenceMode::None)
        persistViewControllers();
    return shown;
}

ns::Ref<ui::ViewController> Navigator::viewControllerForURL(const std::string& text)
{
    return viewControllerForURL(text, {});
}

ns::Ref<ui::ViewController> Navigator::viewControllerForURL(const std::string& text, const ns::Dictionary& query)
{
    auto object = m_URLMap->objectForURL(text, query);
    if (!object)
        return nullptr;
    auto controller = std::dynamic_pointer_cast<ui::ViewController>(object);
    if (!controller) {
        ns::log("Navigator: the object for \"" + text + "\" is not a screen controller");
        return nullptr;
    }
    // Only a URL that produced a screen controller is remembered, so that it can be saved later.
    remember(controller, text);
    return controller;
}

void Navigator::remember(const ns::Ref<ui::ViewController>& controller, const std::string& text)
{
    // Dead controllers and an older entry for this controller are dropped, so each live controller
    // keeps only its latest URL.
    std::erase_if(m_URLs, [&](const auto& entry) {
        auto known = entry.first.lock();
        return !known || known == controller;
    });
    m_URLs.emplace_back(controller, text);
}

std::string Navigator::URLForViewController(const ns::Ref<ui::ViewController>& controller) const
{
    for (const auto& [known, text] : m_URLs) {
        if (known.lock() == controller)
            return text;
    }
    // An empty result means the controller was not made from a URL. Persisting skips it.
    return {};
}

bool Navigator::bringToFront(const ns::Ref<ui::ViewController>& controller, bool animated)
{
    // The root counts as in front and nothing is changed.
    if (controller == m_root)
        return true;
    // Whether the controller is this container or stands in its stack (which is then popped to it).
    auto standsIn = [&](const ns::Ref<ui::ViewController>& container) -> bool {
        if (container == controller)
            return true;
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(container);
        if (!navigation)
            return false;
        const auto& stack = navigation->viewControllers();
        if (std::find(stack.begin(), stack.end(), controller) == stack.end())
            return false;
        // Standing in a stack pops that stack back to the controller as a side effect.
        if (navigation->topViewController() != controller)
            navigation->popToViewController(controller, animated);
        return true;
    };
    if (m_window) {
        // Presented screens are checked first, since they cover the root.
        for (const auto& presented : m_window->presentedViewControllers()) {
            if (standsIn(presented))
                return true;
        }
    }
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(m_root)) {
        const auto& children = tabs->viewControllers();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (standsIn(children[i])) {
                // A controller found in a tab also makes that tab the selected one.
                if (tabs->selectedIndex() != i)
                    tabs->setSelectedIndex(i);
                return true;
            }
        }
        // Under a tab bar root, a controller in no tab and in no presented screen is not shown.
        return false;
    }
    return standsIn(m_root);
}

ns::Ref<ui::ViewController> Navigator::show(const ns::Ref<ui::ViewController>& controller, bool animated,
    ui::ViewAnimationTransition transition)
{
    if (!m_root) {
        // A navigation or tab bar controller becomes the root as it is. Any other controller is
        // wrapped in a new navigation controller.
        const bool container = std::dynamic_pointer_cast<ui::NavigationController>(controller)
            || std::dynamic_pointer_cast<ui::TabBarController>(controller);
        m_root = container ? controller : ns::alloc<ui::NavigationController>()->initWithRootViewController(controller);
        auto shownWindow = window();
        shownWindow->setRootViewController(m_root);
        shownWindow->makeKeyAndVisible();
        // The controller passed in is returned, not its wrapper.
        return controller;
    }
    // A controller already on screen is brought forward instead of being shown twice.
    if (bringToFront(controller, animated))
        return controller;
    auto navigation = frontNavigationController();
    const bool container = std::dynamic_pointer_cast<ui::NavigationController>(controller)
        || std::dynamic_pointer_cast<ui::TabBarController>(controller);
    if (!navigation || container) {
        // Nothing to push on (or a whole container to show): present it over the front screen.
        auto presenter = frontViewController();
        // The presenter is the topmost presented screen, since a screen with a presentation cannot
        // present another.
        while (presenter->presentedViewController())
            presenter = presenter->presentedViewController();
        auto presented = container ? controller : ns::alloc<ui::NavigationController>()->initWithRootViewController(controller);
        presenter->presentViewController(presented, animated);
        return controller;
    }
    // A named transition replaces the plain push animation.
    if (transition != ui::ViewAnimationTransition::None)
        navigation->pushViewControllerWithTransition(controller, transition);
    else
        navigation->pushViewController(controller, animated);
    return controller;
}

void Navigator::setTabURLs(const ns::Ref<ui::TabBarController>& tabBarController, const std::vector<std::string>& urls)
{
    if (!tabBarController)
        return;
    std::vector<ns::Ref<ui::ViewController>> controllers;
    for (const auto& url : urls) {
        auto controller = viewControllerForURL(url);
        if (!controller) {
            ns::log("Navigator: no tab for \"" + url + "\"");
            // A URL with no controller leaves no tab, so the tab bar can get fewer tabs than URLs.
            continue;
        }
        if (std::dynamic_pointer_cast<ui::NavigationController>(controller))
            controllers.push_back(controller);
        else
            controllers.push_back(ns::alloc<ui::NavigationController>()->initWithRootViewController(controller));
    }
    tabBarController->setViewControllers(std::move(controllers));
}

void Navigator::reload()
{
    // Only a visible screen that shows a model can reload.
    if (auto model = std::dynamic_pointer_cast<ModelViewController>(visibleViewController()))
        model->reload();
}

void Navigator::shakeDetected()
{
    if (supportsShakeToReload)
        reload();
}

void Navigator::persistViewControllers()
{
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    if (persistenceMode == PersistenceMode::None || !m_root) {
        // With persistence off, the saved navigation is erased. With no root yet, what was saved
        // before is kept.
        if (persistenceMode == PersistenceMode::None)
            defaults.removeObjectForKey(kPersistenceKey);
        return;
    }
    // The chain runs from the root down the front navigation stack, in push order.
    std::vector<ns::Ref<ui::ViewController>> chain { m_root };
    if (auto navigation = frontNavigationController()) {
        for (const auto& controller : navigation->viewControllers())
            chain.push_back(controller);
    }
    ns::Array saved;
    for (const auto& controller : chain) {
        const auto text = URLForViewController(controller);
        // Controllers without a URL, such as the navigation wrappers, leave no entry.
        if (text.empty())
            continue;
        ns::Dictionary entry { { kURLKey, ns::Value(text) } };
        if (auto framed = std::dynamic_pointer_cast<ViewController>(controller)) {
            ns::Dictionary state;
            framed->persistView(state);
            // An empty view state is left out of the entry.
            if (!state.empty())
                entry[kStateKey] = ns::Value(std::move(state));
        }
        saved.emplace_back(std::move(entry));
        // In Top mode only the first entry with a URL is saved.
        if (persistenceMode == PersistenceMode::Top)
            break;
    }
    // The whole saved list is replaced on every save.
    defaults.setObject(ns::Value(std::move(saved)), kPersistenceKey);
}

ns::Ref<ui::ViewController> Navigator::restoreViewControllers()
{
    if (persistenceMode == PersistenceMode::None)
        return nullptr;
    const auto saved = ns::UserDefaults::standardUserDefaults().arrayForKey(kPersistenceKey);
    if (!saved)
        return nullptr;
    // m_restoring stops openURLAction from saving while entries are replayed. The list is saved
    // only after a later open.
    m_restoring = true;
    ns::Ref<ui::ViewController> last;
    for (const auto& entry : *saved) {
        if (!entry.isDictionary())
            continue;
        const auto& fields = entry.asDictionary();
        const auto url = fields.find(kURLKey);
        if (url == fields.end() || !url->second.isText())
            continue;
        auto action = URLAction::actionWithURLPath(url->second.asText());
        // Each entry is opened as a fresh open would be: made root, pushed, presented or brought
        // forward.
        auto controller = openURLAction(action);
        if (!controller)
            continue;
        last = controller;
        const auto state = fields.find(kStateKey);
        auto framed = std::dynamic_pointer_cast<ViewController>(controller);
        // The view state is applied after the screen is shown, and only when the entry holds a
        // dictionary.
        if (framed && state != fields.end() && state->second.isDictionary())
            framed->restoreView(state->second.asDictionary());
    }
    m_restoring = false;
    // The last screen reopened is returned; it is null when no entry could be opened.
    return last;
}

} // namespace fw
