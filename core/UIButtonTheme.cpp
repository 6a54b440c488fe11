#include "core/UIButtonTheme.h"

#include "core/ThemeInfo.h"
#include "core/UIThemeSupport.h"

namespace {

template <class T>
void storeByType(std::int32_t type, T& day, T& night, const T& value)
{
    if (type == ThemeInfo::kDay)
        day = value;
    else if (type == ThemeInfo::kNight)
        night = value;
}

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
    showsTouchWhenHighlighted = true;
    return self<ui::View>();
}

void UIButtonTheme::setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix)
{
    storeByType(type, dayNormalImagePath, nightNormalImagePath, name);
    storeByType(type, dayNormalImageSuffix, nightNormalImageSuffix, suffix);
}

void UIButtonTheme::setHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    storeByType(type, dayHighLightImagePath, nightHighLightImagePath, name);
    storeByType(type, dayHighLightImageSuffix, nightHighLightImageSuffix, suffix);
}

void UIButtonTheme::setBackGroundImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    storeByType(type, dayNormalBackGroundImagePath, nightNormalBackGroundImagePath, name);
    storeByType(type, dayNormalBackGroundImageSuffix, nightNormalBackGroundImageSuffix, suffix);
}

void UIButtonTheme::setBackGroundHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
    const std::optional<std::string>& suffix)
{
    storeByType(type, dayHighLightBackGroundImagePath, nightHighLightBackGroundImagePath, name);
    storeByType(type, dayHighLightBackGroundImageSuffix, nightHighLightBackGroundImageSuffix, suffix);
}

void UIButtonTheme::setTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color)
{
    storeByType(type, dayNormalTitleColor, nightNormalTitleColor, color);
}

void UIButtonTheme::setHighLightTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color)
{
    storeByType(type, dayHighLightTitleColor, nightHighLightTitleColor, color);
}

void UIButtonTheme::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const bool day = UIThemeSupport::isDay(theme);
    auto load = [&](const std::optional<std::string>& name, const std::optional<std::string>& suffix) {
        return UIThemeSupport::loadImage(name, suffix, isreadinmemory);
    };
    if (const auto& name = day ? dayNormalImagePath : nightNormalImagePath)
        setImage(load(name, day ? dayNormalImageSuffix : nightNormalImageSuffix), ui::ControlStates::Normal);
    if (const auto& name = day ? dayHighLightImagePath : nightHighLightImagePath) {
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
    if (const auto& color = day ? dayHighLightTitleColor : nightHighLightTitleColor)
        setTitleColor(*color, ui::ControlStates::Highlighted);
    UIThemeSupport::forwardToSubviews(*this, theme);
}
