/*
 * Builds the top-bar title from two subviews: a themed button that fills the view and a
 * non-interactive arrow image drawn over it. updateText sets the title and re-centres both views,
 * so it runs once here and again after every title change. The button's touch-up target is
 * onClick, which passes the tap to the delegate. describe reports the button as a single control
 * element carrying its title.
 */
#include "catalogue/TopBarButton_iphone.h"

#include "catalogue/TopBarButtonDelegate_iphone.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "core/UIButtonTheme.h"
#include "core/UIImageViewTheme.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/TextMetrics.h"
#include "uikit/ViewDescription.h"

namespace {
constexpr const char* kTopBarArrowImage = "category_arrow.png";
constexpr const char* kTopBarTitleFont = "Arial-BoldMT";
constexpr const char* kTopBarInitialTitle = "排行榜";
}

ns::Ref<ui::View> TopBarButton_iphone::initWithFrame(const ui::Rect& frame)
{
    if (!UIViewTheme::initWithFrame(frame))
        return nullptr;
    const double width = frame.width();
    const double height = frame.height();

    m_button = ns::alloc<UIButtonTheme>();
    m_button->initWithFrame(ui::Rect(0, 0, width, height));
    m_button->addTarget(ui::Action(self<TopBarButton_iphone>(), &TopBarButton_iphone::onClick), ui::ControlEvent::TouchUpInside);
    addSubview(m_button);
    m_button->setTitleColorByType(ThemeInfo::kDay, ui::Color::whiteColor());
    m_button->setTitleColorByType(ThemeInfo::kNight, ui::Color::whiteColor());

    m_icon = ns::alloc<UIImageViewTheme>();
    // The arrow's origin here is only provisional: updateText, called below, moves the arrow's
    // centre onto the view's middle line.
    m_icon->initWithFrame(ui::Rect(width - kArrowWidth, (height - 8) * 0.5, kArrowWidth, kArrowHeight));
    m_icon->setImagePathByType(ThemeInfo::kDay, kTopBarArrowImage, std::nullopt);
    m_icon->setImagePathByType(ThemeInfo::kNight, kTopBarArrowImage, std::nullopt);
    // The arrow lies over the button, so with interaction off a touch on it reaches the button
    // beneath.
    m_icon->userInteractionEnabled = false;
    addSubview(m_icon);

    // Must follow the creation of both subviews, since updateText positions the button and the
    // arrow.
    updateText(kTopBarInitialTitle);
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
    return self<ui::View>();
}

void TopBarButton_iphone::updateText(const std::string& text)
{
    auto font = ui::Font::fontWithName(kTopBarTitleFont, kTitleFontSize);
    m_button->setTitle(text, ui::ControlStates::Normal);
    m_button->titleLabel()->setFont(font);
    // The width is measured with the title's own font. For a view 200 wide and a title 80 wide,
    // the middle is x = 100 and the arrow's centre lands at 100 + 40 + 10 = 150.
    const double textWidth = ui::TextMetrics::sizeWithFont(text, *font).width;
    const ui::Point middle { bounds().width() * 0.5, bounds().height() * 0.5 };
    m_button->setCenter(middle);
    m_icon->setCenter(ui::Point { middle.x + textWidth * 0.5 + kArrowGap, middle.y });
}

void TopBarButton_iphone::onClick(const ns::Ref<ns::Object>&)
{
    // The delegate is weak: once it is gone the tap is dropped.
    if (auto delegate = this->delegate())
        delegate->TopBarButtonSelected(self<TopBarButton_iphone>());
}

ui::ViewDescription TopBarButton_iphone::describe() const
{
    ui::ViewDescription description = UIViewTheme::describe();
    description.readOwnElementsOnly();
    // A button with no title reads as an empty text.
    const std::string title = m_button ? m_button->currentTitle().value_or("") : std::string();
    description.elements.push_back(ui::ViewElement { .kind = ui::ViewElement::Kind::Control,
        .frame = m_button ? m_button->frame() : bounds(),
        .text = title,
        .mark = " ▾",
        .tap = m_button && m_button->isEnabled() ? ui::fingerTap(*m_button) : nullptr });
    return description;
}
