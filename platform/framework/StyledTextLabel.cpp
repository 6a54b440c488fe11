/*
 * Lays out and paints a StyledText inside content insets. Each setter stores its value and marks
 * the view for redisplay, and the ones that change the text, font or insets also mark it for
 * layout. Layout is done on demand: prepareText pushes the current font and the width less the
 * insets into the StyledText. linkAtPoint, sizeThatFits, layoutSubviews, drawRect and describe
 * each call it first, so each works with the width it is given. textOrigin then shifts the
 * laid-out text by the insets and, for non-left alignments, by the spare room.
 */
#include "framework/StyledTextLabel.h"

#include "foundation/Text.h"
#include "framework/StyleSheet.h"
#include "framework/StyledText.h"
#include "framework/StyledTextNode.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace fw {

StyledTextLabel::StyledTextLabel() = default;
StyledTextLabel::~StyledTextLabel() = default;

ns::Ref<ui::View> StyledTextLabel::initWithFrame(const ui::Rect& frame)
{
    ui::View::initWithFrame(frame);
    return self<ui::View>();
}

void StyledTextLabel::setText(const ns::Ref<StyledText>& text)
{
    m_text = text;
    // Cleared so html() stops reporting markup that no longer matches the text.
    m_html.clear();
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::setHtml(const std::string& html)
{
    m_text = StyledText::textFromXHTML(html, true, true);
    m_html = html;
    setNeedsLayout();
    setNeedsDisplay();
}

ns::Ref<ui::Font> StyledTextLabel::font() const
{
    return m_font ? m_font : StyleSheet::globalStyleSheet()->font();
}

void StyledTextLabel::setFont(const ns::Ref<ui::Font>& font)
{
    m_font = font;
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::setTextColor(const ui::Color& color)
{
    // Colour, highlight and alignment only change painting, so these setters skip setNeedsLayout.
    m_textColor = color;
    setNeedsDisplay();
}

ui::Color StyledTextLabel::highlightedTextColor() const
{
    return m_highlightedTextColor ? *m_highlightedTextColor : StyleSheet::globalStyleSheet()->highlightedTextColor();
}

void StyledTextLabel::setHighlightedTextColor(const std::optional<ui::Color>& color)
{
    m_highlightedTextColor = color;
    setNeedsDisplay();
}

void StyledTextLabel::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void StyledTextLabel::setTextAlignment(ui::TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void StyledTextLabel::setContentInset(const ui::EdgeInsets& inset)
{
    m_contentInset = inset;
    setNeedsLayout();
    setNeedsDisplay();
}

void StyledTextLabel::prepareText(double width) const
{
    if (!m_text)
        return;
    m_text->setFont(font());
    // Clamped at zero: a view 100 wide with insets 60 and 50 lays out at width 0, not -10.
    m_text->setWidth(std::max(0.0, width - m_contentInset.left - m_contentInset.right));
}

ui::Point StyledTextLabel::textOrigin() const
{
    double x = m_contentInset.left;
    // Left and Justified text starts at the left inset; Center takes half the spare room and any
    // other alignment takes all of it. With bounds 320, insets 10 and 10, and content 200, room is
    // 100, so Center gives x 60 and Right gives x 110.
    if (m_text && m_textAlignment != ui::TextAlignment::Left && m_textAlignment != ui::TextAlignment::Justified) {
        const double room = bounds().width() - m_contentInset.left - m_contentInset.right - m_text->contentWidth();
        // Text as wide as the space or wider stays at the left inset rather than shifting left.
        if (room > 0)
            x += m_textAlignment == ui::TextAlignment::Center ? room / 2 : room;
    }
    return ui::Point { x, m_contentInset.top };
}

ns::Ref<StyledTextNode> StyledTextLabel::linkAtPoint(ui::Point point)
{
    if (!m_text)
        return nullptr;
    // Laid out at the current bounds and offset by the same origin as drawing, so the hit test
    // sees what is on screen.
    prepareText(bounds().width());
    const ui::Point origin = textOrigin();
    return m_text->linkAtPoint(ui::Point { point.x - origin.x, point.y - origin.y });
}

ui::Size StyledTextLabel::sizeThatFits(ui::Size size) const
{
    // A non-positive proposed width falls back to the current bounds width; the proposed height is
    // ignored and the width comes back unchanged.
    const double width = size.width > 0 ? size.width : bounds().width();
    const double insetsHeight = m_contentInset.top + m_contentInset.bottom;
    // With no text only the insets' height is returned.
    if (!m_text)
        return ui::Size { width, insetsHeight };
    prepareText(width);
    return ui::Size { width, m_text->height() + insetsHeight };
}

void StyledTextLabel::layoutSubviews()
{
    prepareText(bounds().width());
}

void StyledTextLabel::drawRect(const ui::Rect& rect)
{
    auto* graphics = ui::GraphicsContext::current();
    if (!graphics)
        return;
    // Filled before the text check so an empty label still shows its background; a fully
    // transparent colour is not filled.
    if (const auto& background = backgroundColor(); background && background->alpha() > 0)
        graphics->fillRect(*background, rect);
    if (!m_text)
        return;
    prepareText(bounds().width());
    // The highlight flag goes along with the colour so StyledText can choose each run's colour
    // itself.
    m_text->drawAtPoint(textOrigin(), m_highlighted ? highlightedTextColor() : m_textColor, m_highlighted);
}

ui::ViewDescription StyledTextLabel::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::Label;
    description.readOwnElementsOnly();
    if (!m_text)
        return description;
    prepareText(bounds().width());
    // Text drawings from the base description are dropped and replaced by one entry per laid-out
    // frame, placed at the text origin.
    std::erase_if(description.drawings, [](const ui::Drawing& drawing) { return std::holds_alternative<ui::TextDrawing>(drawing); });
    const ui::Point origin = textOrigin();
    const ui::Color plain = m_highlighted ? highlightedTextColor() : m_textColor;
    for (const auto& frame : m_text->frames()) {
        // Images and frames holding only white space add no text drawing.
        if (frame.node->kind == StyledTextNode::Kind::Image || ns::trimWhitespace(frame.text).empty())
            continue;
        // Made in place: a temporary drawing moved in makes gcc 12 warn of the picture kind's unset pointer.
        description.drawings.emplace_back(ui::TextDrawing { .frame = frame.rect.offsetBy(origin.x, origin.y),
            .text = frame.text,
            .fontSize = frame.font ? frame.font->pointSize() : font()->pointSize(),
            .color = m_text->colorOfFrame(frame, plain, m_highlighted),
            .bold = frame.bold });
    }
    // Added only when the one-line text is non-empty; it covers the whole bounds.
    if (const std::string text = ui::oneLineText(m_text->plainText()); !text.empty())
        description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = text });
    return description;
}

} // namespace fw
