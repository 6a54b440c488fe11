/*
 * Collects a mail in m_mail through the setters and shows it through composedForm(). On send it
 * appends a copy to a process-wide outbox, which sentMails() returns by value. Each item action
 * ends in finish(), which passes the result to the delegate while it is alive and otherwise closes
 * the composer itself.
 */
#include "uikit/MailComposeViewController.h"

#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "uikit/HTMLText.h"
#include "uikit/Image.h"
#include "uikit/SystemCaption.h"

namespace ui {

namespace {

// The mails sent in this process, a shared record. Main thread only.
struct MailOutbox {
    std::vector<MailComposeViewController::Mail> mails;
};

std::vector<MailComposeViewController::Mail>& mailOutbox()
{
    // One shared instance per process, so every composer appends to the same list.
    return ns::SharedInstance<MailOutbox>::get().mails;
}

} // namespace

bool MailComposeViewController::canSendMail()
{
    return deviceAllows("CanSendMail");
}

std::vector<MailComposeViewController::Mail> MailComposeViewController::sentMails()
{
    return mailOutbox();
}

void MailComposeViewController::setMessageBody(const std::string& body, bool isHTML)
{
    m_mail.body = body;
    m_mail.isHTML = isHTML;
}

void MailComposeViewController::addAttachmentData(const ns::Data& data, const std::string& mimeType, const std::string& fileName)
{
    m_mail.attachments.push_back(Attachment { data, mimeType, fileName });
}

void MailComposeViewController::cancel(const ns::Ref<ns::Object>&)
{
    finish(MailComposeResult::Cancelled, {});
}

void MailComposeViewController::saveDraft(const ns::Ref<ns::Object>&)
{
    finish(MailComposeResult::Saved, {});
}

void MailComposeViewController::send(const ns::Ref<ns::Object>&)
{
    // The device setting is read again at send time, so a device that lost the ability after the
    // composer opened fails here with an error text, and nothing is recorded.
    if (!canSendMail()) {
        finish(MailComposeResult::Failed, "No mail account is set up on this device.");
        return;
    }
    // The mail is copied as it stands now; later edits to this composer do not change the recorded
    // one.
    mailOutbox().push_back(m_mail);
    finish(MailComposeResult::Sent, {});
}

ComposeForm MailComposeViewController::composedForm() const
{
    // Cc and Bcc share one field, the Cc addresses first.
    std::vector<std::string> copies = m_mail.ccRecipients;
    copies.insert(copies.end(), m_mail.bccRecipients.begin(), m_mail.bccRecipients.end());
    ComposeForm form;
    form.fields = { { systemCaption("To:"), ns::join(m_mail.toRecipients, ", ") }, { systemCaption("Cc/Bcc:"), ns::join(copies, ", ") },
        { systemCaption("Subject:"), m_mail.subject } };
    form.text = m_mail.isHTML ? readableTextOfHTML(m_mail.body) : m_mail.body;
    for (const auto& attachment : m_mail.attachments) {
        // Only an "image/" MIME type gets a picture; any other attachment shows by its file name
        // with a null image.
        const bool picture = ns::hasPrefix(attachment.mimeType, "image/");
        form.attachments.push_back({ attachment.fileName, picture ? Image::imageWithData(attachment.data) : nullptr });
    }
    return form;
}

// Cancel, save and send pass an empty error; only the failed send passes text.
void MailComposeViewController::finish(MailComposeResult result, const std::string& error)
{
    if (auto observer = mailComposeDelegate())
        observer->didFinishWithResult(self<MailComposeViewController>(), result, error);
    else
        closeWithoutDelegate();
}

} // namespace ui
