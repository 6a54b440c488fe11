/*
 * Implements the one-line text field. Editing follows first-responder status, with the delegate
 * asked before each change of state and told after it, then control events sent. Every text change
 * from typing goes through changeText, which clamps the range, lets the delegate refuse it, then
 * redraws, sends editing-changed and posts the text-did-change notification. Drawing and the
 * console description both show displayedText.
 */
#include "uikit/TextField.h"

#include "foundation/Format.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/TextFieldDelegate.h"
#include "uikit/ViewDescription.h"

namespace ui {

TextField::TextField()
    : m_font(Font::systemFontOfSize(Font::systemFontSize()))
{
}

ns::Ref<View> TextField::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    opaque = false;
    return self<View>();
}

void TextField::setText(const std::string& text)
{
    m_text = text;
    setNeedsDisplay();
}

void TextField::setFont(const ns::Ref<Font>& font)
{
    // A null font falls back to the system font, so m_font is never null when drawing reads its
    // sizes.
    m_font = font ? font : Font::systemFontOfSize(Font::systemFontSize());
    setNeedsDisplay();
}

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::becomeFirstResponder()
{
    // An editing field answers yes at once, without asking the delegate again.
    if (m_editing)
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto me = self<TextField>();
    // The delegate is held weakly; once it is gone the question counts as yes.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(me))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    m_editing = true;
    // Clearing here sends no editing-changed and posts no notification.
    if (clearsOnBeginEditing)
        m_text.clear();
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(me);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder()
{
    // A field that is not editing has nothing to ask; the request goes straight to Control.
    if (!m_editing)
        return Control::resignFirstResponder();
    auto me = self<TextField>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(me))
        return false;
    // The answer of Control is not checked: editing ends once the delegate agrees.
    Control::resignFirstResponder();
    m_editing = false;
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(me);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::changeText(TextRange range, const std::string& replacement)
{
    // The delegate sees the range after clamping, so it always lies within the text.
    range = range.clampedTo(ns::codePointCount(m_text));
    auto me = self<TextField>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->shouldChangeCharactersInRange(me, range, replacement))
        return false;
    m_text = replacingTextRange(m_text, range, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    ns::NotificationCenter::defaultCenter().postNotificationName(kTextDidChangeNotification, ns::Value(me));
    return true;
}

bool TextField::insertText(const std::string& text)
{
    if (!m_editing && !becomeFirstResponder())
        return false;
    // Typing always appends: for "abc" the range is {3, 0}, so "d" gives "abcd".
    return changeText(TextRange { ns::codePointCount(m_text), 0 }, text);
}

bool TextField::deleteBackward()
{
    const std::size_t length = ns::codePointCount(m_text);
    // Empty text answers false without asking the delegate; deleting does not start editing.
    if (length == 0)
        return false;
    // For "abc" the range is {2, 1}, which removes "c".
    return changeText(TextRange { length - 1, 1 }, "");
}

bool TextField::replaceCharactersInRange(TextRange range, const std::string& replacement)
{
    return changeText(range, replacement);
}

bool TextField::clear()
{
    auto me = self<TextField>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(me))
        return false;
    // Clear asks only textFieldShouldClear, not shouldChangeCharactersInRange, and sends
    // editing-changed even when the text was already empty.
    m_text.clear();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    ns::NotificationCenter::defaultCenter().postNotificationName(kTextDidChangeNotification, ns::Value(me));
    return true;
}

void TextField::returnKey()
{
    auto me = self<TextField>();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(me))
        return;
    // Whether a target listens is read before sending; with no listener the field keeps editing
    // after return.
    const bool listens = (allControlEvents() & ControlEvent::EditingDidEndOnExit) != 0;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    if (listens)
        resignFirstResponder();
}

std::string TextField::displayedText() const
{
    // The placeholder shows even for secure entry.
    if (m_text.empty())
        return placeholder;
    if (!secureTextEntry)
        return m_text;
    std::string dots;
    // One bullet per code point: "héllo" gives five bullets although it takes six bytes.
    for (std::size_t count = ns::codePointCount(m_text); count > 0; --count)
        dots += "\u2022";
    return dots;
}

void TextField::drawRect(const Rect& rect)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    // The disabled background is used only while the field is disabled and one is set.
    const ns::Ref<Image> picture = isEnabled() || !disabledBackground ? background : disabledBackground;
    if (picture)
        context->drawImage(picture, rect);
    const std::string shown = displayedText();
    if (shown.empty())
        return;
    const double lineHeight = m_font->lineHeight();
    const std::string line = TextMetrics::fitLine(shown, m_font->pointSize(), rect.width(), LineBreakMode::Clip);
    const double width = TextMetrics::widthOfLine(line, m_font->pointSize());
    // The line is clipped to the width and placed by alignment: a 40-point line in a 100-point
    // field starts at 30 when centred and at 60 when right-aligned; it is centred vertically.
    double x = 0;
    if (textAlignment == TextAlignment::Center)
        x = (rect.width() - width) / 2;
    else if (textAlignment == TextAlignment::Right)
        x = rect.width() - width;
    context->drawText(line, Rect(x, (rect.height() - lineHeight) / 2, width, lineHeight),
        m_text.empty() ? Color::lightGrayColor() : textColor);
}

void TextField::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    if (isTouchInside())
        becomeFirstResponder();
}

std::string TextField::description() const
{
    return ns::format("TextField \"%@\"", displayedText());
}

ViewDescription TextField::describe() const
{
    constexpr double kTextFieldTextInset = 6;
    ViewDescription description = View::describe();
    description.role = ViewRole::TextField;
    description.readOwnElementsOnly();
    // An empty field reads as its placeholder in brackets, and "()" when none is set.
    const std::string shown = m_text.empty() ? "(" + placeholder + ")" : oneLineText(displayedText());
    description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
        .frame = bounds(),
        .text = "field: " + shown,
        .tap = isEnabled() ? fingerTap(*this) : nullptr });
    if (isEnabled()) {
        // The return callback holds the field weakly and does nothing once the field is gone.
        description.textEntries.push_back(TextEntry { isFirstResponder(), keyboardTyping(*this), [weak = weakView(*this)] {
                                                         if (auto strong = weak.lock())
                                                             strong->returnKey();
                                                     } });
    }
    // What View::describe painted is dropped, so the list holds only the border, then the
    // background, then the text.
    description.drawings.clear();
    const Rect area = bounds();
    switch (borderStyle) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::RoundedRect:
        description.drawings.push_back(ShapeDrawing { area, Color::whiteColor(), 6 });
        description.drawings.push_back(ShapeDrawing { area, Color::lightGrayColor(), 6, 1 });
        break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        description.drawings.push_back(ShapeDrawing { area, Color::darkGrayColor(), 0, 1 });
        break;
    }
    if (const ns::Ref<Image> picture = isEnabled() || !disabledBackground ? background : disabledBackground)
        description.drawings.push_back(PictureDrawing { area, picture });
    // A bordered field keeps its text 6 points in from each side.
    const double inset = borderStyle == TextBorderStyle::None ? 0 : kTextFieldTextInset;
    TextDrawing text;
    text.frame = area.insetBy(inset, 0);
    text.text = displayedText();
    text.fontSize = m_font->pointSize();
    text.bold = m_font->isBold();
    text.color = m_text.empty() ? Color::lightGrayColor() : textColor;
    text.alignment = textAlignment;
    // An empty text with no placeholder adds no text drawing.
    if (!text.text.empty())
        description.drawings.push_back(std::move(text));
    return description;
}

} // namespace ui
