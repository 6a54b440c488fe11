/*
 * Lays out a row of equal-width buttons over a themed background, with a themed slide picture that
 * moves under the chosen button. Taps go to onEvent, which stores the new index taken from the
 * tag, animates the slide, re-sends the control's own touch-up-inside and recolours the titles.
 * SetDefaultSelect does the same without animation or sending. changeTextColor reads m_selectIndex
 * and the two colours in force, and chanageTheme swaps those between the day and night pairs
 * before recolouring and passing the theme to the subviews.
 */
#include "widgets/CustomSlideButtons.h"

#include "core/UIImageViewTheme.h"
#include "core/UIThemeSupport.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Animation.h"
#include "uikit/Button.h"
#include "uikit/Device.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "widgets/ThemedImageViews.h"

#include <cmath>
#include <typeinfo>

namespace {

constexpr double kSelectionSlideDuration = 0.2;

} // namespace

ns::Ref<UIImageViewTheme> CustomSlideButtons::addThemedImage(const ui::Rect& frame, const std::string& dayName,
    const std::string& nightName)
{
    auto view = ThemedImageViews::make(frame, dayName, nightName);
    addSubview(view);
    return view;
}

ns::Ref<CustomSlideButtons> CustomSlideButtons::initWithFrame(const ui::Rect& frame, const std::vector<std::string>& titles)
{
    if (!ui::Control::initWithFrame(frame))
        return nullptr;
    const double width = frame.size.width;
    const double height = frame.size.height;
    backimageview = addThemedImage(ui::Rect(0, 0, width, height), "day_setting_bg", "night_setting_bg");
    // Rounded down, so the leftover stays unused at the right: a width of 320 with 3 titles gives
    // 106, with buttons at 0, 106 and 212. No titles give 0, which avoids dividing by zero.
    const double buttonWidth = titles.empty() ? 0 : std::trunc(width / static_cast<double>(titles.size()));
    slideview = addThemedImage(ui::Rect(0, 0, buttonWidth, height), "day_setting_slide", "night_setting_slide");

    DayHighlightTextColor = ui::Color::whiteColor();
    DayNormalTextColor = ui::Color::fromRGB255(82, 82, 82);
    NightHighlightTextColor = ui::Color::whiteColor();
    NightNormalTextColor = ui::Color::fromRGB255(136, 155, 184);
    m_highlightTextColor = DayHighlightTextColor;
    // The day colours are in force until chanageTheme picks others.
    m_normalTextColor = DayNormalTextColor;

    auto target = self<CustomSlideButtons>();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(ui::Rect(static_cast<double>(i) * buttonWidth, 0, buttonWidth, height));
        button->addTarget(ui::Action(target, &CustomSlideButtons::onEvent), ui::ControlEvent::TouchUpInside);
        // Tags are offset by kButtonTagBase; onEvent, SetDefaultSelect and changeTextColor
        // subtract or add it to map tags to indices.
        button->tag = static_cast<std::int64_t>(i) + kButtonTagBase;
        button->setTitle(titles[i], ui::ControlStates::Normal);
        button->titleLabel()->setFont(ui::Font::fontWithName("Arial", 15));
        if (i == 0) {
            button->setTitleColor(m_highlightTextColor, ui::ControlStates::Normal);
            // The slide starts under button 0, which matches m_selectIndex 0.
            slideview->setCenter(button->center());
        } else {
            button->setTitleColor(m_normalTextColor, ui::ControlStates::Normal);
        }
        addSubview(button);
    }

    // On phones, each direct subview whose dynamic type is exactly ui::Button gets the smaller
    // bold font; the picture views and any Button subclass are left alone.
    if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Phone)
        for (const auto& subview : subviews())
            if (subview->dynamicType() == typeid(ui::Button))
                static_cast<ui::Button&>(*subview).titleLabel()->setFont(ui::Font::fontWithName("Arial-BoldMT", 12));
    return target;
}

void CustomSlideButtons::onEvent(const ns::Ref<ns::Object>& sender)
{
    ns::checkMainThread();
    auto button = std::dynamic_pointer_cast<ui::View>(sender);
    // A tap on the button already chosen, or a sender that is not a view, changes nothing and
    // sends no actions.
    if (!button || button->tag == m_selectIndex + kButtonTagBase)
        return;
    auto keep = self<CustomSlideButtons>(); // an action below may drop the owner's last reference
    // The index is stored before the actions go out, so a listener reading selectIndex sees the
    // new value.
    m_selectIndex = button->tag - kButtonTagBase;
    // Only the slide's move falls inside the 0.2-second animation.
    ui::Animation::beginAnimations("");
    ui::Animation::setAnimationDuration(kSelectionSlideDuration);
    if (slideview)
        slideview->setCenter(button->center());
    ui::Animation::commitAnimations();
    sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    changeTextColor();
}

void CustomSlideButtons::SetDefaultSelect(std::int64_t index)
{
    auto button = viewWithTag(index + kButtonTagBase);
    // An index with no button leaves the slide where it is but is stored anyway; no title then
    // gets the highlight colour.
    if (slideview && button)
        slideview->setCenter(button->center());
    m_selectIndex = index;
    changeTextColor();
}

void CustomSlideButtons::changeTextColor()
{
    for (const auto& subview : subviews())
        if (auto* button = dynamic_cast<ui::Button*>(subview.get()))
            button->setTitleColor(button->tag == m_selectIndex + kButtonTagBase ? m_highlightTextColor : m_normalTextColor,
                ui::ControlStates::Normal);
}

void CustomSlideButtons::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    const bool day = UIThemeSupport::isDay(theme);
    m_highlightTextColor = day ? DayHighlightTextColor : NightHighlightTextColor;
    m_normalTextColor = day ? DayNormalTextColor : NightNormalTextColor;
    changeTextColor();
    UIThemeSupport::forwardToSubviews(*this, theme);
}
