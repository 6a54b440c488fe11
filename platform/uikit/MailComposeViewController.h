#pragma once
// The mail composer: a navigation controller whose root screen shows the mail being written (its address
// fields, subject, body and attachments), with the composer's own cancel item on the left and send item on the right of the root's navigation item (their
// actions are cancel() and send(), with the item as sender). The caller fills in the mail, becomes the
// delegate and presents it modally; a tap on send records the mail in the process-wide list of sent
// mails and tells the delegate didFinishWithResult(Sent); cancel tells it Cancelled; a device that can
// no longer send mail makes send fail (Failed). The composer does not dismiss itself: the delegate does
// (only a composer whose delegate has gone closes itself).
//
// canSendMail() answers the device setting "CanSendMail" (yes when the setting is absent). The delegate is
// not retained. Main thread only.

#include "uikit/ComposeViewController.h"

#include "foundation/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class MailComposeViewController;

// The platform's mail results.
enum class MailComposeResult : std::int64_t { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // The error text is empty unless the result is Failed.
    virtual void didFinishWithResult(const ns::Ref<MailComposeViewController>& controller, MailComposeResult result,
        const std::string& error) {}
};

class MailComposeViewController : public ComposeViewController {
public:
    struct Attachment {
        ns::Data data;
        std::string mimeType;
        std::string fileName;
    };
    struct Mail {
        std::string subject;
        std::vector<std::string> toRecipients;
        std::vector<std::string> ccRecipients;
        std::vector<std::string> bccRecipients;
        std::string body;
        bool isHTML = false;
        std::vector<Attachment> attachments;
    };

    static bool canSendMail();
    // The mails sent in this process, oldest first (a shared record: a reset for tests empties it).
    static std::vector<Mail> sentMails();

    void setSubject(const std::string& subject) { m_mail.subject = subject; }
    void setToRecipients(std::vector<std::string> recipients) { m_mail.toRecipients = std::move(recipients); }
    void setCcRecipients(std::vector<std::string> recipients) { m_mail.ccRecipients = std::move(recipients); }
    void setBccRecipients(std::vector<std::string> recipients) { m_mail.bccRecipients = std::move(recipients); }
    void setMessageBody(const std::string& body, bool isHTML);
    void addAttachmentData(const ns::Data& data, const std::string& mimeType, const std::string& fileName);
    // The mail as written so far.
    const Mail& mail() const { return m_mail; }

    // Not retained.
    void setMailComposeDelegate(const ns::Ref<MailComposeViewControllerDelegate>& delegate) { m_delegate = delegate; }
    ns::Ref<MailComposeViewControllerDelegate> mailComposeDelegate() const { return m_delegate.lock(); }

    // The composer's own item actions.
    void cancel(const ns::Ref<ns::Object>& sender) override;
    void send(const ns::Ref<ns::Object>& sender) override;
    // Keeps the mail as a draft: the delegate gets Saved.
    void saveDraft(const ns::Ref<ns::Object>& sender);

protected:
    // The address fields ("收件人:", "抄送/密送:", "主题:"), the body (an HTML body as its readable text) and
    // the attachments, pictures where their bytes are one.
    ComposeForm composedForm() const override;

private:
    void finish(MailComposeResult result, const std::string& error);

    Mail m_mail;
    ns::Weak<MailComposeViewControllerDelegate> m_delegate;
};

} // namespace ui
