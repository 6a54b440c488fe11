/*
 * Keeps a float value inside a minimum–maximum range and lets touches move it. The tracking
 * callbacks route each touch through trackTo, which maps the touch's x to a value with
 * valueForPoint, clamps it with setValue and sends value-changed either on every change
 * (continuous) or once at the end. slideTo drives the same path by sending synthetic touches, and
 * describe paints the track and thumb from the current value and range.
 */
#include "uikit/Slider.h"

#include "foundation/Format.h"
#include "uikit/EventDispatch.h"
#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

ns::Ref<View> Slider::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

void Slider::setValue(float value, bool animated)
{
    // NaN goes to the minimum: it compares false with everything and would otherwise stay.
    m_value = value == value ? std::clamp(value, m_minimumValue, m_maximumValue) : m_minimumValue;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float value)
{
    m_minimumValue = value;
    // Pushing the maximum up when the new minimum passes it keeps min <= max. For example, a
    // minimum of 5 with a maximum of 1 makes both 5, and the value then clamps to 5.
    m_maximumValue = std::max(m_maximumValue, value);
    setValue(m_value);
}

void Slider::setMaximumValue(float value)
{
    m_maximumValue = value;
    m_minimumValue = std::min(m_minimumValue, value);
    setValue(m_value);
}

ns::Ref<Image> Slider::lookUp(const Images& images, ControlState state)
{
    // Tries the exact state first, then the normal state's image, then answers null.
    if (auto found = images.find(state); found != images.end())
        return found->second;
    if (auto normal = images.find(ControlStates::Normal); normal != images.end())
        return normal->second;
    return nullptr;
}

void Slider::store(Images& images, const ns::Ref<Image>& image, ControlState state)
{
    // A null image erases the entry, so that state falls back to the normal image again.
    if (image)
        images[state] = image;
    else
        images.erase(state);
}

void Slider::setThumbImage(const ns::Ref<Image>& image, ControlState state)
{
    store(m_thumbImages, image, state);
}

void Slider::setMinimumTrackImage(const ns::Ref<Image>& image, ControlState state)
{
    store(m_minimumTrackImages, image, state);
}

void Slider::setMaximumTrackImage(const ns::Ref<Image>& image, ControlState state)
{
    store(m_maximumTrackImages, image, state);
}

ns::Ref<Image> Slider::thumbImageForState(ControlState state) const
{
    return lookUp(m_thumbImages, state);
}

ns::Ref<Image> Slider::minimumTrackImageForState(ControlState state) const
{
    return lookUp(m_minimumTrackImages, state);
}

ns::Ref<Image> Slider::maximumTrackImageForState(ControlState state) const
{
    return lookUp(m_maximumTrackImages, state);
}

float Slider::valueForPoint(Point point) const
{
    const double width = bounds().width();
    // With zero or negative width, every point maps to the minimum.
    const double fraction = width > 0 ? std::clamp(point.x / width, 0.0, 1.0) : 0.0;
    return m_minimumValue + static_cast<float>(fraction) * (m_maximumValue - m_minimumValue);
}

Point Slider::pointForValue(float value) const
{
    const Rect area = bounds();
    const double range = static_cast<double>(m_maximumValue - m_minimumValue);
    // An empty or inverted range puts every value at the start of the track.
    const double fraction = range > 0 ? std::clamp(static_cast<double>(value - m_minimumValue) / range, 0.0, 1.0) : 0.0;
    return { area.width() * fraction, area.midY() };
}

void Slider::slideTo(float value)
{
    if (!isEnabled())
        return;
    constexpr int kSlideSteps = 4;
    // The strong reference keeps the slider alive while the touches and their actions run.
    auto keep = self<Slider>();
    const float target = value == value ? std::clamp(value, m_minimumValue, m_maximumValue) : m_minimumValue;
    // The thumb is touched inside the track (its far end lies on the bounds' edge).
    const Rect area = bounds();
    Point from = pointForValue(m_value);
    // Clamps the touch-down point to at most half a point before the right edge, so it stays
    // inside the bounds even when the value sits at the maximum.
    from.x = std::clamp(from.x, area.minX(), std::max(area.minX(), area.maxX() - 0.5));
    const Point to = pointForValue(target);
    // If the touch-down is not delivered, no move or end touch follows.
    if (!EventDispatch::sendTouches(keep, from, Touch::Phase::Began))
        return;
    for (int step = 1; step <= kSlideSteps; ++step) {
        const double share = static_cast<double>(step) / kSlideSteps;
        // Sends four evenly spaced moves, with the last one exactly at the target so no rounding
        // is left. For example, from.x 0 to 100 gives 25, 50, 75 and 100.
        const Point at = step == kSlideSteps ? to : Point { from.x + (to.x - from.x) * share, from.y };
        EventDispatch::sendTouches(keep, at, Touch::Phase::Moved);
    }
    EventDispatch::sendTouches(keep, to, Touch::Phase::Ended);
}

bool Slider::isInsideForTracking(Point point) const
{
    const Rect area = bounds();
    // The right edge is inclusive and the bottom edge is not.
    return point.x >= area.minX() && point.x <= area.maxX() && point.y >= area.minY() && point.y < area.maxY();
}

std::function<void(double)> Slider::slideAction() const
{
    if (!isEnabled())
        return nullptr;
    // Captures the slider weakly, so the action neither keeps it alive nor acts after it is gone.
    return [weak = weakView(*this)](double value) {
        if (auto slider = weak.lock())
            slider->slideTo(static_cast<float>(value));
    };
}

Size Slider::sizeThatFits(Size size) const
{
    // Keeps the current width and ignores the proposed size.
    return { bounds().width(), 23 };
}

void Slider::trackTo(const ns::Ref<Touch>& touch)
{
    const float before = m_value;
    setValue(valueForPoint(touch->locationInView(self<View>())));
    // The flag stays set once any step of the gesture changed the value, so endTrackingWithTouch
    // can send a single value-changed.
    m_movedWhileTracking = m_movedWhileTracking || m_value != before;
    if (continuous && m_value != before)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool Slider::beginTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    m_movedWhileTracking = false;
    trackTo(touch);
    return true;
}

bool Slider::continueTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    trackTo(touch);
    return true;
}

void Slider::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    trackTo(touch);
    if (!continuous && m_movedWhileTracking)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Cleared here so the next gesture starts fresh.
    m_movedWhileTracking = false;
}

std::string Slider::description() const
{
    return ns::format("Slider %g", static_cast<double>(m_value));
}

ViewDescription Slider::describe() const
{
    constexpr double kSliderTrackHeight = 4;
    ViewDescription description = View::describe();
    description.role = ViewRole::Slider;
    description.readOwnElementsOnly();
    description.elements.push_back(ViewElement { .frame = bounds(), .text = ns::format("slider %.2f", static_cast<double>(m_value)) });
    const Rect area = bounds();
    const double thumb = std::min(area.height(), 23.0);
    const double range = static_cast<double>(m_maximumValue - m_minimumValue);
    const double fraction = range > 0 ? static_cast<double>(m_value - m_minimumValue) / range : 0;
    // The thumb travels over the width minus its own size, so it stays inside the bounds. For
    // example, width 200, thumb 23 and fraction 0.5 give thumbX = 88.5.
    const double thumbX = area.minX() + (area.width() - thumb) * fraction;
    const double trackY = area.midY() - kSliderTrackHeight / 2;
    description.drawings.push_back(ShapeDrawing { Rect(area.minX(), trackY, area.width(), kSliderTrackHeight),
        maximumTrackTintColor.value_or(Color::lightGrayColor()), kSliderTrackHeight / 2 });
    // The filled part of the track ends at the thumb's centre.
    description.drawings.push_back(ShapeDrawing { Rect(area.minX(), trackY, thumbX + thumb / 2 - area.minX(), kSliderTrackHeight),
        minimumTrackTintColor.value_or(Color(0, 0.48, 1)), kSliderTrackHeight / 2 });
    const Rect thumbRect(thumbX, area.midY() - thumb / 2, thumb, thumb);
    if (auto image = currentThumbImage()) {
        description.drawings.push_back(PictureDrawing { thumbRect, image });
    } else {
        // Without an image, the thumb is a light grey disc with a tinted disc inset half a point
        // over it, which leaves a thin rim.
        description.drawings.push_back(ShapeDrawing { thumbRect, Color::lightGrayColor(), thumb / 2 });
        description.drawings.push_back(ShapeDrawing { thumbRect.insetBy(0.5, 0.5), thumbTintColor.value_or(Color::whiteColor()), thumb / 2 - 0.5 });
    }
    return description;
}

} // namespace ui
