#include "uikit/AlertView.h"

#include "uikit/TextField.h"

#include "foundation/RunLoop.h"

#include <algorithm>

namespace ui {

namespace {

// The alerts shown now, front last; the list keeps them alive. Main thread only.
std::vector<ns::Ref<AlertView>>& shown()
{
    static std::vector<ns::Ref<AlertView>> alerts;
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
    return shown();
}

void AlertView::resetForTesting()
{
    auto alerts = std::move(shown());
    shown().clear();
    for (const auto& alert : alerts)
        alert->m_visible = false;
}

std::int64_t AlertView::addButtonWithTitle(const std::string& buttonTitle)
{
    m_buttonTitles.push_back(buttonTitle);
    return std::int64_t(m_buttonTitles.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(std::int64_t index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)] : std::string();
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
    if (m_visible)
        return;
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->willPresentAlertView(me);
    m_visible = true;
    shown().push_back(me);
    if (auto observer = delegate())
        observer->didPresentAlertView(me);
}

bool AlertView::tapButtonAtIndex(std::int64_t index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return false;
    auto me = self<AlertView>(); // the delegate may let go of the alert
    if (auto observer = delegate())
        observer->clickedButtonAtIndex(me, index);
    dismissWithClickedButtonIndex(index, true);
    return true;
}

void AlertView::dismissWithClickedButtonIndex(std::int64_t index, bool animated)
{
    if (!m_visible)
        return;
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->willDismissWithButtonIndex(me, index);
    m_visible = false;
    auto& alerts = shown();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), me), alerts.end());
    auto finish = [me, index]() {
        if (auto observer = me->delegate())
            observer->didDismissWithButtonIndex(me, index);
    };
    if (animated)
        ns::RunLoop::main()->postAfter(kAnimationDuration, finish);
    else
        finish();
}

void AlertView::cancel()
{
    if (!m_visible)
        return;
    auto me = self<AlertView>();
    if (auto observer = delegate())
        observer->alertViewCancel(me);
    dismissWithClickedButtonIndex(cancelButtonIndex, false);
}

} // namespace ui
