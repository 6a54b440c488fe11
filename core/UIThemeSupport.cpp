/*
 * Shared theme helpers for the themed views: choosing day or night from a theme record, passing a
 * theme one level down the view tree, and loading a variant image either from the named-image
 * cache or from a bundle file.
 */
#include "core/UIThemeSupport.h"

#include "core/ThemeInfo.h"
#include "core/UIThemeDelegate.h"
#include "foundation/Bundle.h"
#include "uikit/Image.h"
#include "uikit/View.h"

bool UIThemeSupport::isDay(const ns::Ref<ThemeInfo>& theme)
{
    // A null theme, and any code other than 1, counts as night.
    return theme && theme->theme == ThemeInfo::kDay;
}

void UIThemeSupport::forwardToSubviews(const ui::View& view, const ns::Ref<ThemeInfo>& theme)
{
    // The subview list is copied before the loop, so a subview that adds or removes views while it
    // themes itself does not disturb the iteration.
    for (const auto& subview : std::vector<ns::Ref<ui::View>>(view.subviews()))
        if (auto* themed = dynamic_cast<UIThemeDelegate*>(subview.get()))
            themed->chanageTheme(theme);
}

ns::Ref<ui::Image> UIThemeSupport::loadImage(const std::optional<std::string>& name, const std::optional<std::string>& suffix,
    bool readInMemory)
{
    if (!name)
        return nullptr;
    if (readInMemory)
        return ui::Image::imageNamed(*name + "." + suffix.value_or(""));
    auto path = ns::Bundle::mainBundle().pathForResource(*name, suffix.value_or(""));
    return path ? ui::Image::imageWithContentsOfFile(*path) : nullptr;
}
