#pragma once
// A slider: a value between a minimum and a maximum (single precision, as the platform's), a thumb image
// per control state and the two track images. setValue clamps to the range and sends nothing; a touch
// moves the value to where it is along the track and sends value-changed while it moves when continuous,
// else once when it ends. Main thread only.

#include "uikit/Control.h"

#include <map>
#include <optional>

namespace ui {

class Image;

class Slider : public Control {
public:
    ns::Ref<View> initWithFrame(const Rect& frame) override;

    float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_minimumValue; }
    // Changing the range clamps the value again (and the other end when they cross).
    void setMinimumValue(float value);
    float maximumValue() const { return m_maximumValue; }
    void setMaximumValue(float value);
    bool continuous = true;

    std::optional<Color> minimumTrackTintColor;
    std::optional<Color> maximumTrackTintColor;
    std::optional<Color> thumbTintColor;
    ns::Ref<Image> minimumValueImage;
    ns::Ref<Image> maximumValueImage;

    // Per-state images with the fallback to the normal state, as a button's.
    void setThumbImage(const ns::Ref<Image>& image, ControlState state);
    void setMinimumTrackImage(const ns::Ref<Image>& image, ControlState state);
    void setMaximumTrackImage(const ns::Ref<Image>& image, ControlState state);
    ns::Ref<Image> thumbImageForState(ControlState state) const;
    ns::Ref<Image> minimumTrackImageForState(ControlState state) const;
    ns::Ref<Image> maximumTrackImageForState(ControlState state) const;
    ns::Ref<Image> currentThumbImage() const { return thumbImageForState(state()); }

    // The value a point along the track stands for (x in the bounds, clamped to the range), and the point
    // on the track (at mid-height) a value stands at.
    float valueForPoint(Point point) const;
    Point pointForValue(float value) const;
    // What a finger does that drags the thumb to the value (clamped to the range): it touches down where the
    // thumb is, moves along the track in a few steps to the value's point and lifts there. The control
    // events follow from the touch: touch down, value changed as the value moves (once at the end when not
    // continuous), touch up inside. Does nothing while the slider is disabled.
    void slideTo(float value);

    Size sizeThatFits(Size size) const override;
    bool beginTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    bool continueTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    void endTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    std::string description() const override;
    // Reads as "slider" and its value; paints the track, the part up to the value and the thumb.
    ViewDescription describe() const override;

protected:
    // slideTo, while the slider is enabled.
    std::function<void(double value)> slideAction() const override;
    // The track's far end counts as inside: a thumb dragged to the maximum is let go on the slider.
    bool isInsideForTracking(Point point) const override;

private:
    using Images = std::map<ControlState, ns::Ref<Image>>;
    static ns::Ref<Image> lookUp(const Images& images, ControlState state);
    static void store(Images& images, const ns::Ref<Image>& image, ControlState state);
    void trackTo(const ns::Ref<Touch>& touch);

    float m_value = 0;
    float m_minimumValue = 0;
    float m_maximumValue = 1;
    bool m_movedWhileTracking = false;
    Images m_thumbImages;
    Images m_minimumTrackImages;
    Images m_maximumTrackImages;
};

} // namespace ui
