// The mail and message composers: the result of a send or a cancel reaching the delegate, sent mail and
// messages recorded with what was written, a device that cannot send reporting failure, the composer
// presented modally and dismissed by its delegate, and its screen, which shows what is being written.

#include "ControllerFixture.h"

#include "device/Settings.h"
#include "support/TestBundle.h"
#include "uikit/BarButtonItem.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/NavigationItem.h"
#include "uikit/ViewDescription.h"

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

// The texts a view reads as, in order.
std::vector<std::string> textsOf(const ns::Ref<ui::View>& view)
{
    std::vector<std::string> texts;
    for (const auto& element : view->describe().elements)
        texts.push_back(element.text);
    return texts;
}

// The composer's screen under its bar is the mail as it is written, white over the whole screen below the
// bar: the address fields with the kit's captions, the body (an HTML body as its text) and the attachments
// by name; it follows what the composer holds. A text message keeps its text in the entry box at the foot of
// the screen.
TEST_F(ComposerTest, TheScreenShowsWhatIsWritten)
{
    testing_support::TestBundle bundle(container().scratch(), {},
        ns::Dictionary { { "To:", ns::Value("收件人:") }, { "Cc/Bcc:", ns::Value("抄送/密送:") }, { "Subject:", ns::Value("主题:") } });
    auto composer = presentMail();
    composer->setToRecipients({ "a@example.com", "b@example.com" });
    composer->setBccRecipients({ "c@example.com" });
    advance(ui::ViewController::kTransitionDuration);
    window->layoutIfNeeded();
    const auto form = composer->topViewController()->view();
    ASSERT_EQ(form->window(), window);
    EXPECT_EQ(form->backgroundColor(), ui::Color::whiteColor());
    const ui::Rect shown = form->convertRectToView(form->bounds(), nullptr);
    EXPECT_EQ(shown.maxY(), window->bounds().maxY()) << "down to the foot of the screen";
    EXPECT_EQ(shown.width(), window->bounds().width());
    EXPECT_EQ(textsOf(form),
        (std::vector<std::string> { "收件人: a@example.com, b@example.com", "抄送/密送: c@example.com", "主题: 你也来玩玩这个", "推荐", "icon" }));
    composer->setSubject("好片推荐");
    composer->setMessageBody("<p>第一段 <a href=\"http://127.0.0.1/?a=1&amp;b=2\">链接</a></p><p>第二段&amp;完</p>", true);
    EXPECT_EQ(textsOf(form), (std::vector<std::string> { "收件人: a@example.com, b@example.com", "抄送/密送: c@example.com", "主题: 好片推荐",
                                 "第一段 链接", "第二段&完", "icon" }));
    ownItem(composer, false)->tap();
    advance(ui::ViewController::kTransitionDuration);

    auto message = ns::alloc<MessageComposeViewController>();
    message->init();
    message->recipients = { "10086" };
    message->body = "第一行\r\n第二行\r\n";
    screen->presentModalViewController(message, false);
    window->layoutIfNeeded();
    const auto entry = message->topViewController()->view();
    const ui::ViewDescription description = entry->describe();
    ASSERT_EQ(textsOf(entry), (std::vector<std::string> { "收件人: 10086", "第一行", "第二行" }));
    EXPECT_GT(description.elements[1].frame.minY(), entry->bounds().height() / 2) << "the text stands at the foot";
    EXPECT_LE(description.elements[2].frame.maxY(), entry->bounds().maxY());
}

} // namespace
