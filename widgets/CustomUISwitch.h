#pragma once
// An ON/OFF switch drawn as a strip of pictures and labels sliding behind a rounded, clipped frame: in the
// OFF position the thumb stands at the left end with "OFF" beside it, in the ON position the strip moves
// right by the frame's width less the thumb's, so the thumb stands at the right end with "ON" at the left.
// A touch that ends inside toggles it (animated) before the touch-up-inside actions go out, so an owner
// listening for them reads the new value. OFF at creation. Main thread only.

#include "core/UIThemeDelegate.h"
#include "uikit/Button.h"

#include <cstdint>
#include <string>

class UIImageViewTheme;
class UILabelTheme;
class UIViewTheme;

class CustomUISwitch : public ui::Button, public UIThemeDelegate {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    bool on() const { return m_on; }
    // Moves to the position at once.
    void setOn(bool on);
    // Moves the strip to the position of the flag.
    void ChangeFrame(bool on);
    // Moves the strip to the current position in an animation.
    void ChangeAnimationShow();
    void animationFinish(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context);

    void endTrackingWithTouch(const ns::Ref<ui::Touch>& touch) override;
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    ns::Ref<UIImageViewTheme> backgroundview;
    ns::Ref<UIImageViewTheme> switchview;
    ns::Ref<UILabelTheme> offlabel;
    ns::Ref<UILabelTheme> onlabel;
    // The sliding strip that holds the labels and the thumb.
    const ns::Ref<UIViewTheme>& backview() const { return m_backview; }

private:
    ns::Ref<UILabelTheme> makeLabel(const std::string& text, double x, double height) const;

    bool m_on = false;
    ns::Ref<UIViewTheme> m_backview;
    std::int32_t m_switchwidth = 34;
};
