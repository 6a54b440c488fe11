#pragma once
// A segmented row of titled buttons (tags 10 + index) over a background picture, with a highlight picture
// that slides under the chosen button. Exactly one index is chosen, 0 at first. A tap on another button
// chooses it and sends the control's own touch-up-inside actions, so an owner listens on the control and
// reads selectIndex. Day and night looks for the pictures and the title colours. Main thread only.

#include "core/UIThemeDelegate.h"
#include "uikit/Color.h"
#include "uikit/Control.h"

#include <cstdint>
#include <string>
#include <vector>

class UIImageViewTheme;

class CustomSlideButtons : public ui::Control, public UIThemeDelegate {
public:
    static constexpr std::int64_t kButtonTagBase = 10;

    using ui::Control::initWithFrame;
    // One button per title, each the frame's width divided by the count (in whole points) wide.
    ns::Ref<CustomSlideButtons> initWithFrame(const ui::Rect& frame, const std::vector<std::string>& titles);
    // Chooses the index at once, without animation and without sending actions.
    void SetDefaultSelect(std::int64_t index);

    std::int64_t selectIndex() const { return m_selectIndex; }
    // Only stores the value.
    void setSelectIndex(std::int64_t index) { m_selectIndex = index; }

    // The buttons' touch-up-inside action.
    void onEvent(const ns::Ref<ns::Object>& sender);
    // The chosen button's title in the highlight colour in force, the others in the normal one.
    void changeTextColor();
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    ns::Ref<UIImageViewTheme> backimageview;
    ns::Ref<UIImageViewTheme> slideview;
    ui::Color DayHighlightTextColor;
    ui::Color DayNormalTextColor;
    ui::Color NightHighlightTextColor;
    ui::Color NightNormalTextColor;

private:
    ns::Ref<UIImageViewTheme> addThemedImage(const ui::Rect& frame, const std::string& dayName, const std::string& nightName);

    std::int64_t m_selectIndex = 0;
    ui::Color m_highlightTextColor;
    ui::Color m_normalTextColor;
};
