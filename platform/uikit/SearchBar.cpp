/*
 * Composes a search bar from a background image view, a text field and a cancel button. It turns
 * the field's delegate calls and editing-changed events into search-bar delegate calls. The bar is
 * its own field's delegate through a private base. Text, placeholder and responder calls forward
 * to the field, each guarded for a bar whose parts do not exist yet. layoutSubviews places the
 * field and button, and describe exposes them to the console as one search control plus the cancel
 * button's elements.
 */
#include "uikit/SearchBar.h"

#include "foundation/Format.h"
#include "uikit/Button.h"
#include "uikit/Image.h"
#include "uikit/SearchBarBackground.h"
#include "uikit/SearchBarDelegate.h"
#include "uikit/SearchBarTextField.h"
#include "uikit/SystemCaption.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

namespace {
// The bar's fitted height, the margin around the field and the cancel button's width.
constexpr double kHeight = 44;
constexpr double kFieldInset = 7;
constexpr double kCancelWidth = 60;
}

ns::Ref<View> SearchBar::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    auto me = self<SearchBar>();
    m_background = ns::alloc<SearchBarBackground>();
    // The background fills the bar and follows its size through the autoresizing mask.
    m_background->initWithFrame(Rect(Point {}, frame.size));
    m_background->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    m_field = ns::alloc<SearchBarTextField>();
    m_field->initWithFrame(Rect());
    m_field->borderStyle = TextBorderStyle::RoundedRect;
    m_field->returnKeyType = ReturnKeyType::Search;
    // The aliasing form shares ownership with the bar; its field-delegate side is private.
    m_field->setDelegate(ns::Ref<TextFieldDelegate>(me, static_cast<TextFieldDelegate*>(me.get())));
    m_field->addTarget(Action(me, &SearchBar::fieldDidChange), ControlEvent::EditingChanged);
    m_cancelButton = Button::buttonWithType(ButtonType::RoundedRect);
    m_cancelButton->setTitle(systemCaption("Cancel"), ControlStates::Normal);
    m_cancelButton->addTarget(Action(me, &SearchBar::cancelTapped), ControlEvent::TouchUpInside);
    // The cancel button stays hidden until setShowsCancelButton(true).
    m_cancelButton->setHidden(true);
    addSubview(m_background);
    addSubview(m_field);
    addSubview(m_cancelButton);
    // Runs after all three parts exist, because layout reads the field and the button.
    layoutSubviews();
    return self<View>();
}

std::string SearchBar::text() const
{
    return m_field ? m_field->text() : std::string();
}

void SearchBar::setText(const std::string& text)
{
    if (m_field)
        m_field->setText(text);
}

std::string SearchBar::placeholder() const
{
    return m_field ? m_field->placeholder : std::string();
}

void SearchBar::setPlaceholder(const std::string& placeholder)
{
    if (m_field)
        m_field->placeholder = placeholder;
}

void SearchBar::setShowsCancelButton(bool shows, bool animated)
{
    // The change applies at once. The relayout narrows or widens the field to make room for the
    // button.
    m_showsCancelButton = shows;
    if (m_cancelButton)
        m_cancelButton->setHidden(!shows);
    layoutSubviews();
}

void SearchBar::setBackgroundImage(const ns::Ref<Image>& image)
{
    m_backgroundImage = image;
    if (m_background)
        m_background->setImage(image);
}

bool SearchBar::isEditing() const
{
    return m_field && m_field->isEditing();
}

bool SearchBar::becomeFirstResponder()
{
    return m_field && m_field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    // Without a field, resigning reports success while becoming first responder reports failure.
    return !m_field || m_field->resignFirstResponder();
}

bool SearchBar::insertText(const std::string& text)
{
    return m_field && m_field->insertText(text);
}

bool SearchBar::deleteBackward()
{
    return m_field && m_field->deleteBackward();
}

void SearchBar::clickSearchButton()
{
    // The search key is modelled as the field's return key.
    if (m_field)
        m_field->returnKey();
}

void SearchBar::clickCancelButton()
{
    // The delegate is weak. With none, a cancel click does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->searchBarCancelButtonClicked(self<SearchBar>());
}

void SearchBar::cancelTapped()
{
    clickCancelButton();
}

void SearchBar::layoutSubviews()
{
    if (!m_field)
        return;
    const Rect box(Point {}, bounds().size);
    const double cancel = m_showsCancelButton ? kCancelWidth + kFieldInset : 0;
    // The field height is capped at 31 and never negative on short bars.
    const double fieldHeight = std::max(0.0, std::min(box.height() - 2 * kFieldInset, 31.0));
    m_field->setFrame(Rect(kFieldInset, (box.height() - fieldHeight) / 2,
        std::max(0.0, box.width() - 2 * kFieldInset - cancel), fieldHeight));
    // A 320 x 44 bar with the cancel button gives a field of (7, 7, 239, 30) and a button at (253,
    // 7, 60, 30). Without the button, the field is 306 wide. The button's frame is set even while
    // it is hidden.
    m_cancelButton->setFrame(Rect(box.width() - kFieldInset - kCancelWidth, (box.height() - 30) / 2, kCancelWidth, 30));
}

Size SearchBar::sizeThatFits(Size size) const
{
    // Keeps the current width whatever size is offered; only the height is fixed, at 44.
    return { bounds().width(), kHeight };
}

bool SearchBar::textFieldShouldBeginEditing(const ns::Ref<TextField>& textField)
{
    auto delegate = m_delegate.lock();
    // With no delegate, each "should" question answers yes.
    return !delegate || delegate->searchBarShouldBeginEditing(self<SearchBar>());
}

void SearchBar::textFieldDidBeginEditing(const ns::Ref<TextField>& textField)
{
    if (auto delegate = m_delegate.lock())
        delegate->searchBarTextDidBeginEditing(self<SearchBar>());
}

bool SearchBar::textFieldShouldEndEditing(const ns::Ref<TextField>& textField)
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->searchBarShouldEndEditing(self<SearchBar>());
}

void SearchBar::textFieldDidEndEditing(const ns::Ref<TextField>& textField)
{
    if (auto delegate = m_delegate.lock())
        delegate->searchBarTextDidEndEditing(self<SearchBar>());
}

bool SearchBar::shouldChangeCharactersInRange(
    const ns::Ref<TextField>& textField, TextRange range, const std::string& replacementString)
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->shouldChangeTextInRange(self<SearchBar>(), range, replacementString);
}

bool SearchBar::textFieldShouldReturn(const ns::Ref<TextField>& textField)
{
    if (auto delegate = m_delegate.lock())
        delegate->searchBarSearchButtonClicked(self<SearchBar>());
    // Returns true whether or not a delegate heard the click.
    return true;
}

void SearchBar::fieldDidChange()
{
    if (auto delegate = m_delegate.lock())
        delegate->textDidChange(self<SearchBar>(), text());
}

std::string SearchBar::description() const
{
    // Shows the field's displayed text, or an empty quote when there is no field.
    return ns::format("SearchBar \"%@\"", m_field ? m_field->displayedText() : std::string());
}

ViewDescription SearchBar::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::SearchBar;
    description.readOwnElementsOnly();
    const std::string typed = text();
    const auto me = weakView(*this);
    // One control element stands for the whole bar. Its text falls back to the placeholder in
    // brackets when nothing is typed, and its tap makes the bar first responder.
    description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
        .frame = bounds(),
        .text = "search: " + (typed.empty() ? "(" + placeholder() + ")" : oneLineText(typed)),
        .tap = [me] {
            if (auto strong = me.lock())
                strong->becomeFirstResponder();
        } });
    if (m_cancelButton && m_showsCancelButton && !m_cancelButton->isHidden()) {
        for (auto element : m_cancelButton->describe().elements) {
            // The button's elements are converted into the bar's coordinates and kept at a fixed
            // placement.
            element.frame = m_cancelButton->convertRectToView(element.frame, me.lock());
            element.placement = ViewElement::Placement::Fixed;
            description.elements.push_back(std::move(element));
        }
    }
    // The text entry reports the editing state and sends the return key as a search-button click.
    description.textEntries.push_back(TextEntry { isEditing(), keyboardTyping(*this), [me] {
                                                     if (auto strong = me.lock())
                                                         strong->clickSearchButton();
                                                 } });
    if (!m_backgroundImage)
        description.drawings.push_back(ShapeDrawing { bounds(), tintColor.value_or(Color(0.73, 0.77, 0.82)) });
    return description;
}

} // namespace ui
