#pragma once
// The text-message composer: a navigation controller whose root screen shows the message (its recipients
// and, in the entry box at the foot, its text), with the
// composer's cancel item on the left and send item on the right of the root's navigation item (actions
// cancel() and send(), the item as sender). Send records the message in the process-wide list of sent
// messages and tells the delegate didFinishWithResult(Sent); cancel tells it Cancelled; a device that can
// no longer send text makes send fail (Failed). The composer does not dismiss itself: the delegate does
// (only a composer whose delegate has gone closes itself).
//
// canSendText() answers the device setting "CanSendText" (yes when the setting is absent). The delegate is
// not retained. Main thread only.

#include "uikit/ComposeViewController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class MessageComposeViewController;

// The platform's message results.
enum class MessageComposeResult : std::int64_t { Cancelled = 0, Sent = 1, Failed = 2 };

class MessageComposeViewControllerDelegate {
public:
    virtual ~MessageComposeViewControllerDelegate() = default;
    virtual void didFinishWithResult(const ns::Ref<MessageComposeViewController>& controller, MessageComposeResult result) {}
};

class MessageComposeViewController : public ComposeViewController {
public:
    struct Message {
        std::vector<std::string> recipients;
        std::string subject;
        std::string body;
    };

    static bool canSendText();
    // The messages sent in this process, oldest first (a shared record: a reset for tests empties it).
    static std::vector<Message> sentMessages();

    std::vector<std::string> recipients;
    std::string subject;
    std::string body;

    // Not retained.
    void setMessageComposeDelegate(const ns::Ref<MessageComposeViewControllerDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<MessageComposeViewControllerDelegate> messageComposeDelegate() const { return m_delegate.lock(); }

    // The composer's own item actions.
    void cancel(const ns::Ref<ns::Object>& sender) override;
    void send(const ns::Ref<ns::Object>& sender) override;

protected:
    // The recipients (and the subject, when there is one) over the text in its entry box.
    ComposeForm composedForm() const override;

private:
    void finish(MessageComposeResult result);

    ns::Weak<MessageComposeViewControllerDelegate> m_delegate;
};

} // namespace ui
