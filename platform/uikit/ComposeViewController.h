#pragma once
// The shared part of the mail and text-message composers: a navigation controller whose root screen shows
// what is being written (a ComposeFormView of the composer's form, filling the screen under the bar), with
// the composer's cancel item on the left and send item on the right of the root's navigation item (their
// actions are cancel() and send(), with the item as sender), and a title when it appears, as the phone's
// composer has: the subject, or "New Message" without one (a title the app set stays). What cancel and send
// do is the composer's own. Main thread only.

#include "uikit/ComposeFormView.h"
#include "uikit/NavigationController.h"

#include <string_view>

namespace ui {

class ComposeViewController : public NavigationController {
public:
    // Sets up the root screen with the cancel and send items.
    ns::Ref<ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle) override;

    // The composer's own item actions.
    virtual void cancel(const ns::Ref<ns::Object>& sender) = 0;
    virtual void send(const ns::Ref<ns::Object>& sender) = 0;

    // While it is presented, a composer keeps the controller that presented it alive, even after that screen
    // has left its navigation stack: the delegate that closes the composer is often that screen, or an object
    // it owns (along with the actions of bar items the app put on the composer), and 取消 or 发送 must still
    // reach it. A composer whose delegate has gone all the same closes itself when it finishes.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    // What the root screen shows now: the composer's fields and text.
    virtual ComposeForm composedForm() const = 0;
    // Whether the device setting allows sending (yes when the setting is absent).
    static bool deviceAllows(std::string_view settingKey);
    // Closes the composer when it finished with no delegate left to close it.
    void closeWithoutDelegate();
};

} // namespace ui
