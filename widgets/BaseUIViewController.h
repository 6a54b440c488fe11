#pragma once
// The base screen of the widget kit: a themed image view as the screen's view with a 44-point themed top
// bar holding a centred title, a back button and a search button. Both buttons are hidden until a
// subclass shows them; the back button pops the screen, and the search button does nothing until a subclass
// gives SearchEvent its meaning. The screen follows "Notification_Setting_ChangeTheme" for its whole life
// and stands upright only. Main thread.

#include "core/UIThemeDelegate.h"
#include "foundation/NoticeName.h"
#include "uikit/Geometry.h"
#include "uikit/ViewController.h"

class UIButtonTheme;
class UIImageViewTheme;
class UILabelTheme;

class BaseUIViewController : public ui::ViewController, public UIThemeDelegate {
public:
    // Asks every screen that follows it to apply the current theme.
    static constexpr ns::NoticeName<ns::NoObject> kChangeThemeNotification { "Notification_Setting_ChangeTheme" };
    static constexpr double kBarHeight = 44;

    ns::Ref<UIImageViewTheme> NavigationBar;
    ns::Ref<UIButtonTheme> btn_Back;
    ns::Ref<UIButtonTheme> btn_Search;
    ns::Ref<UILabelTheme> titleLabel;

    // Builds the view in the frame, the bar with its title and buttons, and starts following the theme.
    virtual ns::Ref<BaseUIViewController> initWithFrame(const ui::Rect& frame);

    // Pops the screen from its navigation controller, animated.
    void BackEvent(const ns::Ref<ns::Object>& sender);
    virtual void SearchEvent(const ns::Ref<ns::Object>& sender);
    // Applies the theme the settings hold now.
    void onChangeMode();

    // Hands the theme to every subview of the view that answers it.
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;

private:
    void buildBar(double width);
};
