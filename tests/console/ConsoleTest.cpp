// The console driven by script text over a small application: what the screen shows, and what each
// command does to the application.

#include "ConsoleTestApp.h"

#include "device/Network.h"
#include "console/ScreenRenderer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/LauncherViewDelegate.h"
#include "sdk/SharingClient.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/Label.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/ScrollView.h"
#include "uikit/Switch.h"
#include "uikit/TextField.h"
#include "uikit/WebView.h"

#include <gtest/gtest.h>

namespace console_test {
namespace {

using ConsoleTest = ConsoleFixture;

// Notes the items tapped in a launcher grid it shows.
class LauncherPicker : public ns::Object, public fw::LauncherViewDelegate {
public:
    void didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override { chosen.push_back(item->title()); }

    // A grid of the items on the form's screen, with this as its delegate.
    ns::Ref<fw::LauncherView> showOn(FormController& form, std::vector<ns::Ref<fw::LauncherItem>> items)
    {
        auto launcher = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(ui::Rect(0, 200, 320, 200)));
        launcher->setPages({ std::move(items) });
        launcher->setDelegate(self<LauncherPicker>());
        form.view()->addSubview(launcher);
        return launcher;
    }

    std::vector<std::string> chosen;
};

TEST_F(ConsoleTest, ScreenShowsControllerChainTitleRowsAndNumberedTabs)
{
    launch();
    std::string shown = screen();
    EXPECT_NE(shown.find("TabBarController[1/2] > NavigationController[1] > ListController"), std::string::npos) << shown;
    EXPECT_NE(shown.find("« 电影 »"), std::string::npos) << shown;
    EXPECT_NE(shown.find("热门"), std::string::npos) << shown;
    // Rows in order, each with a number; rows below the fold are not shown.
    int first = numberOf(shown, "节目 1");
    int second = numberOf(shown, "节目 2");
    EXPECT_GT(first, 0) << shown;
    EXPECT_EQ(second, first + 1) << shown;
    EXPECT_EQ(shown.find("节目 60"), std::string::npos) << shown;
    // The tab bar comes last, the selected tab marked.
    EXPECT_GT(numberOf(shown, "电影 \\*"), second) << shown;
    EXPECT_GT(numberOf(shown, "设置"), 0) << shown;
}

TEST_F(ConsoleTest, TapByTextAndByNumberThenBack)
{
    launch();
    EXPECT_EQ(run("tap 节目 3\n"), 0);
    EXPECT_NE(screen().find("« 详情 3 »"), std::string::npos) << screen();
    EXPECT_NE(screen().find("‹ 电影"), std::string::npos) << screen();

    EXPECT_EQ(run("back\n"), 0);
    std::string list = screen();
    EXPECT_NE(list.find("« 电影 »"), std::string::npos) << list;

    // The same row by its number; the exact text wins over a longer one that contains it ("节目 1" vs "节目 10").
    int number = numberOf(list, "节目 2");
    ASSERT_GT(number, 0);
    EXPECT_EQ(run("tap " + std::to_string(number) + "\n"), 0);
    EXPECT_NE(screen().find("« 详情 2 »"), std::string::npos) << screen();
    EXPECT_EQ(run("back\ntap 节目 1\n"), 0);
    EXPECT_NE(screen().find("« 详情 1 »"), std::string::npos) << screen();

    // Back at the root of the stack there is nothing to go back from.
    EXPECT_EQ(run("back\nback\n"), 0);
    EXPECT_NE(output().find("! nothing to go back from"), std::string::npos);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::NavigationController>(app->tabs->selectedViewController())->viewControllers().size(), 1u);
}

// `tab N` works for the platform's tab bar and for buttons laid over a hidden one, and refuses tabs that do not
// exist without changing the selection.
TEST_F(ConsoleTest, TabSelectsForBothKindsOfTabBar)
{
    for (bool overlay : { false, true }) {
        SCOPED_TRACE(overlay ? "buttons over a hidden tab bar" : "the platform tab bar");
        launch(overlay);
        if (overlay) {
            std::string shown = screen();
            EXPECT_NE(shown.find("tab_film"), std::string::npos) << shown;
            EXPECT_NE(shown.find("tab_mine"), std::string::npos) << shown;
        }
        EXPECT_EQ(run("tab 2\n"), 0);
        EXPECT_EQ(app->tabs->selectedIndex(), 1u);
        EXPECT_NE(screen().find("« 设置 »"), std::string::npos) << screen();
        EXPECT_EQ(run("tab 3\ntab 0\ntab x\n"), 0);
        EXPECT_EQ(app->tabs->selectedIndex(), 1u);
        EXPECT_EQ(run("tab 1\n"), 0);
        EXPECT_EQ(app->tabs->selectedIndex(), 0u);
        ns::resetSharedInstancesForTesting();
    }
}

TEST_F(ConsoleTest, TypeGoesThroughTheFieldDelegateAndReturnPressesTheKey)
{
    launch();
    EXPECT_EQ(run("tab 2\ntype 火影7\\n\n"), 0);
    // One change per character, as a keyboard makes them; the delegate refused the digit.
    EXPECT_EQ(app->form->changes, (std::vector<std::string> { "火", "影", "7" }));
    EXPECT_EQ(app->form->field->text(), "火影");
    EXPECT_EQ(app->form->returns, 1);
    EXPECT_NE(screen().find("field: 火影"), std::string::npos) << screen();

    // The field is first responder now: typing goes on at its end, and `search` presses return again.
    EXPECT_EQ(run("type 忍者\nsearch\n"), 0);
    EXPECT_EQ(app->form->field->text(), "火影忍者");
    EXPECT_EQ(app->form->returns, 2);
}

TEST_F(ConsoleTest, ScrollDragsTheTableAndAsksForNewRows)
{
    launch();
    screen();
    std::int64_t before = app->list->furthestRowAsked;
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 20);
    EXPECT_EQ(run("scroll\n"), 0);
    EXPECT_EQ(app->list->dragsBegun, 1);
    EXPECT_GT(app->list->furthestRowAsked, before);
    std::string down = screen();
    EXPECT_EQ(down.find("[1] 节目 1 "), std::string::npos) << down;
    EXPECT_NE(down.find("节目 " + std::to_string(app->list->furthestRowAsked + 1)), std::string::npos) << down;

    EXPECT_EQ(run("scroll up\n"), 0);
    EXPECT_EQ(app->list->dragsBegun, 2);
    EXPECT_NE(screen().find("节目 1"), std::string::npos) << screen();
}

// `scroll left` and `scroll right` page the pager in front sideways; a screen with nothing wider inside says
// so.
TEST_F(ConsoleTest, ScrollSidewaysPagesAPager)
{
    launch();
    auto pager = std::static_pointer_cast<ui::ScrollView>(ns::alloc<ui::ScrollView>()->initWithFrame(ui::Rect(0, 200, 320, 100)));
    pager->pagingEnabled = true;
    pager->setContentSize(ui::Size { 960, 100 });
    const char* pages[] = { "第一页", "第二页", "第三页" };
    for (int i = 0; i < 3; ++i) {
        auto label = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(320.0 * i + 10, 10, 100, 20)));
        label->setText(pages[i]);
        pager->addSubview(label);
    }
    app->form->view()->addSubview(pager);

    EXPECT_EQ(run("scroll right\n"), 0);
    EXPECT_NE(output().find("! nothing to scroll sideways"), std::string::npos) << output();
    EXPECT_EQ(app->list->table->contentOffset(), (ui::Point { 0, 0 }));

    EXPECT_EQ(run("tab 2\nscroll right\n"), 0);
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 320, 0 }));
    EXPECT_NE(screen().find("第二页"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("第一页"), std::string::npos) << screen();
    EXPECT_EQ(run("scroll right\nscroll left\nscroll left\n"), 0);
    EXPECT_EQ(pager->contentOffset(), (ui::Point { 0, 0 }));
    EXPECT_NE(screen().find("第一页"), std::string::npos) << screen();
}

TEST_F(ConsoleTest, AlertTakesTheTapsWhileShown)
{
    launch();
    EXPECT_EQ(run("tab 2\ntap 提交\n"), 0);
    std::string shown = screen();
    EXPECT_NE(shown.find("-- alert: 确认"), std::string::npos) << shown;
    EXPECT_NE(shown.find("提交吗？"), std::string::npos) << shown;
    // Behind the alert nothing has a number: the button cannot be tapped again.
    EXPECT_EQ(numberOf(shown, "提交"), 0) << shown;
    EXPECT_EQ(run("tap 提交\n"), 0);
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u);

    EXPECT_EQ(run("tap 好\n"), 0);
    EXPECT_EQ(app->form->alertAnswers, (std::vector<std::int64_t> { 1 }));
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
    EXPECT_EQ(screen().find("-- alert"), std::string::npos) << screen();
}

// What is presented or shown over the screen is rendered and takes the taps: a mail composer (its bar's
// items and the mail), an action sheet and the sharing sheet.
TEST_F(ConsoleTest, ComposerSheetAndShareSheetInFront)
{
    launch();
    class MailWatcher : public ns::Object, public ui::MailComposeViewControllerDelegate {
    public:
        void didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller, ui::MailComposeResult result, const std::string&) override
        {
            results.push_back(result);
            controller->presentingViewController()->dismissViewControllerAnimated(false);
        }
        std::vector<ui::MailComposeResult> results;
    };
    auto watcher = ns::alloc<MailWatcher>();
    auto composer = std::static_pointer_cast<ui::MailComposeViewController>(ns::alloc<ui::MailComposeViewController>()->init());
    composer->setToRecipients({ "friend@example.com" });
    composer->setSubject("好片推荐");
    composer->setMessageBody("快来看", false);
    composer->setMailComposeDelegate(watcher);
    app->tabs->presentViewController(composer, false);
    console::Console::runUntilIdle();
    std::string shown = screen();
    for (const char* field : { "收件人: friend@example.com", "主题: 好片推荐", "快来看" })
        EXPECT_NE(shown.find(field), std::string::npos) << field << " in\n" << shown;
    // The screen behind the composer is covered.
    EXPECT_EQ(shown.find("节目 1"), std::string::npos) << shown;
    EXPECT_EQ(run("tap 发送\n"), 0);
    EXPECT_EQ(watcher->results, (std::vector<ui::MailComposeResult> { ui::MailComposeResult::Sent }));
    EXPECT_NE(screen().find("节目 1"), std::string::npos) << screen();

    class SheetWatcher : public ns::Object, public ui::ActionSheetDelegate {
    public:
        void clickedButtonAtIndex(const ns::Ref<ui::ActionSheet>&, std::int64_t index) override { clicked.push_back(index); }
        std::vector<std::int64_t> clicked;
    };
    auto sheetWatcher = ns::alloc<SheetWatcher>();
    auto sheet = ns::alloc<ui::ActionSheet>()->initWithTitle("分享到", sheetWatcher, std::string("取消"), std::nullopt, { "邮件", "短信" });
    sheet->showInView(app->list->view());
    EXPECT_NE(screen().find("-- sheet: 分享到"), std::string::npos) << screen();
    EXPECT_EQ(run("tap 短信\n"), 0);
    EXPECT_EQ(sheetWatcher->clicked, (std::vector<std::int64_t> { 1 }));

    sdk::SharingClient::presentShareSheet(app->list, "key", "一起看", nullptr, { sdk::SharePlatform::Email, sdk::SharePlatform::SMS }, nullptr);
    EXPECT_NE(screen().find("-- share: 一起看"), std::string::npos) << screen();
    // A text share goes through the phone's message composer, and ends when it is sent.
    EXPECT_EQ(run("tap 短信\n"), 0);
    EXPECT_EQ(sdk::SharingClient::currentSheet(), nullptr);
    EXPECT_NE(screen().find("MessageComposeViewController"), std::string::npos) << screen();
    EXPECT_EQ(run("tap 发送\n"), 0);
    ASSERT_EQ(sdk::SharingClient::shares().size(), 1u);
    EXPECT_EQ(sdk::SharingClient::shares()[0].platform, sdk::SharePlatform::SMS);
}

// A launcher grid shows its items with their badges and a tap selects through its delegate; a web view
// shows the page's title, address and text.
TEST_F(ConsoleTest, LauncherItemsAndWebPageShowWhatTheyHold)
{
    launch();
    auto picker = ns::alloc<LauncherPicker>();
    auto favourites = ns::alloc<fw::LauncherItem>()->initWithTitle("收藏", "", "tt://favoriteView", false);
    favourites->setBadgeNumber(3);
    auto launcher = picker->showOn(*app->form, { favourites, ns::alloc<fw::LauncherItem>()->initWithTitle("分享", "", "tt://shareView", false) });
    EXPECT_EQ(run("tab 2\n"), 0);
    std::string shown = screen();
    EXPECT_GT(numberOf(shown, "收藏 \\(3\\)"), 0) << shown;
    EXPECT_GT(numberOf(shown, "分享"), 0) << shown;
    EXPECT_EQ(run("tap 收藏\n"), 0);
    EXPECT_EQ(picker->chosen, (std::vector<std::string> { "收藏" }));

    launcher->removeFromSuperview();
    auto web = std::static_pointer_cast<ui::WebView>(ns::alloc<ui::WebView>()->initWithFrame(ui::Rect(0, 200, 320, 200)));
    app->form->view()->addSubview(web);
    web->loadHTMLString("<html><head><title>帮助</title></head><body><p>欢迎使用</p></body></html>", "http://127.0.0.1/help");
    EXPECT_EQ(run("wait 0\n"), 0);
    EXPECT_NE(screen().find("web: 帮助 <http://127.0.0.1/help> 欢迎使用"), std::string::npos) << screen();
}

// A row is tapped by its text as the screen prints it, its mark (a badge) too, or by a part of that which
// starts in its own text; the mark alone, which other rows may share, is not its text.
TEST_F(ConsoleTest, TapTakesARowsTextAsPrintedWithItsMark)
{
    launch();
    auto picker = ns::alloc<LauncherPicker>();
    auto shared = ns::alloc<fw::LauncherItem>()->initWithTitle("趣拾集", "", "tt://shareView", false);
    shared->setBadgeValue(std::string("分享"));
    picker->showOn(*app->form, { ns::alloc<fw::LauncherItem>()->initWithTitle("分享记录", "", "tt://historyView", false), shared });
    EXPECT_EQ(run("tab 2\n"), 0);
    ASSERT_GT(numberOf(screen(), "趣拾集 \\(分享\\)"), 0) << screen();

    const std::pair<const char*, const char*> kCases[] = {
        { "tap 趣拾集 (分享)", "趣拾集" },
        { "tap \"趣拾集 (分享)\"", "趣拾集" },
        { "tap 拾集 (分", "趣拾集" },
        { "tap 趣拾集", "趣拾集" },
        // The mark alone is no row's text: the row whose own text holds it is tapped.
        { "tap (分享)", nullptr },
        { "tap 分享", "分享记录" },
    };
    for (const auto& [command, chosen] : kCases) {
        SCOPED_TRACE(command);
        picker->chosen.clear();
        m_out.str("");
        EXPECT_EQ(run(std::string(command) + "\n"), 0);
        if (chosen)
            EXPECT_EQ(picker->chosen, (std::vector<std::string> { chosen }));
        else
            EXPECT_NE(output().find("! nothing to tap"), std::string::npos) << output();
    }
}

TEST_F(ConsoleTest, SwitchTapToggles)
{
    launch();
    EXPECT_EQ(run("tab 2\ntap switch off\n"), 0);
    EXPECT_NE(screen().find("switch on"), std::string::npos) << screen();
}

TEST_F(ConsoleTest, ExpectWaitsOnTheClockAndFailsWithStatusOne)
{
    launch();
    double start = clock().currentTime();
    EXPECT_EQ(run("tab 2\nexpect 加载完成 5\n"), 0);
    EXPECT_GE(clock().currentTime() - start, 2.0);
    EXPECT_LT(clock().currentTime() - start, 5.0);

    // A failed expect shows the screen, and the commands after it do not run.
    EXPECT_EQ(run("expect 不存在 1\ntab 1\n"), 1);
    EXPECT_NE(output().find("! expected \"不存在\" within 1 s"), std::string::npos) << output();
    EXPECT_EQ(app->tabs->selectedIndex(), 1u);

    // Quoted text may end in a number.
    EXPECT_EQ(run("expect \"节目 1\" 0\n"), 1);
    EXPECT_EQ(run("tab 1\nexpect \"节目 1\" 0\n"), 0);
}

// A link the app hands to the phone shows as a line, not on the screen; a script can still wait for it.
TEST_F(ConsoleTest, ExpectSeesALinkThePhoneOpened)
{
    launch();
    const std::string link = "http://apps.example.com/app/id7";
    // Kept until the test ends: the phone opens the link 2 s later on the clock.
    const auto timer = ns::RunLoop::main()->postAfter(2, [link] { ui::Application::sharedApplication().openURL(link); });
    EXPECT_EQ(run("expect \"(phone) opens " + link + "\" 5\n"), 0) << output();
    EXPECT_NE(output().find("(phone) opens " + link), std::string::npos) << output();
    EXPECT_EQ(run("expect \"(phone) opens http://apps.example.com/app/id8\" 1\n"), 1);
}

TEST_F(ConsoleTest, WaitAdvancesTheManualClock)
{
    launch();
    double start = clock().currentTime();
    EXPECT_EQ(run("wait 1.5\n"), 0);
    EXPECT_DOUBLE_EQ(clock().currentTime() - start, 1.5);
    EXPECT_EQ(run("tab 2\nwait 2\n"), 0);
    EXPECT_NE(screen().find("加载完成"), std::string::npos) << screen();
}

// Commands that make no sense say so and leave the application as it was; the script goes on. An element's
// number that is no element is named alike by every command that takes one.
TEST_F(ConsoleTest, BadCommandsAreHarmless)
{
    launch();
    std::string before = screen();
    const std::pair<const char*, const char*> kCommands[] = {
        { "frobnicate", "! unknown command: frobnicate" },
        { "tap 没有这个", "! nothing to tap: 没有这个" },
        { "tap 999", "! no element 999" },
        { "tap", "! tap needs a text or a number" },
        { "tab 9", "! tab takes a number from 1 to 2" },
        { "wait soon", "! wait takes seconds" },
        { "wait -1", "! wait takes seconds" },
        { "wait 1e9", "! wait takes seconds" },
        { "net 5g", "! net takes wifi, cellular or none" },
        { "scroll sideways", "! scroll takes an element's number or nothing" },
        { "open", "! open needs a URL" },
        { "route", "! route needs a URL" },
        { "expect", "! expect needs a text" },
        { "type", "! no text field to type into" },
        { "scroll 999", "! no element 999" },
        { "scroll 1 sideways", "! scroll takes an element's number or nothing" },
        { "slide", "! slide takes a slider's number and a value" },
        { "slide 1", "! slide takes a slider's number and a value" },
        { "slide 1 x", "! slide takes a slider's number and a value" },
        { "slide 999 0.5", "! no element 999" },
        { "swipe", "! swipe takes a row's number" },
        { "swipe 999", "! no element 999" },
        { "swipe x", "! swipe takes a row's number" },
        { "home soon", "! home takes seconds" },
    };
    for (const auto& [command, answer] : kCommands) {
        SCOPED_TRACE(command);
        std::ostringstream out;
        console::Console console(out);
        console.printScreen();
        std::string printed = out.str();
        auto outcome = console.execute(command);
        EXPECT_NE(out.str().substr(printed.size()).find(answer), std::string::npos) << out.str();
        // An expect without a text fails the script; every other bad command lets it go on.
        EXPECT_EQ(outcome, std::string(command) == "expect" ? console::Console::Outcome::Failed : console::Console::Outcome::Continue);
        EXPECT_EQ(screen(), before);
    }
    EXPECT_EQ(run("# a comment\n\n   \nfrobnicate\nquit\ntab 2\n"), 0);
    EXPECT_EQ(app->tabs->selectedIndex(), 0u);
}

TEST_F(ConsoleTest, NetSwitchesTheSimulatedNetwork)
{
    launch();
    const std::pair<const char*, device::NetworkKind> kCases[] = {
        { "net none", device::NetworkKind::None },
        { "net cellular", device::NetworkKind::Cellular },
        { "net WIFI", device::NetworkKind::WiFi },
    };
    for (const auto& [command, kind] : kCases) {
        EXPECT_EQ(run(std::string(command) + "\n"), 0);
        EXPECT_EQ(device::Network::kind(), kind) << command;
    }
}

// Home leaves the application and opens it again once its seconds have passed on the clock.
TEST_F(ConsoleTest, HomeGoesToTheBackgroundAndComesBackActive)
{
    launch();
    std::vector<std::string> posted;
    std::vector<ns::NotificationCenter::Observation> observations;
    for (const char* name : { ui::Application::kWillResignActiveNotification, ui::Application::kDidEnterBackgroundNotification,
             ui::Application::kWillEnterForegroundNotification, ui::Application::kDidBecomeActiveNotification }) {
        observations.push_back(ns::NotificationCenter::defaultCenter().addObserverForName(
            name, {}, [&posted, this](const ns::Notification& notification) {
                posted.push_back(notification.name() + "@" + std::to_string(clock().currentTime()));
            }));
    }
    const double start = clock().currentTime();
    EXPECT_EQ(run("home 3\nhome\n"), 0);
    auto at = [start](const char* name, double seconds) { return std::string(name) + "@" + std::to_string(start + seconds); };
    EXPECT_EQ(posted,
        (std::vector<std::string> { at(ui::Application::kWillResignActiveNotification, 0), at(ui::Application::kDidEnterBackgroundNotification, 0),
            at(ui::Application::kWillEnterForegroundNotification, 3), at(ui::Application::kDidBecomeActiveNotification, 3),
            at(ui::Application::kWillResignActiveNotification, 3), at(ui::Application::kDidEnterBackgroundNotification, 3),
            at(ui::Application::kWillEnterForegroundNotification, 3), at(ui::Application::kDidBecomeActiveNotification, 3) }));
    EXPECT_EQ(ui::Application::sharedApplication().applicationState(), ui::ApplicationState::Active);
}

TEST_F(ConsoleTest, OpenUsesTheFourArgumentEntryAndRouteTheTwoArgumentOne)
{
    launch();
    EXPECT_EQ(run("open tt://historyView\nroute tt://shareView\n"), 0);
    EXPECT_EQ(app->openedFromOtherApps, (std::vector<std::string> { "tt://historyView" }));
    EXPECT_EQ(app->openedURLs, (std::vector<std::string> { "tt://shareView" }));
}

TEST_F(ConsoleTest, ScreenIsPrintedOnlyWhenItChanged)
{
    launch();
    EXPECT_EQ(run("wait 0.1\nwait 0.1\n"), 0);
    std::string out = output();
    // The first screen at the start, then nothing new: the waits changed nothing.
    auto first = out.find("== TabBarController");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("== TabBarController", first + 1), std::string::npos) << out;
    EXPECT_EQ(run("tab 2\n"), 0);
    EXPECT_NE(output().find("« 设置 »"), std::string::npos);
}

} // namespace
} // namespace console_test
