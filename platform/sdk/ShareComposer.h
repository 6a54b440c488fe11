#pragma once
// The sharing client's e-mail and text-message shares, done with the phone's own means. On a phone that
// can send mail (or text) and with the screen that opened the sheet still there, the phone's composer,
// filled with the share's text (a mail also carries the picture as "share.png"), is presented from that
// screen (unless it presents something already); when the person sends it, cancels it, or it fails, the composer is dismissed and the share ends
// with that result. Otherwise the phone's mail or messages application gets a "mailto:" or "sms:" link
// with the text (ui::Application::openURL, which the console shows) and the share ends as done.
//
// The composer holds this object weakly, so the sharing client keeps it while the composer is shown.
// Main thread only.

#include "foundation/Object.h"
#include "sdk/SharePlatform.h"
#include "sdk/SharingDelegate.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"

#include <functional>
#include <string>

namespace ui {
class Image;
class ViewController;
}

namespace sdk {

class ShareComposer : public ns::Object, public ui::MailComposeViewControllerDelegate, public ui::MessageComposeViewControllerDelegate {
public:
    using Finished = std::function<void(ShareResponse)>;

    static constexpr const char* kMailSubject = "分享";
    static constexpr const char* kPictureFileName = "share.png";

    // Whether the platform is one this object shares on (e-mail or text message).
    static bool handles(SharePlatform platform);

    // Starts the share on e-mail or text message; finished runs once, when the share ends. Answers true
    // while a composer is shown (keep the object until then), false when the share went to a link and
    // has ended already.
    bool start(SharePlatform platform, const ns::Ref<ui::ViewController>& presenter, const std::string& text,
        const ns::Ref<ui::Image>& image, Finished finished);

    // The links handed to the phone without a composer; the text is escaped as a query value.
    static std::string mailtoLink(const std::string& text);
    static std::string smsLink(const std::string& text);

    void didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller, ui::MailComposeResult result,
        const std::string& error) override;
    void didFinishWithResult(const ns::Ref<ui::MessageComposeViewController>& controller,
        ui::MessageComposeResult result) override;

private:
    // The composers, with this object as their delegate.
    ns::Ref<ui::ViewController> composeMail(const std::string& text, const ns::Ref<ui::Image>& image);
    ns::Ref<ui::ViewController> composeMessage(const std::string& text);
    void end(const ns::Ref<ui::ViewController>& composer, ShareResponse response);

    Finished m_finished;
};

} // namespace sdk
