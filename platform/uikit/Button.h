#pragma once
// A button: per control state, a title, title colour, title shadow colour, image and background image.
// Asking for the value of a state that has none set gives the value of the normal state (the platform's
// fallback); the current* values are those of the button's state now. The title is shown by titleLabel
// and the image by imageView, two subviews the button makes and lays out in its content rectangle (the
// bounds less contentEdgeInsets, then titleEdgeInsets and imageEdgeInsets): image then title side by side,
// placed by the content alignment. They are updated as soon as a value or the state changes.
// Main thread only.

#include "uikit/Control.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

class Image;
class ImageView;
class Label;

enum class ButtonType : std::int64_t {
    Custom = 0,
    RoundedRect = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5,
};

class Button : public Control {
public:
    Button();
    ns::Ref<View> initWithFrame(const Rect& frame) override;
    // A new button of the type with a zero frame. Custom buttons have white titles and no look of their
    // own; rounded-rect buttons a blue bold title on a white background.
    static ns::Ref<Button> buttonWithType(ButtonType type);
    ButtonType buttonType() const { return m_type; }

    // Per-state values. Setting nothing (nullopt / null) removes the state's own value, so that it falls
    // back to the normal state's again.
    void setTitle(const std::optional<std::string>& title, ControlState state);
    void setTitleColor(const std::optional<Color>& color, ControlState state);
    void setTitleShadowColor(const std::optional<Color>& color, ControlState state);
    void setImage(const ns::Ref<Image>& image, ControlState state);
    void setBackgroundImage(const ns::Ref<Image>& image, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    std::optional<Color> titleColorForState(ControlState state) const;
    std::optional<Color> titleShadowColorForState(ControlState state) const;
    ns::Ref<Image> imageForState(ControlState state) const;
    ns::Ref<Image> backgroundImageForState(ControlState state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<Color> currentTitleColor() const { return titleColorForState(state()); }
    std::optional<Color> currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    ns::Ref<Image> currentImage() const { return imageForState(state()); }
    ns::Ref<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The subviews that show the title and the image; set their font, alignment and such directly.
    const ns::Ref<Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<ImageView>& imageView() const { return m_imageView; }

    EdgeInsets contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // Kept for the look (no glow or dimming is drawn).
    bool showsTouchWhenHighlighted = false;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    // While highlighted, the title's shadow offset is the reverse of the label's.
    bool reversesTitleShadowWhenHighlighted = false;

    // Geometry of the parts, in the button's coordinates.
    Rect backgroundRectForBounds(const Rect& bounds) const;
    Rect contentRectForBounds(const Rect& bounds) const;
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect imageRectForContentRect(const Rect& contentRect) const;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    // The image and the title side by side, plus the content insets.
    Size sizeThatFits(Size size) const override;
    // Draws the current background image over the bounds.
    void drawRect(const Rect& rect) override;
    std::string description() const override;
    // Reads as its title (else its image's name), in brackets while it cannot be tapped, " *" when
    // selected; paints its background image. The title and image subviews paint themselves.
    ViewDescription describe() const override;

private:
    template <class V>
    using PerState = std::map<ControlState, V>;

    // Puts the current values into the subviews and places them.
    void updateContent();
    Size titleSize() const;
    Size imageSize() const;

    ButtonType m_type = ButtonType::Custom;
    PerState<std::string> m_titles;
    PerState<Color> m_titleColors;
    PerState<Color> m_titleShadowColors;
    PerState<ns::Ref<Image>> m_images;
    PerState<ns::Ref<Image>> m_backgroundImages;
    ns::Ref<Label> m_titleLabel;
    ns::Ref<ImageView> m_imageView;
    EdgeInsets m_contentEdgeInsets;
    EdgeInsets m_titleEdgeInsets;
    EdgeInsets m_imageEdgeInsets;
    bool m_shadowReversed = false;
};

} // namespace ui
