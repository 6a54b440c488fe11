// What a person sees of the sharing client's sheet and what the phone does with a choice: the platforms by
// the names people know them by, each whole on its button; e-mail and text message through the phone's
// composers (or its own applications by a link); every other platform handed to the sharing client, which
// the phone tells.

#include "device/Settings.h"
#include "foundation/URLEscaping.h"
#include "sdk/ShareComposer.h"
#include "sdk/ShareSheetView.h"
#include "sdk/SharingClient.h"
#include "support/MainLoopFixture.h"
#include "uikit/Application.h"
#include "uikit/Image.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/TextMetrics.h"
#include "uikit/ViewController.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using sdk::SharePlatform;
using sdk::ShareResponse;
using sdk::SharingClient;

namespace {

// Every platform the sheet is opened with, in the order its buttons are expected to read.
const std::vector<SharePlatform> kEveryPlatform = { SharePlatform::Microblog, SharePlatform::WXSession, SharePlatform::WXTimeline,
    SharePlatform::WXFavorite, SharePlatform::SocialNetwork, SharePlatform::SecondSocialNetwork,
    SharePlatform::SecondMessagingSession, SharePlatform::SecondMessagingFeed, SharePlatform::Instagram, SharePlatform::Line,
    SharePlatform::Email, SharePlatform::SMS };

// Text shared in every case. It is the expected body of the mail and the text message, and the
// escaped body of the links.
const std::string kShareText = "分享星澜视界这部影片：碧海追踪 主演:张子涵。APP下载地址：http://127.0.0.1/pages/store.html";

// Writes each finished share as the platform's inner name and the response number, for example
// "email 200".
struct FinishedShares : ns::Object, sdk::SharingDelegate {
    std::vector<std::string> finished;
    void didFinishShare(SharePlatform platform, ShareResponse response) override
    {
        finished.push_back(std::string(sdk::sharePlatformName(platform)) + " " + std::to_string(static_cast<int>(response)));
    }
};

// SetUp makes a 320 by 480 key window whose root controller is screen, which the sheet and the
// composers are presented over. TearDown drops both.
class ShareChoiceTest : public testing_support::MainLoopFixture {
protected:
    void SetUp() override
    {
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        screen = ns::alloc<ui::ViewController>()->init();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window = nullptr;
        screen = nullptr;
    }

    // The sheet over the screen with every platform, the picture and the delegate.
    void openSheet() { SharingClient::presentShareSheet(screen, "key", kShareText, ui::Image::imageNamed("Icon.png"), kEveryPlatform, shares); }

    // The sheet as the console reads and paints it.
    static ui::ViewDescription sheetDescription() { return ns::alloc<sdk::ShareSheetView>()->init()->describe(); }

    // The shared application's records of what the phone did and of the links it opened; tests
    // compare them whole.
    const std::vector<std::string>& phoneActivities() const { return ui::Application::sharedApplication().phoneActivities(); }
    const std::vector<std::string>& openedURLs() const { return ui::Application::sharedApplication().openedURLs(); }

    ns::Ref<ui::Window> window;
    ns::Ref<ui::ViewController> screen;
    ns::Ref<FinishedShares> shares = ns::alloc<FinishedShares>();
};

TEST_F(ShareChoiceTest, TheSheetNamesEachPlatformAsPeopleKnowItAndEveryNameFitsItsButton)
{
    struct Named {
        SharePlatform platform;
        const char* title;
    };
    // Exact titles are checked for six of the platforms. For the rest, the loop below only checks
    // that the title differs from the inner name.
    const Named named[] = { { SharePlatform::Microblog, "微博" }, { SharePlatform::WXSession, "微信好友" },
        { SharePlatform::WXTimeline, "微信朋友圈" }, { SharePlatform::WXFavorite, "微信收藏" }, { SharePlatform::Email, "邮件" },
        { SharePlatform::SMS, "短信" } };
    for (const Named& entry : named)
        EXPECT_EQ(sdk::sharePlatformTitle(entry.platform), entry.title) << sdk::sharePlatformName(entry.platform);

    openSheet();
    const ui::ViewDescription sheet = sheetDescription();
    std::vector<std::string> read;
    for (const auto& element : sheet.elements)
        read.push_back(element.text);
    std::vector<std::string> expected;
    for (SharePlatform platform : kEveryPlatform) {
        const std::string title(sdk::sharePlatformTitle(platform));
        EXPECT_NE(title, sdk::sharePlatformName(platform)) << "a platform shows by its inner name";
        expected.push_back(title);
    }
    // The sheet's elements must read each title in kEveryPlatform order, followed by the cancel
    // title.
    expected.push_back(sdk::ShareSheetView::kCancelTitle);
    EXPECT_EQ(read, expected);

    // Every choice is painted once, on its button, whole.
    std::size_t painted = 0;
    for (const auto& drawing : sheet.drawings) {
        const auto* text = std::get_if<ui::TextDrawing>(&drawing);
        // Drawings that are not text, or whose text is not one of the choices, are skipped. Each
        // choice's line must fit its frame's width at its font size, and that size must be at
        // least 12.
        if (!text || std::find(expected.begin(), expected.end(), text->text) == expected.end())
            continue;
        ++painted;
        EXPECT_LE(ui::TextMetrics::widthOfLine(text->text, text->fontSize), text->frame.width()) << text->text << " is cut";
        EXPECT_GE(text->fontSize, 12) << text->text;
    }
    // The count of choice drawings must equal the number of choices, cancel included.
    EXPECT_EQ(painted, expected.size());

    // The sheet's own text shows whole as well.
    const auto* shared = std::get_if<ui::TextDrawing>(&sheet.drawings.at(3));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->text, kShareText);
    const auto lines = ui::TextMetrics::wrap(kShareText, shared->fontSize, shared->frame.width(), ui::LineBreakMode::WordWrap);
    EXPECT_LE(static_cast<double>(lines.size()) * shared->fontSize * ui::TextMetrics::kLineHeightFactor, shared->frame.height());
}

TEST_F(ShareChoiceTest, APlatformOfTheSharingClientIsHandedToItAndThePhoneSaysSo)
{
    SharingClient::setWXAppId("wx01", "secret", "http://127.0.0.1/store");
    openSheet();
    ASSERT_TRUE(SharingClient::choosePlatform(SharePlatform::Microblog));
    // The sheet is opened again before the second choice.
    openSheet();
    ASSERT_TRUE(SharingClient::choosePlatform(SharePlatform::WXSession));

    EXPECT_EQ(phoneActivities(), (std::vector<std::string> { "hands the share to the sharing client for 微博",
                                     "hands the share to the sharing client for 微信好友" }));
    // The messaging app is opened for its share, and the microblog share is done.
    EXPECT_EQ(openedURLs(), (std::vector<std::string> { "wx01://share" }));
    // Only the microblog share finishes during the test, with 200; the messaging share opens its
    // link but is not finished here.
    EXPECT_EQ(shares->finished, (std::vector<std::string> { "microblog 200" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// One composer case: the platform chosen, the person's action on the composer shown, and the
// finished entry expected afterwards.
struct ShareComposerCase {
    const char* what;
    SharePlatform platform;
    // What the person does on the composer shown; none when the phone has no composer for it.
    std::function<void(ui::ViewController&)> act;
    const char* finished;
};

TEST_F(ShareChoiceTest, MailAndTextGoThroughThePhonesComposersAndEndAsThePersonEndsThem)
{
    // Each action casts the composer to the type it expects, so a composer of the other kind would
    // throw std::bad_cast.
    const auto sendMail = [](ui::ViewController& composer) { dynamic_cast<ui::MailComposeViewController&>(composer).send(nullptr); };
    const auto cancelMail = [](ui::ViewController& composer) { dynamic_cast<ui::MailComposeViewController&>(composer).cancel(nullptr); };
    const auto draftMail = [](ui::ViewController& composer) { dynamic_cast<ui::MailComposeViewController&>(composer).saveDraft(nullptr); };
    // CanSendMail is off only around send, so this send fails with 510 and the later cases can
    // send again.
    const auto failMail = [](ui::ViewController& composer) {
        device::Settings::shared().setValue("CanSendMail", ns::Value(false));
        dynamic_cast<ui::MailComposeViewController&>(composer).send(nullptr);
        device::Settings::shared().setValue("CanSendMail", ns::Value(true));
    };
    const auto sendText = [](ui::ViewController& composer) { dynamic_cast<ui::MessageComposeViewController&>(composer).send(nullptr); };
    const auto cancelText = [](ui::ViewController& composer) { dynamic_cast<ui::MessageComposeViewController&>(composer).cancel(nullptr); };
    // A sent mail or text finishes with 200, a cancel or a kept draft with 5005, and a failed mail
    // with 510.
    const ShareComposerCase cases[] = {
        { "mail sent", SharePlatform::Email, sendMail, "email 200" },
        { "mail cancelled", SharePlatform::Email, cancelMail, "email 5005" },
        { "mail kept as a draft", SharePlatform::Email, draftMail, "email 5005" },
        { "mail failed", SharePlatform::Email, failMail, "email 510" },
        { "text sent", SharePlatform::SMS, sendText, "sms 200" },
        { "text cancelled", SharePlatform::SMS, cancelText, "sms 5005" },
    };
    for (const ShareComposerCase& c : cases) {
        SCOPED_TRACE(c.what);
        shares->finished.clear();
        openSheet();
        ASSERT_TRUE(SharingClient::choosePlatform(c.platform));
        auto composer = screen->presentedViewController();
        ASSERT_TRUE(composer) << "no composer shown";
        // Nothing is told while the composer is still on show.
        EXPECT_TRUE(shares->finished.empty()) << "the share ended before the person did";
        if (auto mail = std::dynamic_pointer_cast<ui::MailComposeViewController>(composer)) {
            // The mail carries the share text and exactly one attachment, the picture under
            // kPictureFileName; the text message carries the share text as its body.
            EXPECT_EQ(mail->mail().body, kShareText);
            ASSERT_EQ(mail->mail().attachments.size(), 1u);
            EXPECT_EQ(mail->mail().attachments.front().fileName, sdk::ShareComposer::kPictureFileName);
        } else {
            auto text = std::dynamic_pointer_cast<ui::MessageComposeViewController>(composer);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->body, kShareText);
        }
        c.act(*composer);
        EXPECT_EQ(shares->finished, (std::vector<std::string> { c.finished }));
        // The test waits until the composer is dismissed before the sheet is opened for the next
        // case.
        ASSERT_TRUE(spinUntil([&] { return !screen->presentedViewController(); }, "the composer dismissed"));
    }
    // Across all six cases the composers record only the one sent mail and the one sent message,
    // not the cancelled, draft or failed mails.
    EXPECT_EQ(ui::MailComposeViewController::sentMails().size(), 1u);
    EXPECT_EQ(ui::MessageComposeViewController::sentMessages().size(), 1u);
    EXPECT_TRUE(openedURLs().empty());
    EXPECT_TRUE(phoneActivities().empty()) << "mail and text are the phone's own";
}

TEST_F(ShareChoiceTest, WithoutAComposerThePhonesOwnApplicationGetsTheTextByLink)
{
    // With neither composer available, choosing e-mail or text opens a mailto: or sms: link
    // instead.
    device::Settings::shared().setValue("CanSendMail", ns::Value(false));
    device::Settings::shared().setValue("CanSendText", ns::Value(false));
    openSheet();
    SharingClient::choosePlatform(SharePlatform::Email);
    openSheet();
    SharingClient::choosePlatform(SharePlatform::SMS);
    // With mail again, but over a screen that already shows something, which cannot present a composer.
    device::Settings::shared().setValue("CanSendMail", ns::Value(true));
    // The screen already presents a controller, so even with mail available again no composer can
    // be shown and the link is used. The covering controller stays in place.
    screen->presentViewController(ns::alloc<ui::ViewController>()->init(), false);
    const auto covering = screen->presentedViewController();
    openSheet();
    SharingClient::choosePlatform(SharePlatform::Email);

    const std::string body = ns::stringByAddingPercentEscapesForComponent(kShareText);
    // The body is escaped as a URL component. The mailto link puts the escaped kMailSubject before
    // the body, while the sms link carries the body alone. Each link finishes its share with 200.
    const std::string mailto = "mailto:?subject=" + ns::stringByAddingPercentEscapesForComponent(sdk::ShareComposer::kMailSubject) + "&body=" + body;
    EXPECT_EQ(openedURLs(), (std::vector<std::string> { mailto, "sms:?body=" + body, mailto }));
    EXPECT_EQ(shares->finished, (std::vector<std::string> { "email 200", "sms 200", "email 200" }));
    EXPECT_EQ(screen->presentedViewController(), covering);
}

TEST_F(ShareChoiceTest, AScreenGoneBeforeTheChoiceLeavesTheLink)
{
    openSheet();
    // After the sheet is opened, the screen is taken out of the window and dropped. The SMS choice
    // then still opens an sms: link and finishes with 200.
    window->setRootViewController(nullptr);
    screen = nullptr;
    SharingClient::choosePlatform(SharePlatform::SMS);
    ASSERT_EQ(openedURLs().size(), 1u);
    // rfind with position 0 returns 0 only when the link starts with "sms:".
    EXPECT_EQ(openedURLs().front().rfind("sms:", 0), 0u);
    EXPECT_EQ(shares->finished, (std::vector<std::string> { "sms 200" }));
}

} // namespace
