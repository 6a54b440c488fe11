/*
 * Sets up a themed image view and applies a theme to it. The setters store the day or night name
 * and suffix by type code. chanageTheme chooses the variants for the theme, loads both images,
 * sets the border colour if one is given, then either paints the image as a pattern background or
 * fills the image slots, and finally forwards the theme to the subviews.
 */
#include "core/UIImageViewTheme.h"

#include "core/UIThemeSupport.h"
#include "uikit/Layer.h"

ns::Ref<ui::View> UIImageViewTheme::initWithFrame(const ui::Rect& frame)
{
    if (!ui::ImageView::initWithFrame(frame))
        return nullptr;
    // Touches are enabled here, unlike the plain image view; subclasses such as the sign view
    // switch them off again.
    userInteractionEnabled = true;
    isUseColor = false;
    isreadinmemory = false;
    return self<ui::View>();
}

void UIImageViewTheme::setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix)
{
    UIThemeSupport::storeByType(type, dayImagePath, nightImagePath, name);
    UIThemeSupport::storeByType(type, dayImageSuffix, nightImageSuffix, suffix);
}

void UIImageViewTheme::setHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    UIThemeSupport::storeByType(type, dayHighLightImagePath, nightHighLightImagePath, name);
    UIThemeSupport::storeByType(type, dayHighLightImageSuffix, nightHighLightImageSuffix, suffix);
}

void UIImageViewTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const bool day = UIThemeSupport::isDay(theme);
    // Both images are loaded before the mode is chosen. An unset name gives null, and that null
    // later clears its slot.
    auto image = UIThemeSupport::loadImage(day ? dayImagePath : nightImagePath, day ? dayImageSuffix : nightImageSuffix, isreadinmemory);
    auto highlighted = UIThemeSupport::loadImage(day ? dayHighLightImagePath : nightHighLightImagePath,
        day ? dayHighLightImageSuffix : nightHighLightImageSuffix, isreadinmemory);
    // An unset border colour keeps whatever border the layer already has.
    if (const auto& border = day ? dayBorderColor : nightBorderColor)
        layer()->borderColor = *border;
    // Pattern mode with no image found falls through to the else branch, which sets a null image
    // and the highlighted image.
    if (isUseColor && image) {
        setBackgroundColor(ui::Color::withPatternImage(image));
    } else {
        setImage(image);
        setHighlightedImage(highlighted);
    }
    UIThemeSupport::forwardToSubviews(*this, theme);
}
