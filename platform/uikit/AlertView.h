#pragma once
// A modal alert: a title, a message and buttons (the cancel button first, at index 0, when there is one;
// then the others in order). show() puts it in the process-wide list of shown alerts, which the console
// renders, and keeps it alive while shown. A tap on a button (tapButtonAtIndex, the console's entry)
// tells the delegate clickedButtonAtIndex, then dismisses the alert with that index: willDismiss, the
// alert leaves the list, then didDismiss (through the main loop after the animation when animated).
// The delegate is not retained; once it has ended, the alert calls nothing.
//
// Alerts with text input (alertViewStyle) hold one or two text fields, reached by textFieldAtIndex.
// Main thread only.

#include "uikit/View.h"

#include <cstdint>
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

class AlertView : public View {
public:
    // Seconds the dismissal animation takes.
    static constexpr double kAnimationDuration = 0.3;

    ns::Ref<AlertView> initWithTitle(const std::string& title, const std::string& message,
        const ns::Ref<AlertViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    // The alerts shown now, in the order shown (the front one last).
    static std::vector<ns::Ref<AlertView>> shownAlerts();
    // Forgets the shown alerts without calling their delegates.
    static void resetForTesting();

    std::string title;
    std::string message;

    // Not retained.
    void setDelegate(const ns::Ref<AlertViewDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<AlertViewDelegate> delegate() const { return m_delegate.lock(); }

    // Adds a button; answers its index.
    std::int64_t addButtonWithTitle(const std::string& title);
    std::int64_t numberOfButtons() const { return std::int64_t(m_buttonTitles.size()); }
    // The title of the button; empty for an index out of range.
    std::string buttonTitleAtIndex(std::int64_t index) const;
    const std::vector<std::string>& buttonTitles() const { return m_buttonTitles; }
    // -1 when there is none.
    std::int64_t cancelButtonIndex = -1;
    std::int64_t firstOtherButtonIndex() const;

    AlertViewStyle alertViewStyle() const { return m_style; }
    // Makes the text fields the style needs (none, one, or a login and a password field).
    void setAlertViewStyle(AlertViewStyle style);
    // The text field at the index; null for the default style or an index out of range.
    ns::Ref<TextField> textFieldAtIndex(std::size_t index) const;

    // Shows the alert (again showing a shown alert does nothing).
    void show();
    bool isVisible() const { return m_visible; }
    // The console's tap on a button: tells the delegate, then dismisses. An index out of range does nothing;
    // answers whether the tap was taken.
    bool tapButtonAtIndex(std::int64_t index);
    // Dismisses the shown alert as if the button had been tapped, without the clicked message.
    void dismissWithClickedButtonIndex(std::int64_t index, bool animated);
    // What the system does to an alert it takes away (the application going to the background): tells the
    // delegate alertViewCancel, then dismisses with the cancel index.
    void cancel();

private:
    std::vector<std::string> m_buttonTitles;
    ns::Weak<AlertViewDelegate> m_delegate;
    AlertViewStyle m_style = AlertViewStyle::Default;
    std::vector<ns::Ref<TextField>> m_textFields;
    bool m_visible = false;
};

} // namespace ui
