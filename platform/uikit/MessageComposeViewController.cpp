/*
 * Works like the mail composer for text messages. The public recipients, subject and body are read
 * at send time into a Message, which is appended to the process-wide list. finish() then tells the
 * live delegate, or closes the composer when the delegate has gone.
 */
#include "uikit/MessageComposeViewController.h"

#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "uikit/SystemCaption.h"

namespace ui {

namespace {

// The messages sent in this process, a shared record. Main thread only.
struct MessageOutbox {
    std::vector<MessageComposeViewController::Message> messages;
};

std::vector<MessageComposeViewController::Message>& messageOutbox()
{
    return ns::SharedInstance<MessageOutbox>::get().messages;
}

} // namespace

bool MessageComposeViewController::canSendText()
{
    return deviceAllows("CanSendText");
}

std::vector<MessageComposeViewController::Message> MessageComposeViewController::sentMessages()
{
    return messageOutbox();
}

void MessageComposeViewController::cancel(const ns::Ref<ns::Object>&)
{
    finish(MessageComposeResult::Cancelled);
}

void MessageComposeViewController::send(const ns::Ref<ns::Object>&)
{
    // The device setting is checked again at send time; a failed send records nothing.
    if (!canSendText()) {
        finish(MessageComposeResult::Failed);
        return;
    }
    messageOutbox().push_back(Message { recipients, subject, body });
    finish(MessageComposeResult::Sent);
}

ComposeForm MessageComposeViewController::composedForm() const
{
    ComposeForm form;
    form.fields = { { systemCaption("To:"), ns::join(recipients, ", ") } };
    // The subject line appears only when there is a subject, and the body goes in the entry box
    // rather than on the page.
    if (!subject.empty())
        form.fields.push_back({ systemCaption("Subject:"), subject });
    form.text = body;
    form.textPlace = ComposeForm::TextPlace::EntryBox;
    return form;
}

void MessageComposeViewController::finish(MessageComposeResult result)
{
    if (auto observer = messageComposeDelegate())
        observer->didFinishWithResult(self<MessageComposeViewController>(), result);
    else
        closeWithoutDelegate();
}

} // namespace ui
