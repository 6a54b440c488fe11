#pragma once
// A themed image view: a day and a night image, highlighted image and border colour. Applying a theme shows
// the variants of that theme (an unset name clears the slot), or, in pattern mode (isUseColor) with an image
// found, paints the background with the image as a pattern and leaves the image slots as they are. Images
// come from the named-image cache (isreadinmemory) or from the bundle file. Setting a field changes nothing
// until the next chanageTheme. Main thread.

#include "core/UIThemeDelegate.h"
#include "uikit/Color.h"
#include "uikit/ImageView.h"

#include <cstdint>
#include <optional>
#include <string>

class UIImageViewTheme : public ui::ImageView, public UIThemeDelegate {
public:
    std::optional<std::string> dayImagePath, dayImageSuffix;
    std::optional<std::string> nightImagePath, nightImageSuffix;
    std::optional<std::string> dayHighLightImagePath, dayHighLightImageSuffix;
    std::optional<std::string> nightHighLightImagePath, nightHighLightImageSuffix;
    std::optional<ui::Color> dayBorderColor, nightBorderColor;
    bool isUseColor = false;
    bool isreadinmemory = false;

    // User interaction on, file mode, no pattern.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Type 1 stores the day fields, 2 the night ones; other types store nothing.
    void setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix);
    void setHighLightImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix);

    void chanageTheme(ns::Ref<ThemeInfo> theme) override;
};
