#pragma once
// The on/off switch. Its size is always the platform's 79 x 27 points. A tap (a touch that ends inside)
// turns it over and sends value-changed; setOn changes it without sending anything. Main thread only.

#include "uikit/Control.h"

#include <optional>

namespace ui {

class Image;

class Switch : public Control {
public:
    static constexpr Size kSize { 79, 27 };

    ns::Ref<View> initWithFrame(const Rect& frame) override;
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    std::optional<Color> onTintColor;
    std::optional<Color> tintColor;
    std::optional<Color> thumbTintColor;
    ns::Ref<Image> onImage;
    ns::Ref<Image> offImage;

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override { return kSize; }
    void endTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    std::string description() const override;
    // Reads as "switch on" or "switch off", a finger tap turning it over while enabled; paints its track
    // and thumb.
    ViewDescription describe() const override;

private:
    bool m_on = false;
};

} // namespace ui
