/*
 * Applies a themed text colour to a label, a text view or a text field through one template. Each
 * type receives the theme, sets its day or night text colour when that colour is set, and forwards
 * the theme to its subviews.
 */
#include "core/UIThemeTextViews.h"

#include "core/UIThemeSupport.h"

namespace {

// The overloads are chosen by the template's base: a label takes its colour through setTextColor,
// while the text view and text field take it by property assignment.
void applyTextColor(ui::Label& label, const ui::Color& color)
{
    label.setTextColor(color);
}

void applyTextColor(ui::TextView& view, const ui::Color& color)
{
    view.textColor = color;
}

void applyTextColor(ui::TextField& field, const ui::Color& color)
{
    field.textColor = color;
}

} // namespace

template <class Base>
void UITextColorTheme<Base>::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const std::optional<ui::Color>& color = UIThemeSupport::isDay(theme) ? dayTextColor : nightTextColor;
    if (color)
        applyTextColor(*this, *color);
    UIThemeSupport::forwardToSubviews(*this, theme);
}

// The template body lives only in this file; these explicit instantiations, paired with the extern
// declarations, are the only three bases that link.
template class UITextColorTheme<ui::Label>;
template class UITextColorTheme<ui::TextView>;
template class UITextColorTheme<ui::TextField>;
