#include "uikit/AlertView.h"

#include "uikit/TextField.h"

namespace ui {

namespace {

// The alerts shown now, front last. Main thread only.
std::vector<ns::Ref<ChoiceView>>& alertList()
{
    static std::vector<ns::Ref<ChoiceView>> alerts;
    return alerts;
}

} // namespace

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

std::vector<ns::Ref<AlertView>> AlertView::shownAlerts()
{
    std::vector<ns::Ref<AlertView>> alerts;
    for (const auto& alert : alertList())
        alerts.push_back(std::static_pointer_cast<AlertView>(alert));
    return alerts;
}

void AlertView::resetForTesting()
{
    resetShownList(alertList());
}

ChoiceView::ShownList& AlertView::shownList() const
{
    return alertList();
}

std::int64_t AlertView::firstOtherButtonIndex() const
{
    for (std::int64_t i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex)
            return i;
    return -1;
}

void AlertView::setAlertViewStyle(AlertViewStyle style)
{
    m_style = style;
    for (const auto& field : m_textFields)
        field->removeFromSuperview();
    m_textFields.clear();
    auto makeField = [this](bool secure) {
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
    case AlertViewStyle::LoginAndPasswordInput:
        makeField(false);
        makeField(true);
        break;
    }
}

ns::Ref<TextField> AlertView::textFieldAtIndex(std::size_t index) const
{
    return index < m_textFields.size() ? m_textFields[index] : nullptr;
}

void AlertView::show()
{
    if (isVisible())
        return;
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
    if (!isVisible())
        return;
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->alertViewCancel(me);
    dismissWithClickedButtonIndex(cancelButtonIndex, false);
}

} // namespace ui
