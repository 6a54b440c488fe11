/*
 * Makes screens from class names through makeRootScreen, which looks the class up, makes an
 * instance and keeps it only when it is a CoreRootViewController that initialises with the frame.
 * The root set-up and each later push both go through it, so both turn away the same names.
 */
#include "core/CoreNavigationController.h"

#include "core/CoreRootViewController.h"
#include "foundation/Class.h"
#include "uikit/NavigationBar.h"

namespace {

// A new, initialised screen of the named class when it belongs to the root-screen family.
ns::Ref<CoreRootViewController> makeRootScreen(const std::string& className, const ui::Rect& frame)
{
    const ns::Class* cls = ns::Class::named(className);
    if (!cls)
        return nullptr;
    // The cast is what turns away a known class outside the family: it yields null here.
    auto screen = std::dynamic_pointer_cast<CoreRootViewController>(cls->alloc());
    if (!screen || !screen->initWithFrame(frame))
        return nullptr;
    return screen;
}

} // namespace

ns::Ref<CoreNavigationController> CoreNavigationController::initWithRootViewControllerByName(const std::string& className, const ui::Rect& frame)
{
    auto root = makeRootScreen(className, frame);
    if (!root || !initWithRootViewController(root))
        return nullptr;
    navigationBar()->barStyle = ui::BarStyle::BlackTranslucent;
    setNavigationBarHidden(true, false);
    // The delegate is this controller itself, so its empty will-show and did-show handlers receive
    // the navigation events.
    setDelegate(self<CoreNavigationController>());
    return self<CoreNavigationController>();
}

void CoreNavigationController::navigationToControllerByName(const std::string& className, const ui::Rect& frame)
{
    if (auto screen = makeRootScreen(className, frame))
        pushViewController(screen, true);
}
