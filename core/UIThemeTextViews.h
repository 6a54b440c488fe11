#pragma once
// The themed text views: a label, a text view and a text field with a day and a night text colour. Applying
// a theme sets the text colour of that theme when it is set (an unset colour keeps the current one), then
// hands the theme on to the subviews. Main thread.

#include "core/UIThemeDelegate.h"
#include "uikit/Color.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"
#include "uikit/TextView.h"

#include <optional>

template <class Base>
class UITextColorTheme : public Base, public UIThemeDelegate {
public:
    std::optional<ui::Color> dayTextColor;
    std::optional<ui::Color> nightTextColor;

    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};

class UILabelTheme : public UITextColorTheme<ui::Label> {
};
class UITextViewTheme : public UITextColorTheme<ui::TextView> {
};
class UITextFieldTheme : public UITextColorTheme<ui::TextField> {
};

extern template class UITextColorTheme<ui::Label>;
extern template class UITextColorTheme<ui::TextView>;
extern template class UITextColorTheme<ui::TextField>;
