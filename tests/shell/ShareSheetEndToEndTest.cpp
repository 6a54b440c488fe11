// A film shared from its detail page as a person does it, the app run through its console against the local
// services: the share sheet names every platform whole, in Chinese, and each choice shows what the phone does
// with it: the microblog and the messaging app take the share through the sharing client (the messaging app
// opens), mail and text open the phone's composers with the share's text, a phone without mail opens its
// mail application by link, and "取消" closes the sheet. The sheet's picture is written into the build's
// pictures/screens folder.

#include "AppRunFixture.h"

#include "localservices/PlaySources.h"
#include "sdk/SharePlatform.h"
#include "sdk/SharingClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using localservices::PlaySources;

std::string filmToShare()
{
    const auto* field = PlaySources::shared().film(PlaySources::Case::Plays).field("assetName");
    return field ? field->value : std::string();
}

// The line of the sheet's choices, as the console reads it after "-- share: …".
std::string choicesLine(const std::string& printed)
{
    const auto sheet = printed.find("-- share: ");
    if (sheet == std::string::npos)
        return {};
    const auto start = printed.find('\n', sheet) + 1;
    return printed.substr(start, printed.find('\n', start) - start);
}

class ShareSheetEndToEndTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override { ASSERT_FALSE(servicesAddress().empty()) << "the services did not start"; }
};

TEST_F(ShareSheetEndToEndTest, TheSheetNamesThePlatformsWholeAndEachChoiceShowsWhatThePhoneDoes)
{
    const std::string film = filmToShare();
    ASSERT_FALSE(film.empty());
    const std::string picturesDir = ZELVANO_PICTURES_DIR "/screens";
    std::filesystem::create_directories(picturesDir);
    const std::string handedTo = "(phone) " + sdk::SharingClient::handOverActivity(sdk::SharePlatform::Microblog);
    auto script = openDetailOf(film);
    script.insert(script.end(), {
                                    "tap 分享", "expect \"-- share: \"", "screen", "shot " + picturesDir + "/share-sheet.png",
                                    "tap 微博", "expect \"" + handedTo + "\"",
                                    "tap 分享", "tap 微信好友", "expect \"(phone) opens wx\"",
                                    "tap 分享", "tap 邮件", "expect MailComposeViewController", "screen", "tap 发送", "expect 剧情简介",
                                    "tap 分享", "tap 短信", "expect MessageComposeViewController", "screen", "tap 取消", "expect 剧情简介",
                                    "mail off", "tap 分享", "tap 邮件", "expect \"(phone) opens mailto:\"",
                                    "tap 分享", "tap 取消", "expect 剧情简介",
                                });
    ASSERT_EQ(runApp(script), 0) << shown();

    // Every platform by the name people know it by, whole, and the cancel button.
    const std::string choices = choicesLine(printedBy(shown(), "screen"));
    std::string expected;
    for (int platform = 0; platform < sdk::kSharePlatformCount; ++platform)
        expected += std::string(sdk::sharePlatformTitle(static_cast<sdk::SharePlatform>(platform))) + "  ";
    std::string read;
    // The console numbers what a finger reaches: "[1] 微博  [2] 微信好友  …".
    static const std::regex numbered(R"(\[\d+\] (.+?)(?:  (?=\[)|$))");
    for (auto it = std::sregex_iterator(choices.begin(), choices.end(), numbered); it != std::sregex_iterator(); ++it)
        read += (*it)[1].str() + "  ";
    EXPECT_EQ(read, expected + "取消  ") << choices;
    EXPECT_EQ(choices.find("…"), std::string::npos) << choices;

    // What each choice did.
    EXPECT_NE(printedBy(shown(), "tap 微博").find(handedTo), std::string::npos) << shown();
    const std::string messagingApp = printedBy(shown(), "tap 微信好友");
    EXPECT_NE(messagingApp.find("(phone) " + sdk::SharingClient::handOverActivity(sdk::SharePlatform::WXSession)), std::string::npos)
        << messagingApp;
    EXPECT_NE(messagingApp.find("(phone) opens wx"), std::string::npos) << messagingApp;
    const std::string mail = printedBy(printedFrom(shown(), "tap 邮件"), "screen");
    EXPECT_NE(mail.find("分享星澜视界这部影片：" + film), std::string::npos) << mail;
    const std::string text = printedBy(printedFrom(shown(), "tap 短信"), "screen");
    EXPECT_NE(text.find("分享星澜视界这部影片：" + film), std::string::npos) << text;
    const std::string withoutMail = printedFrom(shown(), "mail off");
    EXPECT_NE(withoutMail.find("(phone) opens mailto:?subject="), std::string::npos) << withoutMail;
    EXPECT_EQ(occurrences(withoutMail, "(phone) hands the share"), 0u) << "mail is the phone's own";
    // The last sheet was closed without a choice: nothing more happened.
    const std::string closed = printedFrom(withoutMail, "tap 取消");
    EXPECT_EQ(closed.find("-- share: "), std::string::npos) << closed;
    EXPECT_EQ(closed.find("(phone)"), std::string::npos) << closed;
}

} // namespace
