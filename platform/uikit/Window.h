#pragma once
// The window at the root of a view tree. The application shows one key window. Its root controller's view
// and the views of the controllers presented in it stand below the status bar, as on the phone: they take
// the screen's application frame (the screen less the 20-point status bar while it shows), within the
// window; a controller that wants a full-screen layout takes the whole window. Hiding or showing the status
// bar lays them out again. A window is shown once made key and visible (and while not hidden): only then do
// its controllers get their appearance messages. Controllers presented modally in the window cover the
// root, the last one in front. Main thread only.

#include "uikit/View.h"

#include <vector>

namespace ui {

class ViewController;

class Window : public View {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    ns::Ref<ViewController> rootViewController() const { return m_rootViewController; }
    // Puts the controller's view in the window, in its controller frame, in place of the previous root's
    // view; the controllers get their appearance calls when the window is visible.
    void setRootViewController(const ns::Ref<ViewController>& controller);

    // Where the view of the root or of a presented controller stands, in the window's coordinates: the part
    // of the window inside the screen's application frame, or the whole window when the controller wants a
    // full-screen layout.
    Rect controllerFrame(const ViewController& controller) const;
    // Puts the root's and the presented controllers' views in their controller frames again (the status
    // bar was shown or hidden).
    void layoutControllerViews();

    // Makes this the application's key window and shows it.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // The key window of the process, if any.
    static ns::Ref<Window> keyWindow();
    // Whether the window was made visible and is not hidden.
    bool isShown() const { return m_madeVisible && !isHidden(); }

    // The controllers presented modally in this window, the front one last.
    std::vector<ns::Ref<ViewController>> presentedViewControllers() const;
    // The controller whose screen is in front: the last presented one, else the root.
    ns::Ref<ViewController> frontViewController() const;

private:
    friend class ViewController;

    ns::Ref<ViewController> m_rootViewController;
    std::vector<ns::Weak<ViewController>> m_presented;
    bool m_madeVisible = false;
};

} // namespace ui
