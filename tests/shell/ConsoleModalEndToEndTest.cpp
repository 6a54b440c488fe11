// The app run through its console against the local services, where a modal covers the screen: `back` under
// the cache-clearing alert or the share screen's sheet and composer reaches nothing (the screen beneath stays,
// and the alert or sheet goes on as it was), a route or a tab under the composer is refused alike, and the
// composer closes with its own 取消 or 发送. And the app at a terminal rather than a script: lines ending in
// "\r\n", a line too long to take, a row tapped by its text as printed, and a clean end.

#include "AppRunFixture.h"

#include "foundation/FileIO.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConsoleModalEndToEndTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override { ASSERT_FALSE(servicesAddress().empty()) << "the services did not start"; }
};

TEST_F(ConsoleModalEndToEndTest, BackUnderTheCacheAlertLeavesTheScreenAndTheAlertAsTheyWere)
{
    ASSERT_EQ(runApp({ "route tt://playerDownloadView/2", "expect 清理", "tap 清理", "expect \"-- alert: \"", "back", "screen",
                  "tap 取消", "expect \"[1] 清理\"" }),
        0)
        << shown();
    EXPECT_NE(printedBy(shown(), "back").find("! back is covered by alert: "), std::string::npos) << shown();
    const std::string after = printedBy(shown(), "screen");
    EXPECT_NE(after.find("== TabBarController[1/5] > NavigationController[2] > DownloadManagerController"), std::string::npos) << after;
    EXPECT_NE(after.find("-- alert: "), std::string::npos) << after;
}

TEST_F(ConsoleModalEndToEndTest, BackUnderTheShareSheetAndItsComposerReachesNothingAndTheComposerCloses)
{
    ASSERT_EQ(runApp({ "route tt://shareView", "expect 趣拾集", "tap 趣拾集", "expect 我要分享", "back", "tap 通过邮件分享",
                  "expect MailComposeViewController", "back", "tap 取消", "expect \"[3] 趣拾集\"", "tap 趣拾集", "expect 我要分享",
                  "tap 通过短信分享", "expect MessageComposeViewController", "back", "tap 发送", "expect 短信已发送", "screen" }),
        0)
        << shown();
    EXPECT_EQ(occurrences(shown(), "! back is covered by sheet: 我要分享"), 1u) << shown();
    EXPECT_EQ(occurrences(shown(), "! back is covered by MailComposeViewController"), 1u) << shown();
    EXPECT_EQ(occurrences(shown(), "! back is covered by MessageComposeViewController"), 1u) << shown();
    const std::string after = printedBy(shown(), "screen");
    EXPECT_NE(after.find("NavigationController[2] > ShareViewController\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("ComposeViewController"), std::string::npos) << after;
}

// Under the text composer a route would open its screen inside the composer's own stack, with no way out: it
// is refused as `back` is, and so is a tab, each naming the composer; a tap of no element says so. Once the
// composer is closed the same route opens where `back` and the tabs lead on.
TEST_F(ConsoleModalEndToEndTest, ARouteOrATabUnderTheTextComposerIsRefusedAndTheRouteOpensOnceItCloses)
{
    ASSERT_EQ(runApp({ "route tt://shareView", "expect 趣拾集", "tap 趣拾集", "expect 我要分享", "tap 通过短信分享",
                  "expect MessageComposeViewController", "route tt://historyView", "tab 2", "tap 99", "screen", "tap 取消",
                  "expect \"[3] 趣拾集\"", "route tt://historyView", "expect HistoryViewController", "back",
                  "expect ShareViewController", "tab 3", "expect \"TabBarController[3/5]\"" }),
        0)
        << shown();
    EXPECT_NE(printedBy(shown(), "route tt://historyView").find("! route is covered by MessageComposeViewController"), std::string::npos)
        << shown();
    EXPECT_NE(printedBy(shown(), "tab 2").find("! tab is covered by MessageComposeViewController"), std::string::npos) << shown();
    EXPECT_NE(printedBy(shown(), "tap 99").find("! no element 99"), std::string::npos) << shown();
    const std::string covered = printedBy(shown(), "screen");
    EXPECT_NE(covered.find("== TabBarController[1/5] > NavigationController[2] > ShareViewController ^ MessageComposeViewController[1] >"),
        std::string::npos)
        << covered;
    EXPECT_EQ(covered.find("HistoryViewController"), std::string::npos) << covered;
    EXPECT_NE(covered.find("取消"), std::string::npos) << covered;
    const std::string reopened = printedBy(printedFrom(shown(), "tap 取消"), "route tt://historyView");
    EXPECT_NE(reopened.find("== TabBarController[1/5] > NavigationController[3] > HistoryViewController"), std::string::npos) << shown();
}

// The app at a terminal that sends lines ending in "\r\n", a line over 64 KiB whose end reads as a command,
// and a tap of a row by its text as printed, "趣拾集 (分享)".
TEST_F(ConsoleModalEndToEndTest, AtATerminalCarriageReturnsLongLinesAndPrintedTextsAreTaken)
{
    const std::string typedPath = container().scratch() + "/typed.txt";
    const std::string typed = "expect tabbar_download.png 60\r\nroute tt://shareView\r\nexpect 趣拾集\r\ntap 趣拾集 (分享)\r\n"
                              "expect 我要分享\r\n"
        + std::string(70 * 1024, 'x') + "tap 取消\r\nscreen\r\nquit\r\n";
    ASSERT_TRUE(ns::writeFileAtomically(typedPath, std::string_view(typed)));
    // The program's standard input is the file, as a terminal's would be.
    testing_support::ChildProcess app({ "/bin/sh", "-c", "input=$1; shift; exec \"$@\" <\"$input\"", "sh", typedPath, ZELVANO_APP_PROGRAM,
        "--home", container().home(), "--services", servicesAddress() });
    ASSERT_TRUE(app.waitForExit(240)) << app.output();
    const std::string out = app.output();
    EXPECT_EQ(app.exitStatus(), 0) << out;
    EXPECT_EQ(occurrences(out, "! line too long, dropped"), 1u) << out.substr(0, 4000);
    for (const char* refused : { "! unknown command", "! nothing to tap", "! expected" })
        EXPECT_EQ(out.find(refused), std::string::npos) << refused << " in\n" << out;
    // The sheet stays: nothing of the long line ran, not even the 取消 at its end.
    const std::string last = out.substr(out.rfind("== "));
    EXPECT_NE(last.find("-- sheet: 我要分享"), std::string::npos) << last;
}

} // namespace
