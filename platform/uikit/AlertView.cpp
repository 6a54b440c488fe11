/*
 * Builds an alert with the cancel button at index 0, shows it through the shared list of shown
 * alerts, forwards ChoiceView's tap and dismissal hooks to the weakly held delegate, and makes the
 * text fields its style asks for. show tells willPresentAlertView before entering the list and
 * didPresentAlertView after it; cancel tells alertViewCancel and then dismisses with the cancel
 * index. The text fields are subviews of the alert; the description gives each a typing entry and
 * a return action that holds it weakly, and paints the alert as a box in the middle of the screen.
 */
#include "uikit/AlertView.h"

#include "foundation/SharedInstance.h"
#include "uikit/Font.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"
#include "uikit/ViewDescription.h"

namespace ui {

namespace {

// The alerts shown now, front last: a shared record. Main thread only.
struct ShownAlertList : ChoiceView::ShownList {};

std::vector<ns::Ref<ChoiceView>>& alertList()
{
    return ns::SharedInstance<ShownAlertList>::get().views;
}

} // namespace

// Cancel is added first, so it gets index 0: cancel "OK" with other "Retry" gives OK 0 and Retry
// 1; without a cancel title Retry is 0 and cancelButtonIndex keeps its value.
ns::Ref<AlertView> AlertView::initWithTitle(const std::string& alertTitle, const std::string& alertMessage,
    const ns::Ref<AlertViewDelegate>& alertDelegate, const std::optional<std::string>& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    init();
    title = alertTitle;
    message = alertMessage;
    m_delegate = alertDelegate;
    if (cancelButtonTitle)
        cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
    for (const auto& other : otherButtonTitles)
        addButtonWithTitle(other);
    return self<AlertView>();
}

// The static cast holds because only an AlertView enters this record.
std::vector<ns::Ref<AlertView>> AlertView::shownAlerts()
{
    std::vector<ns::Ref<AlertView>> alerts;
    for (const auto& alert : alertList())
        alerts.push_back(std::static_pointer_cast<AlertView>(alert));
    return alerts;
}

ChoiceView::ShownList& AlertView::shownList() const
{
    return ns::SharedInstance<ShownAlertList>::get();
}

// With a cancel button at 0 this is 1; without one it is 0; -1 only when there are no buttons or
// only the cancel one.
std::int64_t AlertView::firstOtherButtonIndex() const
{
    for (std::int64_t i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex)
            return i;
    return -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle style)
{
    // The old fields leave the view and the list first, so switching style never leaves extra
    // fields, and Default ends with none.
    m_style = style;
    for (const auto& field : m_textFields)
        field->removeFromSuperview();
    m_textFields.clear();
    auto makeField = [this](bool secure) {
        // initWithFrame answers a View reference, so it is cast back; describe lays out the
        // drawings itself, whatever the field's own frame.
        auto field = std::static_pointer_cast<TextField>(ns::alloc<TextField>()->initWithFrame(Rect(12, 0, 260, 29)));
        field->secureTextEntry = secure;
        addSubview(field);
        m_textFields.push_back(field);
    };
    switch (style) {
    case AlertViewStyle::Default:
        break;
    case AlertViewStyle::SecureTextInput:
        makeField(true);
        break;
    case AlertViewStyle::PlainTextInput:
        makeField(false);
        break;
    // The login field comes first, at index 0, and the secure password field at index 1.
    case AlertViewStyle::LoginAndPasswordInput:
        makeField(false);
        makeField(true);
        break;
    }
}

ns::Ref<TextField> AlertView::textFieldAtIndex(std::size_t index) const
{
    // An empty list (the Default style) answers null for every index.
    return index < m_textFields.size() ? m_textFields[index] : nullptr;
}

void AlertView::show()
{
    if (isVisible())
        return;
    // Held strongly across both delegate calls; the delegate is looked up again after entering the
    // list, since it may have ended in between.
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->willPresentAlertView(me);
    enterShownList();
    if (auto observer = delegate())
        observer->didPresentAlertView(me);
}

void AlertView::tellClickedButton(std::int64_t index)
{
    if (auto observer = delegate())
        observer->clickedButtonAtIndex(self<AlertView>(), index);
}

void AlertView::tellWillDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->willDismissWithButtonIndex(self<AlertView>(), index);
}

void AlertView::tellDidDismiss(std::int64_t index)
{
    if (auto observer = delegate())
        observer->didDismissWithButtonIndex(self<AlertView>(), index);
}

void AlertView::cancel()
{
    // An alert that is not shown is neither told nor dismissed.
    if (!isVisible())
        return;
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->alertViewCancel(me);
    dismissWithClickedButtonIndex(cancelButtonIndex, false);
}

ViewDescription AlertView::describe() const
{
    constexpr double kAlertWidth = 270;
    constexpr double kAlertPadding = 16;
    constexpr double kAlertFieldHeight = 29;
    constexpr double kAlertButtonHeight = 44;
    ViewDescription description = ChoiceView::describe();
    description.role = ViewRole::Alert;
    // The heading and the message go on one line; the painting below wraps them instead.
    description.heading = "alert: " + oneLineText(title);
    if (!message.empty())
        description.elements.push_back(ViewElement { .frame = Rect(0, 1, 0, 0), .text = oneLineText(message) });
    for (std::size_t f = 0; f < m_textFields.size(); ++f) {
        const auto& field = m_textFields[f];
        description.elements.push_back(ViewElement { .frame = Rect(0, 2 + static_cast<double>(f), 0, 0),
            .text = "field: " + (field->text().empty() ? "(" + field->placeholder + ")" : oneLineText(field->displayedText())) });
        // The return action holds the field weakly, so the description does not keep it alive, and
        // a field gone by then is not called.
        description.textEntries.push_back(TextEntry { field->isFirstResponder(), keyboardTyping(*field), [weak = ns::Weak<TextField>(field)] {
                                                         if (auto strong = weak.lock())
                                                             strong->returnKey();
                                                     } });
    }

    // The box: the title and the message wrapped, the fields, then the buttons side by side.
    const Rect screen = Screen::mainScreen().bounds();
    const double inner = kAlertWidth - 2 * kAlertPadding;
    // Wrapped to the inner width of 238 points: the title at 17 points, at most 2 lines; the
    // message at 13 points, at most 8.
    const auto titleLines = TextMetrics::wrap(title, 17, inner, LineBreakMode::WordWrap, 2);
    const auto messageLines = TextMetrics::wrap(message, 13, inner, LineBreakMode::WordWrap, 8);
    // Lines of a painted face stand taller than the measuring metrics' lines.
    constexpr double kAlertLineFactor = 1.5;
    const double titleHeight = static_cast<double>(titleLines.size()) * 17 * kAlertLineFactor;
    const double messageHeight = static_cast<double>(messageLines.size()) * 13 * kAlertLineFactor;
    const double fieldsHeight = static_cast<double>(m_textFields.size()) * (kAlertFieldHeight + 6);
    // One title line (25.5), two message lines (39) and one field (35) give 16 + 25.5 + 4 + 39 +
    // 35 + 16 + 44 = 179.5, centred on the screen.
    const double height = kAlertPadding + titleHeight + (messageHeight > 0 ? 4 + messageHeight : 0) + fieldsHeight + kAlertPadding + kAlertButtonHeight;
    const Rect box(screen.midX() - kAlertWidth / 2, screen.midY() - height / 2, kAlertWidth, height);
    description.drawings.push_back(ShapeDrawing { box, Color(0.97, 0.97, 0.97), 12 });
    double y = box.minY() + kAlertPadding;
    description.drawings.push_back(TextDrawing { .frame = Rect(box.minX() + kAlertPadding, y, inner, titleHeight), .text = title, .fontSize = 17,
        .alignment = TextAlignment::Center, .bold = true, .maxLines = 2 });
    y += titleHeight;
    // The message band and its 4-point gap are left out when the message wraps to no lines.
    if (messageHeight > 0) {
        description.drawings.push_back(TextDrawing { .frame = Rect(box.minX() + kAlertPadding, y + 4, inner, messageHeight), .text = message,
            .fontSize = 13, .alignment = TextAlignment::Center, .maxLines = 8 });
        y += 4 + messageHeight;
    }
    for (const auto& field : m_textFields) {
        const Rect fieldRect(box.minX() + kAlertPadding, y + 6, inner, kAlertFieldHeight);
        // White fill, then a 0.5-point light gray outline over it.
        description.drawings.push_back(ShapeDrawing { fieldRect, Color::whiteColor() });
        description.drawings.push_back(ShapeDrawing { fieldRect, Color::lightGrayColor(), 0, 0.5 });
        const std::string shown = field->displayedText();
        if (!shown.empty())
            description.drawings.push_back(TextDrawing { .frame = fieldRect.insetBy(6, 0), .text = shown, .fontSize = 14,
                .color = field->text().empty() ? Color::lightGrayColor() : Color::blackColor() });
        y += kAlertFieldHeight + 6;
    }
    // The buttons share the bottom 44 points evenly: two buttons are 135 wide each, with a thin
    // line before every button after the first. The zero check keeps the width defined when there
    // are no buttons.
    const double buttonsTop = box.maxY() - kAlertButtonHeight;
    description.drawings.push_back(ShapeDrawing { Rect(box.minX(), buttonsTop, kAlertWidth, 0.5), Color::lightGrayColor() });
    const double buttonWidth = numberOfButtons() > 0 ? kAlertWidth / static_cast<double>(numberOfButtons()) : 0;
    for (std::int64_t index = 0; index < numberOfButtons(); ++index) {
        const Rect button(box.minX() + buttonWidth * static_cast<double>(index), buttonsTop, buttonWidth, kAlertButtonHeight);
        if (index > 0)
            description.drawings.push_back(ShapeDrawing { Rect(button.minX(), buttonsTop, 0.5, kAlertButtonHeight), Color::lightGrayColor() });
        description.drawings.push_back(TextDrawing { .frame = button.insetBy(4, 0), .text = buttonTitleAtIndex(index), .fontSize = 17,
            .color = Color(0, 0.48, 1), .alignment = TextAlignment::Center, .bold = index == cancelButtonIndex });
    }
    return description;
}

} // namespace ui
