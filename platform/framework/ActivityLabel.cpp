/*
 * Builds a status view of a spinner beside a text. The initializer picks the background, spinner
 * style and text colour from the Style, then adds a running ActivityIndicatorView and a bold Label
 * as subviews. The text and animation accessors only forward to those two subviews. layoutSubviews
 * centres the pair in the bounds, and sizeThatFits reports their natural size plus box padding.
 * setText asks for a new layout because a new text width moves where the pair sits.
 */
#include "framework/ActivityLabel.h"

#include "uikit/ActivityIndicatorView.h"
#include "uikit/Font.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"

#include <algorithm>

namespace fw {

namespace {

// Gap between spinner and text, used only when the text has some width.
constexpr double kSpacing = 6;
constexpr double kFontSize = 17;
// Padding on each side for the box styles, so a box grows by 20 in both width and height in
// sizeThatFits.
constexpr double kBoxPadding = 10;

bool isBox(ActivityLabel::Style style)
{
    return style == ActivityLabel::Style::BlackBox || style == ActivityLabel::Style::WhiteBox;
}

} // namespace

ns::Ref<ui::View> ActivityLabel::initWithFrame(const ui::Rect& frame)
{
    // The plain frame initializer falls back to the Gray style with no text.
    return initWithFrame(frame, Style::Gray, std::string());
}

ns::Ref<ActivityLabel> ActivityLabel::initWithStyle(Style style)
{
    return initWithFrame(ui::Rect(), style, std::string());
}

ns::Ref<ActivityLabel> ActivityLabel::initWithFrame(const ui::Rect& frame, Style style, const std::string& text)
{
    if (!View::initWithFrame(frame))
        return nullptr;
    m_style = style;
    opaque = false;
    // White and BlackBox sit on dark backgrounds, so they take the white spinner and white text;
    // Gray and WhiteBox take the gray ones.
    bool light = style == Style::White || style == Style::BlackBox;
    setBackgroundColor(style == Style::BlackBox ? std::optional<ui::Color>(ui::Color(0, 0, 0, 0.7))
            : style == Style::WhiteBox          ? std::optional<ui::Color>(ui::Color::whiteColor())
                                                : std::optional<ui::Color>(ui::Color::clearColor()));

    m_activityIndicator = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(
        light ? ui::ActivityIndicatorViewStyle::White : ui::ActivityIndicatorViewStyle::Gray);
    // The spinner turns from the moment the view is made; setAnimating(false) stops it.
    m_activityIndicator->startAnimating();
    addSubview(m_activityIndicator);

    m_textLabel = ns::alloc<ui::Label>();
    m_textLabel->init();
    m_textLabel->setFont(ui::Font::boldSystemFontOfSize(kFontSize));
    m_textLabel->setTextColor(light ? ui::Color::whiteColor() : ui::Color::grayColor());
    m_textLabel->setBackgroundColor(ui::Color::clearColor());
    m_textLabel->opaque = false;
    m_textLabel->setText(text);
    addSubview(m_textLabel);
    return self<ActivityLabel>();
}

std::string ActivityLabel::text() const
{
    return m_textLabel->text();
}

void ActivityLabel::setText(const std::string& text)
{
    m_textLabel->setText(text);
    setNeedsLayout();
}

bool ActivityLabel::isAnimating() const
{
    return m_activityIndicator->isAnimating();
}

void ActivityLabel::setAnimating(bool animating)
{
    if (animating)
        m_activityIndicator->startAnimating();
    else
        m_activityIndicator->stopAnimating();
}

// The spinner and the text side by side, the pair centred in the bounds.
void ActivityLabel::layoutSubviews()
{
    auto size = bounds().size;
    auto spinner = m_activityIndicator->sizeThatFits(size);
    // An empty text measures as zero, so it takes no room and drops the gap; otherwise the label
    // is measured with a zero size hint.
    auto text = m_textLabel->text().empty() ? ui::Size() : m_textLabel->sizeThatFits(ui::Size());
    double gap = text.width > 0 ? kSpacing : 0;
    // The text is cut to what is left after the spinner and gap, never below zero. Example: width
    // 100, spinner 20, gap 6, text 120 gives textWidth 74 and x 0.
    double textWidth = std::min(text.width, std::max(0.0, size.width - spinner.width - gap));
    // Example: width 200, spinner 20, gap 6, text 50 gives x = (200 − 76) / 2 = 62.
    double x = std::max(0.0, (size.width - spinner.width - gap - textWidth) / 2);
    m_activityIndicator->setFrame(ui::Rect(x, (size.height - spinner.height) / 2, spinner.width, spinner.height));
    m_textLabel->setFrame(ui::Rect(x + spinner.width + gap, (size.height - text.height) / 2, textWidth, text.height));
}

ui::Size ActivityLabel::sizeThatFits(ui::Size) const
{
    auto spinner = m_activityIndicator->sizeThatFits(ui::Size());
    auto text = m_textLabel->text().empty() ? ui::Size() : m_textLabel->sizeThatFits(ui::Size());
    // The box styles add kBoxPadding on each side; spinner and text share one row, so the height
    // is the taller of the two.
    double padding = isBox(m_style) ? 2 * kBoxPadding : 0;
    return ui::Size { spinner.width + (text.width > 0 ? kSpacing : 0) + text.width + padding,
        std::max(spinner.height, text.height) + padding };
}

} // namespace fw
