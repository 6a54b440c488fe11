// The settings screen: its rows, the notice switches (kept only once the service accepted them), the
// recommendation mail through the composer or the "mailto:" link, and the store page.

#include "stage/ServicesWindowFixture.h"
#include "support/TestBundle.h"

#include "appdeals/screens/AppDealsMailer.h"
#include "appdeals/screens/SettingViewController.h"
#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/Log.h"
#include "foundation/URLEscaping.h"
#include "foundation/UserDefaults.h"
#include "framework/SectionedDataSource.h"
#include "framework/TableControlItem.h"
#include "framework/TableTextItem.h"
#include "localservices/AppDealsService.h"
#include "services/AppDealsRequests.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/BarButtonItem.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/Switch.h"
#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using localservices::AppDealsService;

class SettingViewControllerTest : public testing_support::ServicesWindowFixture {
protected:
    // Each test starts with both notice keys stored as true, so a flip in a test turns a switch
    // from on to off unless the test changes a key first.
    void SetUp() override
    {
        ServicesWindowFixture::SetUp();
        defaults().setBool(true, SettingViewController::kRecommendNoticeKey);
        defaults().setBool(true, SettingViewController::kFollowNoticeKey);
    }

    static ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }

    // A new screen shown at the root of the window's navigation stack.
    ns::Ref<SettingViewController> showScreen()
    {
        // initWithNibName returns the base type, and the static cast relies on the object having
        // been allocated as a SettingViewController.
        auto screen = std::static_pointer_cast<SettingViewController>(
            ns::alloc<SettingViewController>()->initWithNibName(std::nullopt, nullptr));
        // Making a new navigation controller the window's root replaces any screen shown by an
        // earlier iteration of a looping test.
        window->setRootViewController(ns::alloc<ui::NavigationController>()->initWithRootViewController(screen));
        // Asking for the view loads it, which builds the rows and switches that the tests read
        // right away.
        screen->view();
        return screen;
    }

    // Each row's text (a switch row's caption), by section.
    static std::vector<std::vector<std::string>> rowTexts(const SettingViewController& screen)
    {
        // A data source of another type gives an empty section list, so the comparison in the test
        // fails rather than dereferencing null.
        auto source = std::dynamic_pointer_cast<fw::SectionedDataSource>(screen.dataSource());
        std::vector<std::vector<std::string>> texts;
        for (const auto& section : source ? source->items : decltype(source->items) {}) {
            texts.emplace_back();
            for (const auto& item : section) {
                // Switch rows contribute their caption and text rows their text. Items of any
                // other type are skipped, so they are missing from the result.
                if (auto control = std::dynamic_pointer_cast<fw::TableControlItem>(item))
                    texts.back().push_back(control->caption);
                else if (auto text = std::dynamic_pointer_cast<fw::TableTextItem>(item))
                    texts.back().push_back(text->text);
            }
        }
        return texts;
    }

    // Turns the switch over as a finger does.
    static void flip(const ns::Ref<ui::Switch>& toggle)
    {
        // setOn changes only the state. The explicit ValueChanged event that follows reaches the
        // screen's action, which then reads the new state.
        toggle->setOn(!toggle->isOn());
        toggle->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }

    bool noticeEnded(const SettingViewController& screen)
    {
        // Spins until no request is in flight and the local service has logged at least one post.
        // It returns false if spinUntil gives up.
        return spinUntil([&] { return !screen.loadingRequest() && !services().appDeals().posts().empty(); }, "the notice post");
    }

    static std::vector<std::string> alertMessages()
    {
        std::vector<std::string> messages;
        // Title and message are joined as "title: message" so that a single vector comparison
        // checks both, in the order the alerts were shown.
        for (const auto& alert : ui::AlertView::shownAlerts())
            messages.push_back(alert->title + ": " + alert->message);
        return messages;
    }
};

TEST_F(SettingViewControllerTest, TheRowsReadTheirCaptionsInOrder)
{
    // Only the recommend key is turned off, to show that each switch follows its own stored value.
    defaults().setBool(false, SettingViewController::kRecommendNoticeKey);
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "设置");
    const std::vector<std::vector<std::string>> expected {
        { "消息推送", "推荐提醒", "关注提醒" },
        { "推荐给朋友", "去商店评分", "官方微博", "版本 V2.0", "鸣谢" },
    };
    EXPECT_EQ(rowTexts(*screen), expected);
    EXPECT_FALSE(screen->recommendSwitch->isOn());
    EXPECT_TRUE(screen->favoriteSwitch->isOn());
    EXPECT_EQ(screen->tableView()->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(screen->tableView()->rowHeight, SettingViewController::kRowHeight);
}

TEST_F(SettingViewControllerTest, WithAnEmptyStringsTableTheKeysShowThemselves)
{
    // A bundle with only an identifier has no strings table, so every localized lookup falls back
    // to its key.
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", std::string("test.settings") } });
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "MySetting");
    const std::vector<std::vector<std::string>> expected {
        { "PushNotice", "PushRecommend", "PushFavorite" },
        { "Recommend", "Sales Information", "MicroBlogging", "Version V2.0", "Acknowledgements" },
    };
    EXPECT_EQ(rowTexts(*screen), expected);
}

TEST_F(SettingViewControllerTest, AChoiceIsPostedAndKeptOnlyOnceTheServiceAcceptedIt)
{
    auto screen = showScreen();
    flip(screen->favoriteSwitch);
    // Right after the flip the stored value is still true, because the choice is written only once
    // the service has answered.
    EXPECT_TRUE(defaults().boolForKey(SettingViewController::kFollowNoticeKey)) << "kept before the service answered";

    ASSERT_TRUE(noticeEnded(*screen));
    const auto posts = services().appDeals().posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, AppDealsService::kNoticePath);
    EXPECT_EQ(posts[0].status, 200);
    // The body starts with udid= and carries type=follow&value=no, since the follow switch went
    // from on to off.
    EXPECT_NE(posts[0].body.find("&type=follow&value=no"), std::string::npos) << posts[0].body;
    EXPECT_EQ(posts[0].body.rfind("udid=", 0), 0u) << posts[0].body;
    // On success only the follow key changes, and the recommend key keeps its true value.
    EXPECT_FALSE(defaults().boolForKey(SettingViewController::kFollowNoticeKey));
    EXPECT_TRUE(defaults().boolForKey(SettingViewController::kRecommendNoticeKey));
    EXPECT_FALSE(screen->favoriteSwitch->isOn());
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

TEST_F(SettingViewControllerTest, AChoiceTheServiceDidNotTakeTurnsTheSwitchBackAndSaysSo)
{
    const struct {
        const char* name;
        bool offline;
    } cases[] = { { "server error", false }, { "offline", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ns::LogCapture log;
        // The notice service is set to answer with a server error in both cases. The offline case
        // also sets the network kind to None.
        services().appDeals().setAnswer(AppDealsService::Kind::Notice, AppDealsService::Answer::ServerError);
        device::Network::setKind(c.offline ? device::NetworkKind::None : device::NetworkKind::WiFi);
        auto screen = showScreen();
        flip(screen->recommendSwitch);
        // Either failure ends in the same alert. The switch turns back on and the stored value
        // stays true.
        ASSERT_TRUE(spinUntil([&] { return screen->noticeFailureAlert() != nullptr; }, "the failure alert"));
        EXPECT_TRUE(screen->recommendSwitch->isOn());
        EXPECT_TRUE(defaults().boolForKey(SettingViewController::kRecommendNoticeKey));
        EXPECT_EQ(alertMessages(), std::vector<std::string> { std::string("趣拾集: ") + SettingViewController::kNoticeFailedMessage });
        // The log names the screen and, separately, the notice path followed by "failed: ".
        EXPECT_TRUE(log.contains("SettingViewController: the request "));
        EXPECT_TRUE(log.contains(std::string(AppDealsRequests::kNoticePath) + " failed: "));
        // The alert is dismissed so the next case's alertMessages holds only its own alert.
        screen->noticeFailureAlert()->tapButtonAtIndex(0);
    }
}

TEST_F(SettingViewControllerTest, TheRecommendationMailEndsInAnAlertOnlyWhenSentOrFailed)
{
    const struct {
        const char* name;
        // Cancel (left button) and save draft end without an alert. Send (right button) gives the
        // sent alert. Turning mail off in the device settings right before send gives the failed
        // alert instead.
        void (*finish)(ui::MailComposeViewController&);
        std::vector<std::string> alerts;
    } cases[] = {
        { "cancelled", [](ui::MailComposeViewController& composer) { composer.topViewController()->navigationItem()->leftBarButtonItem()->tap(); }, {} },
        { "saved", [](ui::MailComposeViewController& composer) { composer.saveDraft(nullptr); }, {} },
        { "sent", [](ui::MailComposeViewController& composer) { composer.topViewController()->navigationItem()->rightBarButtonItem()->tap(); },
            { "趣拾集: 邮件已发送!" } },
        { "failed",
            [](ui::MailComposeViewController& composer) {
                device::Settings::shared().setValue("CanSendMail", ns::Value(false));
                composer.topViewController()->navigationItem()->rightBarButtonItem()->tap();
            },
            { "趣拾集: 邮件发送失败!" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mail is turned back on at the start of each case, because the failed case turns it off.
        device::Settings::shared().setValue("CanSendMail", ns::Value(true));
        auto screen = showScreen();
        screen->recommend();
        // With mail available, recommend presents the mailer's composer on the screen itself.
        auto composer = screen->mailer()->mfmailcontroller();
        ASSERT_TRUE(composer);
        EXPECT_EQ(screen->presentedViewController(), composer);
        EXPECT_EQ(composer->mail().subject, "你也来试试?");
        EXPECT_EQ(composer->mail().body, SettingViewController::kRecommendMailBody);
        EXPECT_FALSE(composer->mail().isHTML);
        EXPECT_TRUE(composer->mail().toRecipients.empty());
        auto cancel = composer->topViewController()->navigationItem()->leftBarButtonItem();
        EXPECT_EQ(cancel->width, AppDealsMailer::kButtonWidth);
        EXPECT_EQ(composer->topViewController()->title(), "你也来试试?");

        c.finish(*composer);
        // The fixture's clock is advanced before spinning until the screen no longer presents the
        // composer.
        advance(1);
        ASSERT_TRUE(spinUntil([&] { return !screen->presentedViewController(); }, "the composer dismissed"));
        // Once dismissed, the mailer no longer holds a composer, so the next recommend builds a
        // new one.
        EXPECT_FALSE(screen->mailer()->mfmailcontroller());
        EXPECT_EQ(alertMessages(), c.alerts);
        // Every shown alert is dismissed so the next case starts with none.
        for (const auto& alert : ui::AlertView::shownAlerts())
            alert->tapButtonAtIndex(0);
    }
}

TEST_F(SettingViewControllerTest, APhoneWithoutMailOpensTheMailtoLinkThroughTheSystem)
{
    // Without mail, recommend presents nothing and asks the application to open a mailto link
    // instead.
    device::Settings::shared().setValue("CanSendMail", ns::Value(false));
    auto screen = showScreen();
    screen->recommend();
    EXPECT_FALSE(screen->presentedViewController());
    const auto& opened = ui::Application::sharedApplication().openedURLs();
    ASSERT_FALSE(opened.empty());
    // The subject and body are each percent-escaped as a URL component.
    EXPECT_EQ(opened.back(), "mailto:?subject=" + ns::stringByAddingPercentEscapesForComponent("你也来试试?") + "&body="
            + ns::stringByAddingPercentEscapesForComponent(SettingViewController::kRecommendMailBody));
    // A subject or body can add no field of its own to the link.
    EXPECT_EQ(AppDealsMailer::mailtoLink(std::string("a@b.example"), "x&cc=y", "1 = 1?"),
        "mailto:a%40b.example?subject=x%26cc%3Dy&body=1%20%3D%201%3F");
}

TEST_F(SettingViewControllerTest, TheStoreRowOpensTheProductsPageInTheStore)
{
    auto screen = showScreen();
    // The store row's action opens the product's page through the application rather than
    // presenting a screen.
    screen->salesinformation();
    const auto& opened = ui::Application::sharedApplication().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "http://apps.example.com/app/id602141157?mt=8");
}

} // namespace
