/*
 * Sends mail through the composer when the device can send mail, and through a mailto link
 * otherwise. For the composer, its cancel and send items are swapped for restyled buttons before
 * the delegate and fields are set; the old actions are saved in m_composerCancel and
 * m_composerSend so the new buttons can forward to them. The composer reports back through
 * didFinishWithResult, which shows the result alert, drops the weak composer handle and dismisses
 * it.
 */
#include "appdeals/screens/AppDealsMailer.h"

#include "appdeals/screens/AppDealsNavigation.h"
#include "core/UIBarButtonItemCustomImage.h"
#include "foundation/Bundle.h"
#include "foundation/URLEscaping.h"
#include "framework/OpenURL.h"
#include "uikit/AlertView.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationItem.h"

namespace {

// Null when there is no composer or it has no top screen yet; the buttons being swapped live on
// that top screen's navigation item.
ns::Ref<ui::NavigationItem> composerItem(const ns::Ref<ui::MailComposeViewController>& composer)
{
    auto top = composer ? composer->topViewController() : nullptr;
    return top ? top->navigationItem() : nullptr;
}

// The item re-made as the app's text button with its own title, doing the action.
ns::Ref<ui::BarButtonItem> restyled(const ns::Ref<ui::BarButtonItem>& item, const ui::Action& action)
{
    // A missing item still gives a button, with an empty title.
    auto button = UIBarButtonItemCustomImage::initWithTitleEx(ns::alloc<ui::BarButtonItem>(), item ? item->title : std::string(),
        UIBarButtonItemCustomImage::kStyleText, action);
    button->width = AppDealsMailer::kButtonWidth;
    return button;
}

} // namespace

ns::Ref<AppDealsMailer> AppDealsMailer::initWithScreen(const ns::Ref<ui::ViewController>& screen,
    const ns::Ref<ui::AlertViewDelegate>& alertDelegate)
{
    m_screen = screen;
    m_alertDelegate = alertDelegate;
    return self<AppDealsMailer>();
}

void AppDealsMailer::sendMail(const Mail& mail)
{
    if (ui::MailComposeViewController::canSendMail())
        displayComposerSheet(mail);
    else
        launchMailAppOnDevice(mail.recipient, mail.subject, mail.body);
}

void AppDealsMailer::displayComposerSheet(const Mail& mail)
{
    // Nothing is shown once the screen is gone.
    auto screen = m_screen.lock();
    if (!screen)
        return;
    auto composer = std::static_pointer_cast<ui::MailComposeViewController>(
        ns::alloc<ui::MailComposeViewController>()->initWithNibName(std::nullopt, nullptr));
    // Held weakly, so the handle empties once the presentation lets go of the composer.
    m_composer = composer;
    // Restyled right after creation, while the composer's own items are still in place to have
    // their actions saved.
    restyleButtons(composer);
    composer->setMailComposeDelegate(std::static_pointer_cast<ui::MailComposeViewControllerDelegate>(self<AppDealsMailer>()));
    composer->modalTransitionStyle = mail.transition;
    composer->setSubject(mail.subject);
    // No recipient gives an empty list rather than an empty address.
    composer->setToRecipients(mail.recipient ? std::vector<std::string> { *mail.recipient } : std::vector<std::string> {});
    composer->setMessageBody(mail.body, mail.isHTML);
    if (mail.attachment)
        composer->addAttachmentData(mail.attachment->data, mail.attachment->mimeType, mail.attachment->fileName);
    presentComposer(*screen, composer, mail.subject);
}

void AppDealsMailer::restyleButtons(const ns::Ref<ui::MailComposeViewController>& composer)
{
    auto item = composerItem(composer);
    if (!item)
        return;
    auto me = self<AppDealsMailer>();
    // The action is saved before the item is replaced, because the new item's action points back
    // to this mailer.
    if (auto cancel = item->leftBarButtonItem()) {
        m_composerCancel = cancel->action;
        item->setLeftBarButtonItem(restyled(cancel, ui::Action(me, &AppDealsMailer::cancelemail)));
    }
    if (auto send = item->rightBarButtonItem()) {
        m_composerSend = send->action;
        item->setRightBarButtonItem(restyled(send, ui::Action(me, &AppDealsMailer::sendemail)));
    }
}

void AppDealsMailer::cancelemail(const ns::Ref<ns::Object>&)
{
    // Forwards to the saved action with the current left item as sender; nothing happens once the
    // composer has gone.
    if (auto item = composerItem(mfmailcontroller()))
        m_composerCancel.perform(item->leftBarButtonItem());
}

void AppDealsMailer::sendemail(const ns::Ref<ns::Object>&)
{
    if (auto item = composerItem(mfmailcontroller()))
        m_composerSend.perform(item->rightBarButtonItem());
}

void AppDealsMailer::presentComposer(ui::ViewController& screen, const ns::Ref<ui::ComposeViewController>& composer,
    const std::string& subject)
{
    composer->navigationBar()->barStyle = ui::BarStyle::Black;
    screen.presentModalViewController(composer, true);
    if (auto top = composer->topViewController())
        AppDealsNavigation::setControllerTitle(*top, subject);
}

void AppDealsMailer::didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller,
    ui::MailComposeResult result, const std::string&)
{
    // Only a sent or a failed result shows an alert; any other result goes straight to dismissal.
    if (result == ui::MailComposeResult::Sent)
        showResultAlert(ns::Bundle::mainBundle().localizedStringForKey(kMailSentKey), m_alertDelegate.lock());
    else if (result == ui::MailComposeResult::Failed)
        showResultAlert(ns::Bundle::mainBundle().localizedStringForKey(kMailFailedKey), m_alertDelegate.lock());
    // The weak handle is cleared before dismissal, so a late button tap finds no composer and does
    // nothing.
    m_composer.reset();
    if (controller)
        controller->dismissModalViewControllerAnimated(true);
}

ns::Ref<ui::AlertView> AppDealsMailer::showResultAlert(const std::string& message, const ns::Ref<ui::AlertViewDelegate>& delegate)
{
    auto alert = ns::alloc<ui::AlertView>()->initWithTitle(kAlertTitle, message, delegate, kAlertButton, {});
    alert->show();
    return alert;
}

std::string AppDealsMailer::mailtoLink(const std::optional<std::string>& recipient, const std::string& subject,
    const std::string& body)
{
    // No recipient leaves the address part empty, as in "mailto:?subject=Hi&body=Text"; a subject
    // "A&B" becomes "A%26B", so it cannot end the subject field early.
    return "mailto:" + ns::stringByAddingPercentEscapesForComponent(recipient.value_or("")) + "?subject="
        + ns::stringByAddingPercentEscapesForComponent(subject) + "&body=" + ns::stringByAddingPercentEscapesForComponent(body);
}

void AppDealsMailer::launchMailAppOnDevice(const std::optional<std::string>& recipient, const std::string& subject,
    const std::string& body)
{
    fw::OpenURL(mailtoLink(recipient, subject, body));
}
