/*
 * Keeps a button's day and night images, background images and title colours, and applies one set
 * when a theme arrives. The setters store only into the field pair the type code selects; nothing
 * visible changes until chanageTheme. chanageTheme picks the day or night field of each variant
 * and loads its image through UIThemeSupport, from the cache when isreadinmemory is set. It sets
 * the normal state, then the three highlighted states, then the title colours, and then passes the
 * theme on to the subviews.
 */
#include "core/UIButtonTheme.h"

#include "core/UIThemeSupport.h"

namespace {

// One highlighted image serves plain highlighted, selected and selected-highlighted, so a selected
// button looks like a pressed one.
constexpr ui::ControlState kHighlightedStates[] = {
    ui::ControlStates::Highlighted,
    ui::ControlStates::Selected,
    ui::ControlStates::Selected | ui::ControlStates::Highlighted,
};

} // namespace

ns::Ref<ui::View> UIButtonTheme::initWithFrame(const ui::Rect& frame)
{
    if (!ui::Button::initWithFrame(frame))
        return nullptr;
    // The system's touch glow is shown while highlighted, in addition to any highlight images set
    // here.
    showsTouchWhenHighlighted = true;
    return self<ui::View>();
}

void UIButtonTheme::setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix)
{
    // Name and suffix are stored under the same type, so they change as a pair. A type such as 0
    // or 3 leaves all four fields untouched.
    UIThemeSupport::storeByType(type, dayNormalImagePath, nightNormalImagePath, name);
    UIThemeSupport::storeByType(type, dayNormalImageSuffix, nightNormalImageSuffix, suffix);
}

void UIButtonTheme::setHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    UIThemeSupport::storeByType(type, dayHighLightImagePath, nightHighLightImagePath, name);
    UIThemeSupport::storeByType(type, dayHighLightImageSuffix, nightHighLightImageSuffix, suffix);
}

void UIButtonTheme::setBackGroundImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    UIThemeSupport::storeByType(type, dayNormalBackGroundImagePath, nightNormalBackGroundImagePath, name);
    UIThemeSupport::storeByType(type, dayNormalBackGroundImageSuffix, nightNormalBackGroundImageSuffix, suffix);
}

void UIButtonTheme::setBackGroundHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    UIThemeSupport::storeByType(type, dayHighLightBackGroundImagePath, nightHighLightBackGroundImagePath, name);
    UIThemeSupport::storeByType(type, dayHighLightBackGroundImageSuffix, nightHighLightBackGroundImageSuffix, suffix);
}

void UIButtonTheme::setTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color)
{
    UIThemeSupport::storeByType(type, dayNormalTitleColor, nightNormalTitleColor, color);
}

void UIButtonTheme::setHighLightTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color)
{
    UIThemeSupport::storeByType(type, dayHighLightTitleColor, nightHighLightTitleColor, color);
}

void UIButtonTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const bool day = UIThemeSupport::isDay(theme);
    // Every image of one theme change uses the same isreadinmemory mode.
    auto load = [&](const std::optional<std::string>& name, const std::optional<std::string>& suffix) {
        return UIThemeSupport::loadImage(name, suffix, isreadinmemory);
    };
    // The test is on the name being set. An unset name leaves the current image in place, but a
    // set name whose file is missing loads null and clears the image.
    if (const auto& name = day ? dayNormalImagePath : nightNormalImagePath)
        setImage(load(name, day ? dayNormalImageSuffix : nightNormalImageSuffix), ui::ControlStates::Normal);
    if (const auto& name = day ? dayHighLightImagePath : nightHighLightImagePath) {
        // Loaded once and then assigned to all three highlighted states.
        auto image = load(name, day ? dayHighLightImageSuffix : nightHighLightImageSuffix);
        for (ui::ControlState state : kHighlightedStates)
            setImage(image, state);
    }
    if (const auto& name = day ? dayNormalBackGroundImagePath : nightNormalBackGroundImagePath)
        setBackgroundImage(load(name, day ? dayNormalBackGroundImageSuffix : nightNormalBackGroundImageSuffix), ui::ControlStates::Normal);
    if (const auto& name = day ? dayHighLightBackGroundImagePath : nightHighLightBackGroundImagePath) {
        auto image = load(name, day ? dayHighLightBackGroundImageSuffix : nightHighLightBackGroundImageSuffix);
        for (ui::ControlState state : kHighlightedStates)
            setBackgroundImage(image, state);
    }
    if (const auto& color = day ? dayNormalTitleColor : nightNormalTitleColor)
        setTitleColor(*color, ui::ControlStates::Normal);
    // The highlighted title colour goes to the Highlighted state only; selected states keep
    // whatever title colour they had.
    if (const auto& color = day ? dayHighLightTitleColor : nightHighLightTitleColor)
        setTitleColor(*color, ui::ControlStates::Highlighted);
    // Subviews are themed after the button's own look has been applied.
    UIThemeSupport::forwardToSubviews(*this, theme);
}
