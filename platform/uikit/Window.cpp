/*
 * Puts the root controller's view and the views of presented controllers into the window and sends
 * them their appearance calls. setRootViewController swaps one root view for another: the begin
 * calls come before the view swap and the end calls after it, and they are sent only while the
 * window is shown and nothing is presented over the root. controllerFrame decides where each
 * controller's view stands, and layoutControllerViews applies it again. makeKeyAndVisible sends
 * the first appearance to the front controller, once. The key window itself is kept by the shared
 * application.
 */
#include "uikit/Window.h"

#include "uikit/Application.h"
#include "uikit/Screen.h"
#include "uikit/ViewController.h"

namespace ui {

ns::Ref<View> Window::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    return self<View>();
}

void Window::setRootViewController(const ns::Ref<ViewController>& controller)
{
    // Setting the same controller again returns early, so no appearance calls are repeated.
    if (controller == m_rootViewController)
        return;
    if (controller)
        controller->view(); // loaded before anything is told
    auto old = m_rootViewController;
    // A root covered by a presented screen is not seen.
    bool shown = isShown() && presentedViewControllers().empty();
    if (old) {
        if (shown)
            old->beginAppearanceTransition(false, false);
        // The isViewLoaded check comes first so that an old view that was never loaded is not
        // loaded just to be removed; a view that has since moved to another superview is left
        // alone.
        if (old->isViewLoaded() && old->view()->superview().get() == this)
            old->view()->removeFromSuperview();
    }
    m_rootViewController = controller;
    if (controller) {
        auto view = controller->view();
        // The frame is set before the appearance call, so the controller sees its final size.
        view->setFrame(controllerFrame(*controller));
        view->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
        if (shown)
            controller->beginAppearanceTransition(true, false);
        // Below any presented screen.
        insertSubviewAtIndex(view, 0);
    }
    // Both end calls come after both begin calls and the view swap, so each controller sees its
    // view change between its begin and its end.
    if (shown) {
        if (old)
            old->endAppearanceTransition();
        if (controller)
            controller->endAppearanceTransition();
    }
}

Rect Window::controllerFrame(const ViewController& controller) const
{
    const Rect area = bounds();
    if (controller.wantsFullScreenLayout)
        return area;
    // The application frame in the window's coordinates, cut to the window.
    const Rect application = Screen::mainScreen().applicationFrame().offsetBy(area.minX() - frame().minX(), area.minY() - frame().minY());
    const Rect shared = area.intersection(application);
    // When the window lies wholly outside the application frame, the intersection is empty and the
    // controller gets the whole window.
    return shared.isEmpty() ? area : shared;
}

void Window::layoutControllerViews()
{
    std::vector<ns::Ref<ViewController>> controllers = presentedViewControllers();
    // The root goes first, so it is laid out before the presented controllers.
    if (m_rootViewController)
        controllers.insert(controllers.begin(), m_rootViewController);
    for (const auto& controller : controllers) {
        // Only views that stand in this window are moved; unloaded views are not loaded.
        if (controller->isViewLoaded() && controller->view()->superview().get() == this)
            controller->view()->setFrame(controllerFrame(*controller));
    }
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
    // Appearance is sent only on the first call; later calls only make the window key and unhide
    // it.
    if (m_madeVisible)
        return;
    m_madeVisible = true;
    // Only the front screen is seen: the root, or what is presented over it.
    if (auto front = frontViewController()) {
        front->beginAppearanceTransition(true, false);
        front->endAppearanceTransition();
    }
}

void Window::makeKeyWindow()
{
    Application::sharedApplication().setKeyWindow(self<Window>());
}

bool Window::isKeyWindow() const
{
    return Application::sharedApplication().keyWindow().get() == this;
}

ns::Ref<Window> Window::keyWindow()
{
    return Application::sharedApplication().keyWindow();
}

std::vector<ns::Ref<ViewController>> Window::presentedViewControllers() const
{
    std::vector<ns::Ref<ViewController>> result;
    for (const auto& entry : m_presented)
        if (auto controller = entry.lock())
            result.push_back(controller);
    return result;
}

ns::Ref<ViewController> Window::frontViewController() const
{
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it)
        if (auto controller = it->lock())
            return controller;
    return m_rootViewController;
}

} // namespace ui
