// `back` as a finger on the back button: under an alert, a sheet, a composer or a view laid over the bar it
// reaches nothing and says so, and the screen beneath stays; `route` and `tab` are refused there alike, naming
// the cover; and a composer closes with its own buttons even after the screen that showed it has left the
// navigation stack, or its delegate has gone.

#include "ConsoleTestApp.h"

#include "foundation/SharedInstance.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/View.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace console_test {
namespace {

// A screen that shows a composer with itself as the delegate, and closes it when it finishes, as the app's
// share screens do.
class SharingScreen : public ui::ViewController,
                      public ui::MailComposeViewControllerDelegate,
                      public ui::MessageComposeViewControllerDelegate {
public:
    void didFinishWithResult(const ns::Ref<ui::MailComposeViewController>& controller, ui::MailComposeResult, const std::string&) override
    {
        finish(controller);
    }
    void didFinishWithResult(const ns::Ref<ui::MessageComposeViewController>& controller, ui::MessageComposeResult) override
    {
        finish(controller);
    }
    // Counts the composers that finished, where the test looks (the screen may be gone by then).
    int* finished = nullptr;

private:
    void finish(const ns::Ref<ui::ComposeViewController>& controller)
    {
        if (finished)
            ++*finished;
        controller->dismissModalViewControllerAnimated(true);
    }
};

class ConsoleBackTest : public ConsoleFixture {
protected:
    ns::Ref<ui::NavigationController> films() { return std::dynamic_pointer_cast<ui::NavigationController>(app->tabs->selectedViewController()); }

    // The sharing screen pushed on the films' stack.
    ns::Ref<SharingScreen> pushSharingScreen()
    {
        auto screen = ns::alloc<SharingScreen>();
        screen->init();
        screen->setTitle("分享");
        films()->pushViewController(screen, false);
        console::Console::runUntilIdle();
        return screen;
    }

    static ns::Ref<ui::ComposeViewController> composer(bool mail, const ns::Ref<SharingScreen>& delegate)
    {
        if (mail) {
            auto composer = std::static_pointer_cast<ui::MailComposeViewController>(ns::alloc<ui::MailComposeViewController>()->init());
            composer->setSubject("好片推荐");
            composer->setMailComposeDelegate(delegate);
            return composer;
        }
        auto composer = std::static_pointer_cast<ui::MessageComposeViewController>(ns::alloc<ui::MessageComposeViewController>()->init());
        composer->body = "好片推荐";
        composer->setMessageComposeDelegate(delegate);
        return composer;
    }
};

TEST_F(ConsoleBackTest, BackRouteAndTabUnderWhatCoversTheBackButtonReachNothing)
{
    struct Case {
        const char* what;
        // Covers the screen (a pushed screen that presents, and the window), answering what `back` names.
        std::function<void(const ns::Ref<SharingScreen>&, const ns::Ref<ui::Window>&)> cover;
        const char* covering;
    };
    const Case kCases[] = {
        { "an alert",
            [](const auto&, const auto&) { ns::alloc<ui::AlertView>()->initWithTitle("清理", "确定要清除吗?", nullptr, std::string("取消"), { "确定" })->show(); },
            "alert: 清理" },
        { "an action sheet",
            [](const auto& screen, const auto&) {
                ns::alloc<ui::ActionSheet>()->initWithTitle("我要分享", nullptr, std::string("取消"), std::nullopt, { "通过邮件分享" })->showInView(screen->view());
            },
            "sheet: 我要分享" },
        { "a mail composer", [](const auto& screen, const auto&) { screen->presentViewController(composer(true, screen), false); },
            "MailComposeViewController" },
        { "a message composer", [](const auto& screen, const auto&) { screen->presentViewController(composer(false, screen), false); },
            "MessageComposeViewController" },
        { "a view laid over the whole window, the bar too",
            [](const auto&, const auto& window) { window->addSubview(ns::alloc<ui::View>()->initWithFrame(ui::Screen::mainScreen().bounds())); },
            "what lies over the navigation bar" },
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        launch();
        auto screen = pushSharingScreen();
        test.cover(screen, app->window);
        console::Console::runUntilIdle();
        const std::string before = this->screen();

        for (const char* command : { "back", "route tt://historyView", "tab 2" }) {
            SCOPED_TRACE(command);
            std::ostringstream out;
            console::Console console(out);
            EXPECT_EQ(console.execute(command), console::Console::Outcome::Continue);
            const std::string word = std::string(command).substr(0, std::string(command).find(' '));
            EXPECT_NE(out.str().find("! " + word + " is covered by " + test.covering), std::string::npos) << out.str();
            EXPECT_EQ(films()->viewControllers().size(), 2u) << "the screen under the cover stays";
            EXPECT_TRUE(app->openedURLs.empty()) << "no route reached the application";
            EXPECT_EQ(app->tabs->selectedIndex(), 0u);
            EXPECT_EQ(this->screen(), before);
        }
        ns::resetSharedInstancesForTesting();
    }

    // With nothing over it, the same screen routes, goes back, and changes tabs.
    launch();
    pushSharingScreen();
    EXPECT_EQ(run("route tt://historyView\nback\ntab 2\n"), 0);
    EXPECT_EQ(app->openedURLs, (std::vector<std::string> { "tt://historyView" }));
    EXPECT_EQ(films()->viewControllers().size(), 1u);
    EXPECT_EQ(app->tabs->selectedIndex(), 1u);
    EXPECT_EQ(output().find(" is covered"), std::string::npos) << output();
}

// The screen that showed the composer leaves the stack under it (as a route or the app itself may do); the
// composer still closes with its buttons, and then nothing of either is left.
TEST_F(ConsoleBackTest, AComposerClosesWithItsButtonsAfterTheScreenThatShowedItLeft)
{
    struct Case {
        const char* what;
        bool mail;
        bool delegateStays;
        const char* button;
    };
    const Case kCases[] = {
        { "mail, cancelled, its delegate the screen", true, true, "取消" },
        { "message, sent, its delegate the screen", false, true, "发送" },
        { "mail, sent, its delegate gone", true, false, "发送" },
        { "message, cancelled, its delegate gone", false, false, "取消" },
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        launch();
        ns::Weak<SharingScreen> left;
        ns::Weak<ui::ComposeViewController> shown;
        int finished = 0;
        {
            auto screen = pushSharingScreen();
            screen->finished = &finished;
            auto delegate = test.delegateStays ? screen : ns::alloc<SharingScreen>();
            auto shownComposer = composer(test.mail, delegate);
            screen->presentViewController(shownComposer, false);
            console::Console::runUntilIdle();
            films()->popViewControllerAnimated(false);
            console::Console::runUntilIdle();
            left = screen;
            shown = shownComposer;
        }
        const std::string before = screen();
        EXPECT_NE(before.find("收件人:"), std::string::npos) << before;
        ASSERT_NE(before.find("发送"), std::string::npos) << before;

        EXPECT_EQ(run(std::string("tap ") + test.button + "\nwait 1\n"), 0);
        const std::string after = screen();
        EXPECT_EQ(after.find("发送"), std::string::npos) << after;
        EXPECT_NE(after.find("节目 1"), std::string::npos) << after;
        EXPECT_EQ(finished, test.delegateStays ? 1 : 0);
        EXPECT_FALSE(left.lock()) << "the screen that left goes once the composer closed";
        EXPECT_FALSE(shown.lock()) << "and the composer with it";
        ns::resetSharedInstancesForTesting();
    }
}

} // namespace
} // namespace console_test
