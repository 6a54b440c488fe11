#pragma once
// The window at the root of a view tree. The application shows one key window; its root controller's
// view fills it. Main thread only.

#include "uikit/View.h"

namespace ui {

class ViewController;

class Window : public View {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    ns::Ref<ViewController> rootViewController() const { return m_rootViewController; }
    // Puts the controller's view in the window, filling it, in place of the previous root's view; the
    // controllers get their appearance calls when the window is visible.
    void setRootViewController(const ns::Ref<ViewController>& controller);

    // Makes this the application's key window and shows it.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

private:
    ns::Ref<ViewController> m_rootViewController;
};

} // namespace ui
