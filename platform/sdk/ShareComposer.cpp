/*
 * Carries an e-mail or text-message share from start to its single end. start uses the phone's
 * composer when it can send and there is a presenter, with this object as the composer's delegate.
 * The delegate callbacks map the composer's result to a ShareResponse and pass it to end. end
 * dismisses the composer and runs the stored callback once. When no composer gets presented, start
 * opens a mailto: or sms: link instead and ends the share at once as a success.
 */
#include "sdk/ShareComposer.h"

#include "foundation/URLEscaping.h"
#include "uikit/Application.h"
#include "uikit/Image.h"
#include "uikit/ViewController.h"

namespace sdk {

namespace {

// Maps the mail composer's four results onto three share responses.
ShareResponse responseOf(ui::MailComposeResult result)
{
    // A mail kept as a draft has not gone out: the share is given up like a cancelled one.
    switch (result) {
    case ui::MailComposeResult::Sent:
        return ShareResponse::Success;
    case ui::MailComposeResult::Failed:
        return ShareResponse::Failed;
    case ui::MailComposeResult::Cancelled:
    case ui::MailComposeResult::Saved:
        break;
    }
    // Reached for Cancelled and Saved, and for any value outside the listed cases.
    return ShareResponse::Cancelled;
}

ShareResponse responseOf(ui::MessageComposeResult result)
{
    switch (result) {
    case ui::MessageComposeResult::Sent:
        return ShareResponse::Success;
    case ui::MessageComposeResult::Failed:
        return ShareResponse::Failed;
    case ui::MessageComposeResult::Cancelled:
        break;
    }
    // Reached for Cancelled and for any value outside the listed cases.
    return ShareResponse::Cancelled;
}

} // namespace

bool ShareComposer::handles(SharePlatform platform)
{
    // Only two of the kSharePlatformCount platforms are handled here.
    return platform == SharePlatform::Email || platform == SharePlatform::SMS;
}

std::string ShareComposer::mailtoLink(const std::string& text)
{
    // Subject and body are escaped as query components, so characters in the text cannot be read
    // as extra fields of the link.
    return "mailto:?subject=" + ns::stringByAddingPercentEscapesForComponent(kMailSubject)
        + "&body=" + ns::stringByAddingPercentEscapesForComponent(text);
}

std::string ShareComposer::smsLink(const std::string& text)
{
    // The link names no recipient and carries only the body.
    return "sms:?body=" + ns::stringByAddingPercentEscapesForComponent(text);
}

bool ShareComposer::start(SharePlatform platform, const ns::Ref<ui::ViewController>& presenter, const std::string& text,
    const ns::Ref<ui::Image>& image, Finished finished)
{
    // Stored before any branch, so the composer path and the link path both finish through end
    // with the same callback.
    m_finished = std::move(finished);
    const bool mail = platform == SharePlatform::Email;
    // Any platform other than Email is treated as a text message here, so it needs canSendText.
    const bool canCompose = mail ? ui::MailComposeViewController::canSendMail() : ui::MessageComposeViewController::canSendText();
    if (presenter && canCompose) {
        auto composer = mail ? composeMail(text, image) : composeMessage(text);
        presenter->presentViewController(composer, true);
        // The screen may refuse (it presents something already): the link is the way left.
        if (composer->presentingViewController() == presenter)
            return true;
    }
    // Reached when there is no presenter, the phone cannot compose, or the presentation was
    // refused.
    ui::Application::sharedApplication().openURL(mail ? mailtoLink(text) : smsLink(text));
    // There is no composer to dismiss, so the share ends as a success before start returns false.
    end(nullptr, ShareResponse::Success);
    return false;
}

ns::Ref<ui::ViewController> ShareComposer::composeMail(const std::string& text, const ns::Ref<ui::Image>& image)
{
    auto composer = std::static_pointer_cast<ui::MailComposeViewController>(
        ns::alloc<ui::MailComposeViewController>()->initWithNibName(std::nullopt, nullptr));
    composer->setMailComposeDelegate(std::static_pointer_cast<ui::MailComposeViewControllerDelegate>(self<ShareComposer>()));
    composer->setSubject(kMailSubject);
    composer->setMessageBody(text, false);
    // Without an image, or when it has no PNG form, the mail goes with text only.
    if (auto png = ui::ImagePNGRepresentation(image))
        composer->addAttachmentData(*png, "image/png", kPictureFileName);
    return composer;
}

ns::Ref<ui::ViewController> ShareComposer::composeMessage(const std::string& text)
{
    auto composer = std::static_pointer_cast<ui::MessageComposeViewController>(
        ns::alloc<ui::MessageComposeViewController>()->initWithNibName(std::nullopt, nullptr));
    composer->setMessageComposeDelegate(std::static_pointer_cast<ui::MessageComposeViewControllerDelegate>(self<ShareComposer>()));
    composer->body = text;
    return composer;
}

void ShareComposer::didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller, ui::MailComposeResult result,
    const std::string&)
{
    // The mail composer's error text is not used; the result alone decides the response.
    end(controller, responseOf(result));
}

void ShareComposer::didFinishWithResult(const ns::Ref<ui::MessageComposeViewController>& controller, ui::MessageComposeResult result)
{
    end(controller, responseOf(result));
}

void ShareComposer::end(const ns::Ref<ui::ViewController>& composer, ShareResponse response)
{
    // The composer is null on the link path, where nothing was presented.
    if (composer)
        composer->dismissViewControllerAnimated(true);
    // Taken out first: the callback may let go of this object.
    auto finished = std::move(m_finished);
    // A moved-from std::function is left valid but unspecified, so it is reset explicitly. A
    // second end then finds no callback and runs nothing.
    m_finished = nullptr;
    if (finished)
        finished(response);
}

} // namespace sdk
