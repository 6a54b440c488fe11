#pragma once
// What the app-deals screens do with mail (the settings screen's recommendation, the share screen's app
// shares), written once:
// - on a phone that can send mail, the composer: its own cancel and send items re-made as the app's text
//   buttons (style -2, 60 wide) that still cancel and send as the composer would, a black bar, the subject
//   as its title, presented modally from the screen; when it finished, an alert for a sent ("邮件已发送!")
//   or failed ("邮件发送失败!") mail, titled "趣拾集" with one "确定" button, and the composer dismissed;
// - else the "mailto:" link with the subject and body, handed to the system through the navigator.
// The result alert is shared with the text-message results of the share screen (showResultAlert).
//
// A screen keeps one mailer for its life. The mailer holds the screen (which presents and dismisses the
// composer) and the alerts' delegate weakly; the composer while shown is kept by its presentation only.
// Main thread only.

#include "foundation/Object.h"
#include "uikit/Action.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/ViewController.h"

#include <optional>
#include <string>

namespace ui {
class AlertView;
class AlertViewDelegate;
class ComposeViewController;
}

class AppDealsMailer : public ns::Object, public ui::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kAlertTitle = "趣拾集";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kMailSentKey = "邮件已发送!";
    static constexpr const char* kMailFailedKey = "邮件发送失败!";
    static constexpr double kButtonWidth = 60;

    struct Mail {
        std::optional<std::string> recipient;
        std::string subject;
        std::string body;
        bool isHTML = false;
        ui::ModalTransitionStyle transition = ui::ModalTransitionStyle::CoverVertical;
        std::optional<ui::MailComposeViewController::Attachment> attachment;
    };

    ns::Ref<AppDealsMailer> initWithScreen(const ns::Ref<ui::ViewController>& screen,
        const ns::Ref<ui::AlertViewDelegate>& alertDelegate);

    // The composer when the phone can send mail, else the "mailto:" link.
    void sendMail(const Mail& mail);
    void displayComposerSheet(const Mail& mail);
    // Opens "mailto:<recipient>?subject=<subject>&body=<body>" (no address when there is no recipient)
    // through the navigator, which hands it to the system's mail application.
    static void launchMailAppOnDevice(const std::optional<std::string>& recipient, const std::string& subject,
        const std::string& body);
    // The link, each part percent-escaped as a component: a "&" or "=" in the subject or body stays text.
    static std::string mailtoLink(const std::optional<std::string>& recipient, const std::string& subject,
        const std::string& body);

    // The restyled buttons: they perform the composer's own cancel and send, with its current item as sender.
    void cancelemail(const ns::Ref<ns::Object>& sender);
    void sendemail(const ns::Ref<ns::Object>& sender);

    // The composer while it is shown.
    ns::Ref<ui::MailComposeViewController> mfmailcontroller() const { return m_composer.lock(); }

    void didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller, ui::MailComposeResult result,
        const std::string& error) override;

    // Shows an alert with the message, titled "趣拾集", with the one "确定" button.
    static ns::Ref<ui::AlertView> showResultAlert(const std::string& message, const ns::Ref<ui::AlertViewDelegate>& delegate);
    // Presents the composer modally, animated, from the screen with a black bar, then gives its top screen
    // the subject as title label.
    static void presentComposer(ui::ViewController& screen, const ns::Ref<ui::ComposeViewController>& composer,
        const std::string& subject);

private:
    void restyleButtons(const ns::Ref<ui::MailComposeViewController>& composer);

    ns::Weak<ui::ViewController> m_screen;
    ns::Weak<ui::AlertViewDelegate> m_alertDelegate;
    ns::Weak<ui::MailComposeViewController> m_composer;
    // What the composer's own items did before they were restyled.
    ui::Action m_composerCancel;
    ui::Action m_composerSend;
};
