#pragma once
// A themed button: day and night foreground and background images for the normal state and for the
// highlighted ones (highlighted, selected, selected highlighted), and title colours for normal and
// highlighted. Applying a theme sets, for each variant of that theme whose name is set, the images of its
// states (a missing image clears them; an unset name leaves them), then the title colours that are set.
// Main thread.

#include "core/UIThemeDelegate.h"
#include "uikit/Button.h"

#include <cstdint>
#include <optional>
#include <string>

class UIButtonTheme : public ui::Button, public UIThemeDelegate {
public:
    std::optional<std::string> dayNormalImagePath, dayNormalImageSuffix;
    std::optional<std::string> nightNormalImagePath, nightNormalImageSuffix;
    std::optional<std::string> dayHighLightImagePath, dayHighLightImageSuffix;
    std::optional<std::string> nightHighLightImagePath, nightHighLightImageSuffix;
    std::optional<std::string> dayNormalBackGroundImagePath, dayNormalBackGroundImageSuffix;
    std::optional<std::string> nightNormalBackGroundImagePath, nightNormalBackGroundImageSuffix;
    std::optional<std::string> dayHighLightBackGroundImagePath, dayHighLightBackGroundImageSuffix;
    std::optional<std::string> nightHighLightBackGroundImagePath, nightHighLightBackGroundImageSuffix;
    std::optional<ui::Color> dayNormalTitleColor, nightNormalTitleColor;
    std::optional<ui::Color> dayHighLightTitleColor, nightHighLightTitleColor;
    bool isreadinmemory = false;

    // Shows the touch while highlighted.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Type 1 stores the day fields, 2 the night ones; other types store nothing.
    void setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix);
    void setHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix);
    void setBackGroundImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix);
    void setBackGroundHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name,
        const std::optional<std::string>& suffix);
    void setTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color);
    void setHighLightTitleColorByType(std::int32_t type, const std::optional<ui::Color>& color);

    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};
