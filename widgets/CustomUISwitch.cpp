/*
 * Builds the switch as a button that clips a rounded frame and holds a fixed themed background and
 * a strip view, m_backview, carrying the OFF label, the ON label and the thumb. Only the strip's x
 * shows the position: ChangeFrame puts it at 0 or at the strip width minus the thumb width. setOn
 * does this at once, while a touch that ends inside flips m_on and animates the move. Theme
 * changes are only forwarded to the subviews.
 */
#include "widgets/CustomUISwitch.h"

#include "core/UIImageViewTheme.h"
#include "core/UIThemeSupport.h"
#include "core/UIThemeTextViews.h"
#include "core/UIThemeViews.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Animation.h"
#include "uikit/Font.h"
#include "uikit/Layer.h"
#include "uikit/Touch.h"
#include "widgets/ThemedImageViews.h"

namespace {

constexpr double kCornerRadius = 15;
constexpr double kLabelWidth = 50;
constexpr double kThumbHeight = 33;
constexpr double kStripSlideDuration = 0.3;

} // namespace

ns::Ref<UILabelTheme> CustomUISwitch::makeLabel(const std::string& text, double x, double height) const
{
    auto label = ns::alloc<UILabelTheme>();
    label->initWithFrame(ui::Rect(x, 0, kLabelWidth, height));
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::fontWithName("Arial-BoldMT", 16));
    label->dayTextColor = ui::Color::fromRGB255(82, 82, 82);
    label->nightTextColor = ui::Color::fromRGB255(136, 155, 184);
    return label;
}

ns::Ref<ui::View> CustomUISwitch::initWithFrame(const ui::Rect& frame)
{
    if (!ui::Button::initWithFrame(frame))
        return nullptr;
    const double width = frame.size.width;
    const double height = frame.size.height;
    // The strip is as wide as the frame and moves sideways, so clipping hides whatever part of it
    // lies outside.
    clipsToBounds = true;
    layer()->cornerRadius = kCornerRadius;
    m_on = false;
    m_switchwidth = 34;

    backgroundview = ThemedImageViews::make(ui::Rect(0, 0, width, height), "day_switch_bg", "night_switch_bg");
    // The pictures take no touches, so the touches go to the button's own tracking.
    backgroundview->userInteractionEnabled = false;
    addSubview(backgroundview);

    m_backview = ns::alloc<UIViewTheme>();
    m_backview->initWithFrame(ui::Rect(0, 0, width, height));
    m_backview->userInteractionEnabled = false;
    const double stripHeight = m_backview->frame().size.height;
    offlabel = makeLabel("OFF", m_switchwidth + 5, stripHeight);
    // Starts left of the frame: a width of 80 gives 10 - 46 = -36, and once the strip moves right
    // by 46 the label sits at x 10.
    onlabel = makeLabel("ON", 10 - (width - m_switchwidth), stripHeight);
    switchview = ThemedImageViews::make(ui::Rect(0, 0, m_switchwidth, kThumbHeight), "day_switch_slide", "night_switch_slide");
    m_backview->addSubview(offlabel);
    m_backview->addSubview(onlabel);
    m_backview->addSubview(switchview);
    addSubview(m_backview);
    return self<ui::View>();
}

void CustomUISwitch::setOn(bool on)
{
    m_on = on;
    ChangeFrame(on);
}

void CustomUISwitch::ChangeFrame(bool on)
{
    if (!m_backview)
        return;
    const ui::Size size = m_backview->frame().size;
    // With a width of 80 and ON, the strip moves to x 80 - 34 = 46; for OFF it goes back to 0.
    m_backview->setFrame(ui::Rect(on ? size.width - m_switchwidth : 0, 0, size.width, size.height));
}

void CustomUISwitch::ChangeAnimationShow()
{
    ui::Animation::beginAnimations("");
    ui::Animation::setAnimationDuration(kStripSlideDuration);
    ui::Animation::setAnimationDelegate(self<CustomUISwitch>(), &CustomUISwitch::animationFinish);
    ChangeFrame(m_on);
    ui::Animation::commitAnimations();
}

void CustomUISwitch::animationFinish(const std::string&, bool, const ns::Ref<ns::Object>&)
{
}

void CustomUISwitch::endTrackingWithTouch(const ns::Ref<ui::Touch>& touch)
{
    ns::checkMainThread();
    // A touch ending outside the tracking area skips the base handling and leaves the state
    // unchanged.
    if (!touch || !isInsideForTracking(touch->locationInView(self<ui::View>())))
        return;
    ui::Button::endTrackingWithTouch(touch);
    m_on = !m_on;
    ChangeAnimationShow();
}

void CustomUISwitch::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    UIThemeSupport::forwardToSubviews(*this, theme);
}
