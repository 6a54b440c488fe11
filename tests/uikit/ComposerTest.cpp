// The mail and message composers: the result of a send or a cancel reaching the delegate, sent mail and
// messages recorded with what was written, a device that cannot send reporting failure, and the
// composer presented modally and dismissed by its delegate.

#include "ControllerFixture.h"

#include "device/Settings.h"
#include "uikit/BarButtonItem.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/NavigationItem.h"

using kit_testing::ControllerFixture;
using ui::MailComposeResult;
using ui::MailComposeViewController;
using ui::MessageComposeResult;
using ui::MessageComposeViewController;

namespace {

// A screen that presents a composer and dismisses it when told the result, as the app's screens do.
class SharingScreen : public ui::ViewController,
                      public ui::MailComposeViewControllerDelegate,
                      public ui::MessageComposeViewControllerDelegate {
public:
    std::vector<MailComposeResult> mailResults;
    std::vector<MessageComposeResult> messageResults;
    std::string lastError;
    void didFinishWithResult(const ns::Ref<MailComposeViewController>& composer, MailComposeResult result, const std::string& error) override
    {
        mailResults.push_back(result);
        lastError = error;
        composer->dismissModalViewControllerAnimated(true);
    }
    void didFinishWithResult(const ns::Ref<MessageComposeViewController>& composer, MessageComposeResult result) override
    {
        messageResults.push_back(result);
        composer->dismissModalViewControllerAnimated(false);
    }
};

class ComposerTest : public ControllerFixture {
protected:
    ComposerTest()
    {
        screen = ns::alloc<SharingScreen>();
        screen->init();
        showInWindow(screen);
    }
    ns::Ref<MailComposeViewController> presentMail()
    {
        auto composer = ns::alloc<MailComposeViewController>();
        composer->init();
        composer->setMailComposeDelegate(screen);
        composer->setSubject("你也来玩玩这个");
        composer->setMessageBody("<p>推荐</p>", true);
        composer->addAttachmentData(ns::Data { 1, 2, 3 }, "image/png", "icon");
        screen->presentModalViewController(composer, true);
        return composer;
    }
    // The composer's own item on one side of its top screen's bar.
    static ns::Ref<ui::BarButtonItem> ownItem(const ns::Ref<ui::NavigationController>& composer, bool right)
    {
        auto item = composer->topViewController()->navigationItem();
        return right ? item->rightBarButtonItem() : item->leftBarButtonItem();
    }

    ns::Ref<SharingScreen> screen;
};

TEST_F(ComposerTest, MailSentThroughItsOwnSendItemReachesTheDelegate)
{
    auto composer = presentMail();
    EXPECT_EQ(screen->modalViewController(), composer);
    auto send = ownItem(composer, true);
    ASSERT_TRUE(send);
    // The way the app restyles the item: perform the composer's own action with the item as sender.
    send->action.perform(send);
    EXPECT_EQ(screen->mailResults, (std::vector<MailComposeResult> { MailComposeResult::Sent }));
    EXPECT_EQ(screen->lastError, "");
    auto mails = MailComposeViewController::sentMails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.subject, "你也来玩玩这个");
    EXPECT_TRUE(mail.isHTML);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].mimeType, "image/png");
    EXPECT_EQ(mail.attachments[0].fileName, "icon");
    EXPECT_EQ(mail.attachments[0].data, (ns::Data { 1, 2, 3 }));
    EXPECT_EQ(screen->modalViewController(), nullptr) << "the delegate dismissed it";
}

TEST_F(ComposerTest, MailResultsForCancelAndForADeviceThatCannotSend)
{
    auto composer = presentMail();
    ownItem(composer, false)->tap();
    EXPECT_EQ(screen->mailResults, (std::vector<MailComposeResult> { MailComposeResult::Cancelled }));
    advance(ui::ViewController::kTransitionDuration);

    device::Settings::shared().setValue("CanSendMail", false);
    EXPECT_FALSE(MailComposeViewController::canSendMail());
    composer = presentMail();
    ownItem(composer, true)->tap();
    EXPECT_EQ(screen->mailResults.back(), MailComposeResult::Failed);
    EXPECT_FALSE(screen->lastError.empty());
    EXPECT_TRUE(MailComposeViewController::sentMails().empty()) << "neither a cancelled nor a failed mail is sent";
}

TEST_F(ComposerTest, DestroyedDelegateIsNotCalled)
{
    auto composer = ns::alloc<MailComposeViewController>();
    composer->init();
    {
        auto gone = ns::alloc<SharingScreen>();
        composer->setMailComposeDelegate(gone);
    }
    composer->send(nullptr);
    EXPECT_EQ(MailComposeViewController::sentMails().size(), 1u);
}

TEST_F(ComposerTest, MessageSentAndFailed)
{
    struct Case {
        bool canSend;
        MessageComposeResult expected;
        std::size_t recorded;
    };
    for (const Case& c : { Case { true, MessageComposeResult::Sent, 1 }, Case { false, MessageComposeResult::Failed, 1 } }) {
        device::Settings::shared().setValue("CanSendText", c.canSend);
        EXPECT_EQ(MessageComposeViewController::canSendText(), c.canSend);
        auto composer = ns::alloc<MessageComposeViewController>();
        composer->init();
        composer->setMessageComposeDelegate(screen);
        composer->recipients = { "10086" };
        composer->body = "我刚下了一款免费的应用\r\n";
        screen->presentModalViewController(composer, false);
        ownItem(composer, true)->tap();
        EXPECT_EQ(screen->messageResults.back(), c.expected);
        EXPECT_EQ(MessageComposeViewController::sentMessages().size(), c.recorded);
        EXPECT_EQ(screen->modalViewController(), nullptr);
    }
    ASSERT_EQ(MessageComposeViewController::sentMessages().size(), 1u);
    EXPECT_EQ(MessageComposeViewController::sentMessages()[0].recipients, (std::vector<std::string> { "10086" }));
    EXPECT_EQ(MessageComposeViewController::sentMessages()[0].body, "我刚下了一款免费的应用\r\n");
}

} // namespace
