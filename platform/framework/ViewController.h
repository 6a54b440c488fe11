#pragma once
// The framework's base screen controller. The navigator makes it with initWithNavigatorURL (the route's
// text and its query) unless the route names another initialiser. When it appears it applies its
// navigation bar style and tint to the navigation controller's bar and its status bar style to the
// application, and it keeps whether it is appearing or has appeared. Its frozen state is what a
// navigator that persists screens saves for it (persistView) and hands back after reopening it
// (restoreView). Main thread only.

#include "foundation/Value.h"
#include "uikit/Application.h"
#include "uikit/BarMetrics.h"
#include "uikit/Color.h"
#include "uikit/ViewController.h"

#include <optional>
#include <string>

namespace fw {

class ViewController : public ui::ViewController {
public:

    // The navigator initialiser; the default is initWithNibName with no nib and no bundle.
    virtual ns::Ref<ui::ViewController> initWithNavigatorURL(const std::string& url, const ns::Dictionary& query);

    // The navigation bar's style and tint while this screen is shown; none leaves the bar's own.
    std::optional<ui::BarStyle> navigationBarStyle;
    std::optional<ui::Color> navigationBarTintColor;
    // The status bar's style while this screen is shown; none leaves the application's own.
    std::optional<ui::StatusBarStyle> statusBarStyle;

    // Between viewWillAppear and viewDidAppear.
    bool isViewAppearing() const { return m_isViewAppearing; }
    // From the first viewDidAppear on.
    bool hasViewAppeared() const { return m_hasViewAppeared; }

    // What the navigator saves for this screen and hands back when it reopens it.
    ns::Dictionary frozenState;
    // Fill the state to save (the default saves frozenState) and take it back (the default keeps it as
    // frozenState).
    virtual void persistView(ns::Dictionary& state);
    virtual void restoreView(const ns::Dictionary& state);

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool m_isViewAppearing = false;
    bool m_hasViewAppeared = false;
};

} // namespace fw
