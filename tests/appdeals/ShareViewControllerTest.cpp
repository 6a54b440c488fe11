// The downloaded-apps screen: its grid of the product and the downloaded apps, removal with its
// confirmation and the running totals of removed apps, sharing by mail or text message, and the mail's
// escaped body.

#include "stage/ServicesWindowFixture.h"

#include "appdeals/screens/AppDealsMailer.h"
#include "appdeals/screens/ShareViewController.h"
#include "device/Settings.h"
#include "foundation/UserDefaults.h"
#include "framework/LauncherItem.h"
#include "storage/AppDownloadStat.h"
#include "storage/DBAppDownloadStat.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Tests run against the shared download-stat store and the standard user defaults, which hold the
// running totals of removed apps.
class ShareViewControllerTest : public testing_support::ServicesWindowFixture {
protected:
    static constexpr const char* kProductURL = "fb://share_item_plomtrix";

    static ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }

    // A downloaded row goes through addDownloadStat and shows in the grid. Otherwise the row goes
    // through addBrowseStat, and the first test shows that such rows stay out of the grid.
    static void addApp(const char* id, const char* name, std::optional<std::string> lastPrice, bool downloaded = true)
    {
        auto stat = ns::alloc<AppDownloadStat>();
        stat->applicationId = id;
        stat->name = name;
        // lastPrice is optional so that a row can be stored with no price at all.
        stat->lastPrice = std::move(lastPrice);
        stat->expireDatetime = "2014-05-01";
        if (downloaded)
            DBAppDownloadStat::instance().addDownloadStat(stat);
        else
            DBAppDownloadStat::instance().addBrowseStat(stat);
    }

    // A new screen on the window's navigation stack, appeared.
    ns::Ref<ShareViewController> showScreen()
    {
        // The static cast relies on the object having been allocated as a ShareViewController.
        auto screen = std::static_pointer_cast<ShareViewController>(ns::alloc<ShareViewController>()->initWithNibName(std::nullopt, nullptr));
        window->setRootViewController(ns::alloc<ui::NavigationController>()->initWithRootViewController(screen));
        screen->view();
        // viewWillAppear is called by hand because the grid is filled from the store when the
        // screen appears. A second call, as in the grid test, must not duplicate items.
        screen->viewWillAppear(false);
        return screen;
    }

    static std::vector<std::string> itemURLs(const ShareViewController& screen)
    {
        std::vector<std::string> urls;
        // The pages are flattened in order, so the product item comes first.
        for (const auto& page : screen.launcherView->pages())
            for (const auto& item : page)
                urls.push_back(item->URL);
        return urls;
    }

    // Asks to remove the app's item, as its close button does, and answers the confirmation.
    static void removeItem(ShareViewController& screen, const std::string& url, std::int64_t answer)
    {
        // This follows the close button's path: editing mode first, then closeItem, which raises
        // the removal alert titled with the item's name. In these tests answer 0 confirms the
        // removal and 1 keeps the item.
        auto item = screen.launcherView->itemWithURL(url);
        ASSERT_TRUE(item);
        screen.launcherView->beginEditing();
        screen.launcherView->closeItem(item);
        ASSERT_TRUE(screen.removalAlert());
        EXPECT_EQ(screen.removalAlert()->title, "删除“" + item->title() + "”");
        screen.removalAlert()->tapButtonAtIndex(answer);
    }
};

TEST_F(ShareViewControllerTest, WithNothingDownloadedOnlyTheProductShowsBadgedShare)
{
    // An app that was only browsed must not appear in the grid.
    addApp("11", "看过的应用", "1.00", false);
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "我的下载");
    ASSERT_EQ(itemURLs(*screen), std::vector<std::string> { kProductURL });
    auto product = screen->launcherView->itemWithURL(kProductURL);
    EXPECT_EQ(product->title(), "趣拾集");
    EXPECT_EQ(product->badgeValue(), std::optional<std::string>("分享"));
    // The product item carries the share badge but cannot be deleted.
    EXPECT_FALSE(product->canDelete);
}

TEST_F(ShareViewControllerTest, DownloadedAppsJoinTheGridOnceEach)
{
    addApp("21", "旅行日记", "6.00");
    addApp("22", "掌上词典", "12.00");
    auto screen = showScreen();
    screen->viewWillAppear(false);
    auto urls = itemURLs(*screen);
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], kProductURL);
    // Rows of the same second come in either order.
    std::sort(urls.begin() + 1, urls.end());
    EXPECT_EQ(urls, (std::vector<std::string> { kProductURL, "fb://share_item_21", "fb://share_item_22" }));
    auto app = screen->launcherView->itemWithURL("fb://share_item_21");
    EXPECT_EQ(app->title(), "旅行日记");
    EXPECT_TRUE(app->canDelete);
    EXPECT_EQ(app->badgeValue(), std::optional<std::string>("分享"));
    // An app item gets an image even though its row has no picture.
    EXPECT_TRUE(app->image());
}

TEST_F(ShareViewControllerTest, RemovingAnAppAddsItsLastPriceToTheTotals)
{
    const struct {
        std::optional<std::string> lastPrice;
        double added;
    } cases[] = { { "6.00", 6.0 }, { "免费", 0.0 }, { std::nullopt, 0.0 }, { "nan", 0.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPrice.value_or("NULL"));
        // The totals are reset each iteration, because every case removes an app.
        defaults().setDouble(1.5, ShareViewController::kDeletedValueKey);
        defaults().setInteger(2, ShareViewController::kDeletedCountKey);
        addApp("31", "相机专家", c.lastPrice);
        auto screen = showScreen();
        removeItem(*screen, "fb://share_item_31", 0);
        EXPECT_EQ(itemURLs(*screen), std::vector<std::string> { kProductURL });
        EXPECT_DOUBLE_EQ(defaults().doubleForKey(ShareViewController::kDeletedValueKey), 1.5 + c.added);
        EXPECT_EQ(defaults().integerForKey(ShareViewController::kDeletedCountKey), 3);
        // The removal also deletes the app's row from the store, not just its grid item.
        EXPECT_EQ(DBAppDownloadStat::instance().getDownloadCountByapplicationId(std::string("31")), 0);
    }
}

TEST_F(ShareViewControllerTest, OnlyTheConfirmationsRemoveButtonRemoves)
{
    addApp("41", "旅行日记", "6.00");
    auto screen = showScreen();

    // Answering 1 dismisses the confirmation and keeps the item.
    removeItem(*screen, "fb://share_item_41", 1);
    EXPECT_TRUE(screen->launcherView->itemWithURL("fb://share_item_41"));

    // A mail result shown while a removal waits: its "确定" (index 0, as the removal's "删除") removes nothing.
    screen->launcherView->beginEditing();
    screen->launcherView->closeItem(screen->launcherView->itemWithURL("fb://share_item_41"));
    ASSERT_TRUE(screen->removalAlert());
    // A mail result arrives while the removal alert is still open, so its alert is shown last and
    // gets button index 0 as well.
    screen->mailer()->didFinishWithResult(nullptr, ui::MailComposeResult::Sent, {});
    auto result = ui::AlertView::shownAlerts().back();
    ASSERT_EQ(result->title, AppDealsMailer::kAlertTitle);
    result->tapButtonAtIndex(0);
    EXPECT_TRUE(screen->launcherView->itemWithURL("fb://share_item_41"));
    // Nothing was removed: the count stays 0 and the store still holds the one row.
    EXPECT_EQ(defaults().integerForKey(ShareViewController::kDeletedCountKey), 0);
    EXPECT_EQ(DBAppDownloadStat::instance().getDownloadCount(), 1);
}

TEST_F(ShareViewControllerTest, ThePhoneWithoutAMicrophoneSharesByMailWithTheIcon)
{
    // With this model identifier, selecting an app skips the share sheet and opens the mail
    // composer at once.
    device::Settings::shared().setValue("DeviceModelIdentifier", std::string("iPhone6,1"));
    addApp("51", "掌上词典", "12.00");
    auto screen = showScreen();
    screen->launcherView->selectItem(screen->launcherView->itemWithURL("fb://share_item_51"));
    EXPECT_TRUE(ui::ActionSheet::shownSheets().empty());
    auto composer = screen->mailer()->mfmailcontroller();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->mail().subject, "你也来玩玩这个");
    EXPECT_TRUE(composer->mail().isHTML);
    EXPECT_EQ(composer->modalTransitionStyle, ui::ModalTransitionStyle::FlipHorizontal);
    // The link is built from the app's id, and the body names the app.
    EXPECT_NE(composer->mail().body.find("<a href=\"http://apps.example.com/app/id51?mt=8\">"), std::string::npos);
    EXPECT_NE(composer->mail().body.find("掌上词典"), std::string::npos);
    EXPECT_TRUE(composer->mail().attachments.empty()) << "the row has no picture of its own";

    // The composer is cancelled and dismissed before the product is selected, so the mailer builds
    // a new composer for it.
    screen->mailer()->cancelemail(nullptr);
    advance(1);
    ASSERT_TRUE(spinUntil([&] { return !screen->presentedViewController(); }, "the composer dismissed"));
    screen->launcherView->selectItem(screen->launcherView->itemWithURL(kProductURL));
    composer = screen->mailer()->mfmailcontroller();
    ASSERT_TRUE(composer);
    // Only the product's mail carries the icon, attached as PNG under the file name "icon".
    ASSERT_EQ(composer->mail().attachments.size(), 1u);
    EXPECT_EQ(composer->mail().attachments[0].mimeType, "image/png");
    EXPECT_EQ(composer->mail().attachments[0].fileName, "icon");
    // The product's item has no id of its own: both links lead to the product.
    EXPECT_NE(composer->mail().body.find("<a href=\"http://apps.example.com/app/id602141157?mt=8\">官方下载地址在这儿</a>"),
        std::string::npos);
}

TEST_F(ShareViewControllerTest, APhoneWithAMicrophoneChoosesThenSendsATextMessage)
{
    // With this model identifier, selecting an app shows a share sheet first.
    device::Settings::shared().setValue("DeviceModelIdentifier", std::string("iPhone3,1"));
    addApp("61", "旅行日记", "6.00");
    auto screen = showScreen();
    screen->launcherView->selectItem(screen->launcherView->itemWithURL("fb://share_item_61"));
    ASSERT_EQ(ui::ActionSheet::shownSheets().size(), 1u);
    auto sheet = ui::ActionSheet::shownSheets().front();
    EXPECT_EQ(sheet->title, "我要分享");
    // Button 1 of the sheet picks the text message, which is presented directly by the screen.
    sheet->tapButtonAtIndex(1);

    auto composer = std::dynamic_pointer_cast<ui::MessageComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_NE(composer->body.find("旅行日记"), std::string::npos);
    // The message body holds the app's name and its link followed by ",\r\n".
    EXPECT_NE(composer->body.find("http://apps.example.com/app/id61?mt=8,\r\n"), std::string::npos);
    // Sending the message dismisses the composer and then shows a single alert confirming the
    // send.
    composer->send(nullptr);
    advance(1);
    ASSERT_TRUE(spinUntil([&] { return !screen->presentedViewController(); }, "the composer dismissed"));
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts().front()->message, "短信已发送!");
}

TEST_F(ShareViewControllerTest, TheMailBodyEscapesWhatTheStatisticsHold)
{
    ns::Value info = ns::Dictionary {};
    info.set("name", "<b onclick='x'>\"A&B\"</b>");
    info.set("expireDatetime", "<script>");
    info.set("applicationId", "7\" onmouseover=\"x");
    // mailBody takes the row's fields as a dictionary plus a separate date, which appears in its
    // own paragraph.
    const std::string body = ShareViewController::mailBody(info, "2014-05-01");
    // Markup in the name and expiry is written as HTML entities: < as &lt;, ' as &#39;, " as
    // &quot; and & as &amp;. The id is percent-escaped inside the href (" as %22, space as %20, =
    // as %3D), so it cannot close the attribute.
    EXPECT_EQ(body.find("<b"), std::string::npos) << body;
    EXPECT_EQ(body.find("<script>"), std::string::npos) << body;
    EXPECT_NE(body.find("&lt;b onclick=&#39;x&#39;&gt;&quot;A&amp;B&quot;&lt;/b&gt;"), std::string::npos) << body;
    EXPECT_NE(body.find("<a href=\"http://apps.example.com/app/id7%22%20onmouseover%3D%22x?mt=8\">"), std::string::npos) << body;
    EXPECT_NE(body.find("<p>日期 2014-05-01</p>"), std::string::npos) << body;
}

} // namespace
