/*
 * Holds a multi-line view's text, font and editing state, and sends every edit through changeText.
 * changeText clamps the range, asks the delegate, replaces the code points, asks for a redraw and
 * then notifies the delegate. becomeFirstResponder and resignFirstResponder surround the base
 * responder calls with the delegate's should and did calls and keep m_editing, which insertText
 * and deleteBackward depend on. drawRect and describe both work from displayedLines, so the
 * painted and described text wrap the same way.
 */
#include "uikit/TextView.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/TextViewDelegate.h"
#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {
// Margin at each side and at the top, used alike by displayedLines, contentSize, drawRect and
// describe.
constexpr double kTextInset = 8;
constexpr double kDefaultFontSize = 12;
}

TextView::TextView()
    : m_font(Font::systemFontOfSize(kDefaultFontSize))
{
}

ns::Ref<View> TextView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    setBackgroundColor(Color::whiteColor());
    return self<View>();
}

void TextView::setText(const std::string& text)
{
    m_text = text;
    setNeedsDisplay();
}

void TextView::setFont(const ns::Ref<Font>& font)
{
    // A null font falls back to the default, so m_font is never null when text is measured.
    m_font = font ? font : Font::systemFontOfSize(kDefaultFontSize);
    setNeedsDisplay();
}

bool TextView::becomeFirstResponder()
{
    // A view already editing reports success without asking the delegate again.
    if (m_editing)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto me = self<TextView>();
    // The delegate is asked before the base responder call, so a refusal leaves the responder
    // state as it was.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldBeginEditing(me))
        return false;
    if (!View::becomeFirstResponder())
        return false;
    m_editing = true;
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(me);
    return true;
}

bool TextView::resignFirstResponder()
{
    // A view that is not editing resigns without asking the delegate.
    if (!m_editing)
        return View::resignFirstResponder();
    auto me = self<TextView>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textViewShouldEndEditing(me))
        return false;
    // The base result is ignored: once the delegate agrees, editing ends and the delegate is told.
    View::resignFirstResponder();
    m_editing = false;
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(me);
    return true;
}

bool TextView::changeText(TextRange range, const std::string& replacement)
{
    // Clamped before asking, so the delegate sees the range that will really change; e.g. {3, 10}
    // on a 5-code-point text becomes {3, 2}.
    range = range.clampedTo(ns::codePointCount(m_text));
    auto me = self<TextView>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->shouldChangeTextInRange(me, range, replacement))
        return false;
    m_text = replacingTextRange(m_text, range, replacement);
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(me);
    return true;
}

bool TextView::insertText(const std::string& text)
{
    // Typing starts editing when needed, and the text is always appended at the end.
    if (!m_editing && !becomeFirstResponder())
        return false;
    return changeText(TextRange { ns::codePointCount(m_text), 0 }, text);
}

bool TextView::deleteBackward()
{
    const std::size_t length = ns::codePointCount(m_text);
    // Removes the last code point, so a multi-byte character goes as a whole; it does nothing when
    // not editing.
    if (!m_editing || length == 0)
        return false;
    return changeText(TextRange { length - 1, 1 }, "");
}

bool TextView::replaceCharactersInRange(TextRange range, const std::string& replacement)
{
    return changeText(range, replacement);
}

std::vector<std::string> TextView::displayedLines() const
{
    // At least 1 point wide, so a very narrow view still wraps; a width of 0 or less would turn
    // wrapping off.
    const double width = std::max(1.0, bounds().width() - 2 * kTextInset);
    return TextMetrics::wrap(m_text, m_font->pointSize(), width, LineBreakMode::WordWrap);
}

Size TextView::contentSize() const
{
    const double lines = static_cast<double>(displayedLines().size());
    // The width follows the bounds; the height is the wrapped line count times the line height
    // plus both margins.
    return { bounds().width(), lines * m_font->lineHeight() + 2 * kTextInset };
}

void TextView::touchesEnded(const Touches& touches)
{
    // On an editable view a tap starts editing; otherwise the touch goes on to the base handling.
    if (editable)
        becomeFirstResponder();
    else
        View::touchesEnded(touches);
}

void TextView::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    const double lineHeight = m_font->lineHeight();
    const double width = std::max(0.0, rect.width() - 2 * kTextInset);
    // Offsets by the bounds origin, so a view whose bounds are shifted down draws its lines moved
    // up.
    double y = kTextInset - bounds().minY();
    for (const std::string& line : displayedLines()) {
        // Lines are clamped to the width inside the margins, so the alignment offsets never go
        // negative.
        const double lineWidth = std::min(width, TextMetrics::widthOfLine(line, m_font->pointSize()));
        double x = kTextInset;
        if (textAlignment == TextAlignment::Center)
            x += (width - lineWidth) / 2;
        else if (textAlignment == TextAlignment::Right)
            x += width - lineWidth;
        context->drawText(line, Rect(x, y, lineWidth, lineHeight), textColor);
        y += lineHeight;
    }
}

std::string TextView::description() const
{
    return ns::format("TextView \"%@\"", m_text);
}

ViewDescription TextView::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::TextView;
    description.readOwnElementsOnly();
    const std::string shown = oneLineText(m_text);
    if (!shown.empty())
        description.elements.push_back(ViewElement { .frame = bounds(), .text = shown });
    // The base drawings are replaced by the wrapped lines, so the description does not depend on
    // when the view last displayed.
    description.drawings.clear();
    const Rect area = bounds();
    addTextLines(description.drawings, displayedLines(), Rect(area.minX() + kTextInset, kTextInset, std::max(0.0, area.width() - 2 * kTextInset), 0),
        *m_font, textColor, textAlignment);
    return description;
}

} // namespace ui
