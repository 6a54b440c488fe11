#pragma once
// A modal alert: a title, a message and buttons (the cancel button first, at index 0, when there is one;
// then the others in order). show() puts it in the process-wide list of shown alerts, which the console
// renders; taps and dismissal go as ChoiceView says, with the delegate told clickedButtonAtIndex,
// willDismiss and didDismiss. The delegate is not retained; once it has ended, the alert calls nothing.
//
// Alerts with text input (alertViewStyle) hold one or two text fields, reached by textFieldAtIndex.
// Main thread only.

#include "uikit/ChoiceView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class TextField;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(const ns::Ref<AlertView>& alertView, std::int64_t buttonIndex) {}
    virtual void willPresentAlertView(const ns::Ref<AlertView>& alertView) {}
    virtual void didPresentAlertView(const ns::Ref<AlertView>& alertView) {}
    virtual void willDismissWithButtonIndex(const ns::Ref<AlertView>& alertView, std::int64_t buttonIndex) {}
    virtual void didDismissWithButtonIndex(const ns::Ref<AlertView>& alertView, std::int64_t buttonIndex) {}
    // The alert was cancelled by the system (not by a button); it is then dismissed with the cancel index.
    virtual void alertViewCancel(const ns::Ref<AlertView>& alertView) {}
};

// The platform's alert styles.
enum class AlertViewStyle : std::int64_t { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

class AlertView : public ChoiceView {
public:
    ns::Ref<AlertView> initWithTitle(const std::string& title, const std::string& message,
        const ns::Ref<AlertViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The alerts shown now, in the order shown (the front one last). A reset for tests forgets them without
    // calling their delegates.
    static std::vector<ns::Ref<AlertView>> shownAlerts();

    std::string title;
    std::string message;

    // Not retained.
    void setDelegate(const ns::Ref<AlertViewDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<AlertViewDelegate> delegate() const { return m_delegate.lock(); }

    std::int64_t firstOtherButtonIndex() const;

    AlertViewStyle alertViewStyle() const { return m_style; }
    // Makes the text fields the style needs (none, one, or a login and a password field).
    void setAlertViewStyle(AlertViewStyle style);
    // The text field at the index; null for the default style or an index out of range.
    ns::Ref<TextField> textFieldAtIndex(std::size_t index) const;

    // Shows the alert (again showing a shown alert does nothing).
    void show();
    // What the system does to an alert it takes away (the application going to the background): tells the
    // delegate alertViewCancel, then dismisses with the cancel index.
    void cancel();

    // Reads as "alert: " and the title, the message, its text fields (which take typing while it is in
    // front) and its buttons; paints a box in the middle of the screen.
    ViewDescription describe() const override;

protected:
    ShownList& shownList() const override;
    void tellClickedButton(std::int64_t index) override;
    void tellWillDismiss(std::int64_t index) override;
    void tellDidDismiss(std::int64_t index) override;

private:
    ns::Weak<AlertViewDelegate> m_delegate;
    AlertViewStyle m_style = AlertViewStyle::Default;
    std::vector<ns::Ref<TextField>> m_textFields;
};

} // namespace ui
