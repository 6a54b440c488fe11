/*
 * Lays out and draws a label's text, measured by TextMetrics. displayedFont shrinks the font for
 * one over-wide line when asked. displayedLines wraps, limits and truncates the text in that font
 * to the bounds. drawRect and describe both stack those lines, centred vertically, in
 * currentTextColor. sizeThatFits measures with the set font rather than the shrunk one, while
 * textRectForBounds uses the displayed font. Each setter stores its value and marks the view for
 * display.
 */
#include "uikit/Label.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label()
    : m_font(Font::systemFontOfSize(Font::labelFontSize()))
{
}

ns::Ref<View> Label::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    // Set after View::initWithFrame, so a new label starts not taking touches and not opaque.
    userInteractionEnabled = false;
    opaque = false;
    return self<View>();
}

void Label::setText(const std::string& text)
{
    m_text = text;
    setNeedsDisplay();
}

void Label::setFont(const ns::Ref<Font>& font)
{
    // A null font falls back to the default, so m_font is not left null; the measuring code below
    // dereferences it.
    m_font = font ? font : Font::systemFontOfSize(Font::labelFontSize());
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_textAlignment = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(std::int64_t lines)
{
    // A negative limit becomes 0, which means any number of lines.
    m_numberOfLines = std::max<std::int64_t>(0, lines);
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<Color> color)
{
    m_highlightedTextColor = std::move(color);
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsDisplay();
}

Color Label::currentTextColor() const
{
    // Highlight wins over disabled: a disabled label that is highlighted and has a highlighted
    // colour shows that colour.
    if (m_highlighted && m_highlightedTextColor)
        return *m_highlightedTextColor;
    if (!m_enabled)
        return Color::grayColor();
    return m_textColor;
}

ns::Ref<Font> Label::displayedFont() const
{
    // Shrinking applies only to a one-line label with text; any other label uses the set font.
    if (!adjustsFontSizeToFitWidth || m_numberOfLines != 1 || m_text.empty())
        return m_font;
    const double available = bounds().width();
    const double width = TextMetrics::widthOfLine(m_text, m_font->pointSize());
    // A width of 0 or less would divide by zero below.
    if (width <= available || width <= 0)
        return m_font;
    // Width scales with the size, so the size that fits is found directly.
    const double fitting = std::floor(m_font->pointSize() * available / width * 100) / 100;
    // Example: a 17-point text 200 wide in bounds 150 wide gives 17 * 150 / 200 = 12.75. With
    // minimumFontSize 14 the font is 14 and the line is cut later; with 10 it is 12.75. The min
    // with the set size keeps a large minimum from growing the font.
    return m_font->fontWithSize(std::max(fitting, std::min(minimumFontSize, m_font->pointSize())));
}

std::vector<std::string> Label::displayedLines() const
{
    const ns::Ref<Font> font = displayedFont();
    const Size size = bounds().size;
    std::size_t maxLines = static_cast<std::size_t>(m_numberOfLines);
    if (font->lineHeight() > 0) {
        // Counts the lines that fit the height, at least one. The 1e-6 keeps an exact multiple
        // from flooring one line short through rounding error. Example: height 60 and line height
        // 20 fit 3, so numberOfLines 0 shows at most 3 and numberOfLines 5 also shows 3.
        const auto fitting = static_cast<std::size_t>(std::max(1.0, std::floor(size.height / font->lineHeight() + 1e-6)));
        maxLines = maxLines ? std::min(maxLines, fitting) : fitting;
    }
    const bool oneLine = maxLines == 1;
    // One line is wrapped with width 0 and then joined, so the whole text becomes a single line
    // before it is fitted.
    std::vector<std::string> all = TextMetrics::wrap(m_text, font->pointSize(), oneLine ? 0 : size.width, m_lineBreakMode);
    if (oneLine && all.size() > 1) {
        // One line shows the whole text with its line breaks as spaces.
        std::string joined;
        for (const std::string& line : all)
            joined += (joined.empty() ? "" : " ") + line;
        all = { joined };
    }
    const bool cut = all.size() > maxLines;
    if (cut)
        all.resize(maxLines);
    if (!all.empty()) {
        std::string& last = all.back();
        // Lines were left out: the last one shown ends in the mark (cut again below when it does not fit).
        if (cut && m_lineBreakMode == LineBreakMode::TailTruncation)
            last += "\u2026";
        // The last line is fitted to the width by the line break mode, so a single over-wide line
        // is cut even when no lines were dropped.
        last = TextMetrics::fitLine(last, font->pointSize(), size.width, m_lineBreakMode);
    }
    return all;
}

Rect Label::textRectForBounds(const Rect& bounds, std::int64_t numberOfLines) const
{
    const ns::Ref<Font> font = displayedFont();
    Size size;
    // One line is measured unwrapped and only clipped to the bounds' width. More lines are wrapped
    // into the width, with the height limited by the line count when it is positive.
    if (numberOfLines == 1) {
        size = TextMetrics::sizeWithFont(m_text, *font);
        size.width = std::min(size.width, bounds.width());
    } else {
        double height = bounds.height();
        if (numberOfLines > 0)
            height = std::min(height, font->lineHeight() * static_cast<double>(numberOfLines));
        size = TextMetrics::sizeWithFont(m_text, *font, Size { bounds.width(), height }, m_lineBreakMode);
    }
    double x = bounds.minX();
    if (m_textAlignment == TextAlignment::Center)
        x += (bounds.width() - size.width) / 2;
    else if (m_textAlignment == TextAlignment::Right)
        x += bounds.width() - size.width;
    // Example: bounds (0, 0, 200, 40) with centred text measuring 120 x 20 give (40, 10, 120, 20).
    return Rect(x, bounds.minY() + (bounds.height() - size.height) / 2, size.width, size.height);
}

Size Label::sizeThatFits(Size size) const
{
    if (m_text.empty())
        return {};
    if (m_numberOfLines == 1)
        return TextMetrics::sizeWithFont(m_text, *m_font);
    double height = 0;
    if (m_numberOfLines > 0)
        height = m_font->lineHeight() * static_cast<double>(m_numberOfLines);
    return TextMetrics::sizeWithFont(m_text, *m_font, Size { size.width, height }, m_lineBreakMode);
}

void Label::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context || m_text.empty())
        return;
    const ns::Ref<Font> font = displayedFont();
    const std::vector<std::string> lines = displayedLines();
    const double lineHeight = font->lineHeight();
    // The block of lines is centred in rect, although displayedLines fitted them to the bounds; a
    // block taller than rect starts above its top.
    double y = (rect.height() - lineHeight * static_cast<double>(lines.size())) / 2;
    const Color color = currentTextColor();
    for (const std::string& line : lines) {
        // Each line is clipped to the rect's width before it is aligned, so an over-wide line
        // starts at x 0.
        const double width = std::min(rect.width(), TextMetrics::widthOfLine(line, font->pointSize()));
        double x = 0;
        if (m_textAlignment == TextAlignment::Center)
            x = (rect.width() - width) / 2;
        else if (m_textAlignment == TextAlignment::Right)
            x = rect.width() - width;
        context->drawText(line, Rect(x, y, width, lineHeight), color);
        y += lineHeight;
    }
}

std::string Label::description() const
{
    return ns::format("Label \"%@\"", m_text);
}

ViewDescription Label::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::Label;
    description.readOwnElementsOnly();
    const std::vector<std::string> lines = displayedLines();
    // The shown lines read as one string joined by spaces, so a truncated label reads exactly as
    // it is shown, ending mark included.
    const std::string text = oneLineText(ns::join(lines, " "));
    if (!text.empty())
        description.elements.push_back(ViewElement { .frame = bounds(), .text = text });
    const ns::Ref<Font> font = displayedFont();
    const Rect area = bounds();
    const double top = (area.height() - font->lineHeight() * static_cast<double>(lines.size())) / 2;
    description.drawings.clear();
    // Paints the same lines at the same vertical offset drawRect uses, measured from the bounds'
    // origin.
    addTextLines(description.drawings, lines, Rect(area.minX(), area.minY() + top, area.width(), 0), *font, currentTextColor(), m_textAlignment);
    return description;
}

} // namespace ui
