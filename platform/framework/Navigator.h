#pragma once
// The URL navigator: opens screens by URL text through its URL map and keeps the window's controller
// hierarchy.
//
// Opening a text:
// - a text that is not a URL is refused with a log line;
// - a text that no specific pattern matches goes to the system (ui::Application::openURL) when its
//   scheme is one the app does not route (mail, phone, message, store and map schemes: any scheme that no
//   pattern names other than "http" and "https") or its host is listed in the device setting
//   "SystemURLHosts" (an array of host names, compared without regard to letter case); other texts fall
//   to "*";
// - the first controller shown becomes the window's root: a container (navigation or tab bar controller)
//   as it is, any other controller inside a new navigation controller;
// - later controllers are pushed on the front navigation controller (the selected tab's stack, or that of
//   a presented controller), with the action's or the route's view transition when there is one; with no
//   navigation controller in front, the controller is presented inside a new one;
// - a shared controller already in the hierarchy is brought to the front (its tab selected, its stack
//   popped to it) instead of being pushed twice.
//
// Persistence: mode 0 keeps nothing; mode 1 keeps the URL of the top-level screen (the first one shown),
// mode 2 of every screen on the front path (the root, then the front navigation stack), with each
// fw::ViewController's frozen state. They are saved in
// the user defaults under kPersistenceKey on every open and by persistViewControllers(), and reopened in
// order, without animation, by restoreViewControllers().
//
// One navigator per process (navigator(), a shared instance: a reset for tests forgets window, map and
// state). Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/ViewController.h"

#include <string>
#include <utility>
#include <vector>

namespace ns {
class Class;
}
namespace ui {
class NavigationController;
class TabBarController;
class Window;
}

namespace fw {

class URLAction;
class URLMap;

class Navigator : public ns::Object {
    struct Made {};

public:
    // What persistViewControllers() saves.
    enum class PersistenceMode { None = 0, Top = 1, All = 2 };
    static constexpr const char* kPersistenceKey = "fw.NavigatorURLs";

    explicit Navigator(Made);

    static Navigator& navigator();

    // The window; when none was set, one of windowClass() is made with screenBounds() on first use.
    ns::Ref<ui::Window> window();
    void setWindow(const ns::Ref<ui::Window>& window) { m_window = window; }
    // The class of the window the app makes for the navigator (ui::Window unless set).
    const ns::Class& windowClass() const { return *m_windowClass; }
    void setWindowClass(const ns::Class& cls) { m_windowClass = &cls; }

    PersistenceMode persistenceMode = PersistenceMode::None;
    // When set, shakeDetected() reloads the visible screen.
    bool supportsShakeToReload = false;

    fw::URLMap& URLMap() { return *m_URLMap; }

    ns::Ref<ui::ViewController> rootViewController() const { return m_root; }
    // The controller whose screen the user sees.
    ns::Ref<ui::ViewController> visibleViewController() const;
    // The top of the front navigation stack (the one the next open pushes on).
    ns::Ref<ui::ViewController> topViewController() const;

    // Opens the action; answers the controller shown, or null (handed to the system, refused, no route).
    ns::Ref<ui::ViewController> openURLAction(const ns::Ref<URLAction>& action);
    // The controller for a text, as the URL map gives it (query values for the navigator initialiser in
    // place of the text's own), without showing it; null when the map gives no screen controller.
    ns::Ref<ui::ViewController> viewControllerForURL(const std::string& text);
    ns::Ref<ui::ViewController> viewControllerForURL(const std::string& text, const ns::Dictionary& query);
    // Whether opening the text hands it to the system rather than showing a screen.
    bool isExternalURL(const std::string& text) const;
    // The URL the controller was opened or looked up with; empty when the navigator did not make it.
    std::string URLForViewController(const ns::Ref<ui::ViewController>& controller) const;

    // Each URL's controller from the map, wrapped in its own navigation controller unless it is one,
    // becomes the tab bar controller's list. URLs that give no controller are skipped with a log line.
    void setTabURLs(const ns::Ref<ui::TabBarController>& tabBarController, const std::vector<std::string>& urls);

    // The visible model controller reloads its model.
    void reload();
    // What a shake of the phone does (the application's kShakeNotification reaches it).
    void shakeDetected();

    // Saves the front stack's URLs as the persistence mode says (mode 0 removes what was saved).
    void persistViewControllers();
    // Reopens what was saved; answers the last controller reopened, or null (mode 0, nothing saved).
    ns::Ref<ui::ViewController> restoreViewControllers();

private:
    ns::Ref<ui::ViewController> show(const ns::Ref<ui::ViewController>& controller, bool animated,
        ui::ViewAnimationTransition transition);
    bool bringToFront(const ns::Ref<ui::ViewController>& controller, bool animated);
    // The screen in front: the one presented last in the window, else the root.
    ns::Ref<ui::ViewController> frontViewController() const;
    ns::Ref<ui::NavigationController> frontNavigationController() const;
    void remember(const ns::Ref<ui::ViewController>& controller, const std::string& text);

    ns::Ref<ui::Window> m_window;
    const ns::Class* m_windowClass;
    ns::Ref<fw::URLMap> m_URLMap;
    ns::Ref<ui::ViewController> m_root;
    // The URL each controller the navigator made came from.
    std::vector<std::pair<ns::Weak<ui::ViewController>, std::string>> m_URLs;
    bool m_restoring = false;
};

} // namespace fw
