/*
 * Builds the kind switch from three clear title buttons, each 65 by 30, across a 195-point strip.
 * Each button is tagged kFirstTag plus its position, and the background picture behind them
 * follows the selected kind. A tap goes to onButtonClick, which turns the tag back into an index
 * and calls setSelectedSegmentIndex. That call swaps the day and night background, turns the
 * selected title white and the others grey, reapplies the current theme and calls the sheet's
 * onChangeType. describe reports the three buttons as controls and marks the selected one.
 */
#include "catalogue/SegmentView_iphone.h"

#include "catalogue/CategoryKind.h"
#include "catalogue/SegmentViewDelegate_iphone.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

#include <array>

namespace {

constexpr const char* kSegmentTitleFont = "Arial-BoldMT";
constexpr double kSegmentTitleFontSize = 12;

// The background that highlights the selected third.
const char* segmentBackgroundImage(std::int64_t index)
{
    // The picture follows the kind as CategoryKind::shown gives it: kType takes the left picture,
    // kRegion the centre one, and any other value the right one.
    switch (CategoryKind::shown(index)) {
    case CategoryKind::kType:
        return "category_toggleleft.png";
    case CategoryKind::kRegion:
        return "category_togglecenter.png";
    default:
        return "category_toggleright.png";
    }
}

ui::Color segmentUnselectedTitleColor()
{
    return ui::Color(0.3215686, 0.3215686, 0.3215686, 1);
}

} // namespace

ns::Ref<SegmentView_iphone> SegmentView_iphone::initWithFrame(const ui::Rect& frame, const ns::Ref<SegmentViewDelegate_iphone>& container)
{
    if (!UIImageViewTheme::initWithFrame(frame))
        return nullptr;
    userInteractionEnabled = true;
    // The sheet is stored before the buttons and the first selection exist. Because of this, the
    // setSelectedSegmentIndex call below already tells the sheet about kType during init.
    m_container = container;
    setImagePathByType(ThemeInfo::kDay, segmentBackgroundImage(CategoryKind::kType), std::nullopt);
    setImagePathByType(ThemeInfo::kNight, segmentBackgroundImage(CategoryKind::kType), std::nullopt);
    m_btnLeft = addSegmentButton(CategoryKind::label(CategoryKind::kType), ui::Rect(0, 0, 65, 30), kFirstTag);
    m_btnCenter = addSegmentButton(CategoryKind::label(CategoryKind::kRegion), ui::Rect(65, 0, 65, 30), kFirstTag + 1);
    m_btnRight = addSegmentButton(CategoryKind::label(CategoryKind::kYear), ui::Rect(130, 0, 65, 30), kFirstTag + 2);
    // Runs after all three buttons exist, so it can colour their titles. The titles start out
    // white from addSegmentButton.
    setSelectedSegmentIndex(CategoryKind::kType);
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    return self<SegmentView_iphone>();
}

ns::Ref<UIButtonTheme> SegmentView_iphone::addSegmentButton(const std::string& title, const ui::Rect& frame, std::int64_t tag)
{
    auto button = ns::alloc<UIButtonTheme>();
    button->initWithFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->titleLabel()->setFont(ui::Font::fontWithName(kSegmentTitleFont, kSegmentTitleFontSize));
    button->setTitle(title, ui::ControlStates::Normal);
    button->tag = tag;
    // Every button targets this view. onButtonClick relies on the tag given here to recover the
    // index.
    button->addTarget(ui::Action(self<SegmentView_iphone>(), &SegmentView_iphone::onButtonClick), ui::ControlEvent::TouchUpInside);
    addSubview(button);
    button->setTitleColorByType(ThemeInfo::kDay, ui::Color::whiteColor());
    button->setTitleColorByType(ThemeInfo::kNight, ui::Color::whiteColor());
    return button;
}

void SegmentView_iphone::setSelectedSegmentIndex(std::int64_t index)
{
    m_selectedSegmentIndex = index;
    const char* image = segmentBackgroundImage(index);
    setImagePathByType(ThemeInfo::kDay, image, std::nullopt);
    setImagePathByType(ThemeInfo::kNight, image, std::nullopt);
    const std::int64_t shown = CategoryKind::shown(index);
    const std::array<ns::Ref<UIButtonTheme>, 3> buttons { m_btnLeft, m_btnCenter, m_btnRight };
    // Skips any button that is still null, so a call made before the buttons are built only
    // changes the background.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        const ui::Color color = static_cast<std::int64_t>(i) == shown ? ui::Color::whiteColor() : segmentUnselectedTitleColor();
        buttons[i]->setTitleColorByType(ThemeInfo::kDay, color);
        buttons[i]->setTitleColorByType(ThemeInfo::kNight, color);
    }
    // Reapplies the current theme so that the new per-theme picture and title colours take effect
    // now.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    // The sheet is held weakly. Once it is gone the selection still changes, but nobody is told.
    if (auto sheet = container())
        sheet->onChangeType(self<SegmentView_iphone>());
}

void SegmentView_iphone::onButtonClick(const ns::Ref<ns::Object>& sender)
{
    // A sender that is not a view is ignored. For example, tag 1001 selects index 1, kRegion.
    if (auto button = std::dynamic_pointer_cast<ui::View>(sender))
        setSelectedSegmentIndex(button->tag - kFirstTag);
}

ui::ViewDescription SegmentView_iphone::describe() const
{
    ui::ViewDescription description = UIImageViewTheme::describe();
    description.role = ui::ViewRole::SegmentedControl;
    description.readOwnElementsOnly();
    // Drops the elements inherited from the base, so the description reads only as the three
    // segments.
    description.elements.clear();
    const std::array<ns::Ref<UIButtonTheme>, 3> buttons { m_btnLeft, m_btnCenter, m_btnRight };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& button = buttons[i];
        if (!button)
            continue;
        description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Control,
            .frame = button->frame(),
            .text = button->currentTitle().value_or(""),
            .mark = static_cast<std::int64_t>(i) == CategoryKind::shown(m_selectedSegmentIndex) ? " *" : "",
            .tap = button->isEnabled() ? ui::fingerTap(*button) : nullptr });
    }
    return description;
}
