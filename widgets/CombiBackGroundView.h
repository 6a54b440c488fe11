#pragma once
// A three-part background: a 13-point top cap, a middle that stretches with the height and a 13-point bottom
// cap, each a plain image view with a day and a night image read from the bundle when a theme is applied.
// The middle image may instead tile as a pattern background (isUseColor). A view shorter than the two caps
// gets an empty middle rather than a negative one. Touches that begin or end on it go to its delegate, when
// the delegate takes touches, and nowhere else. Main thread.

#include "core/UIThemeDelegate.h"
#include "uikit/View.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class ImageView;
}

class CombiBackGroundView : public ui::View, public UIThemeDelegate {
public:
    static constexpr double kCapHeight = 13;
    enum Position : std::int32_t { kTop = 1, kMiddle = 2, kBottom = 3 };

    ns::Ref<ui::ImageView> topview, middleview, bottomview;
    std::optional<std::string> dayTopImagePath, dayTopImageSuffix;
    std::optional<std::string> dayMiddleImagePath, dayMiddleImageSuffix;
    std::optional<std::string> dayBottomImagePath, dayBottomImageSuffix;
    std::optional<std::string> nightTopImagePath, nightTopImageSuffix;
    std::optional<std::string> nightMiddleImagePath, nightMiddleImageSuffix;
    std::optional<std::string> nightBottomImagePath, nightBottomImageSuffix;
    bool isUseColor = false;

    ns::Ref<ns::Object> delegate() const { return m_delegate.lock(); }
    // Not retained; it is told of touches when it is a responder.
    void setDelegate(const ns::Ref<ns::Object>& delegate) { m_delegate = delegate; }

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    // Type 1 stores a day name, 2 a night one; position 1 top, 2 middle, 3 bottom. Anything else is ignored.
    void setImagePathByType(std::int32_t type, const std::optional<std::string>& name, const std::optional<std::string>& suffix,
        std::int32_t position);

    // Shows the theme's image for each position that has a name (a position without one keeps what it
    // shows), then hands the theme on.
    void chanageTheme(ns::Ref<ThemeInfo> theme) override;

    void touchesBegan(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;

private:
    struct ImageName {
        std::optional<std::string>* name;
        std::optional<std::string>* suffix;
    };
    // The fields that hold the name of the type and position; null fields for any other.
    ImageName imageName(std::int32_t type, std::int32_t position);
    ns::Ref<ui::Responder> touchDelegate() const;

    ns::Weak<ns::Object> m_delegate;
};
