// The settings and downloaded-apps screens as a person uses them, the app run through its console against
// the local services: the settings by the route the catalogue's settings action opens, a notice switch that
// the service takes (kept) or refuses (turned back), the recommendation through the mail composer, sent and
// failed; and the downloaded apps beside the product. Every run also writes the pictures of its screens.

#include "stage/AppStatRows.h"
#include "AppRunFixture.h"

#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "http/URLConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SettingsEndToEndTest : public shell_tests::AppRunFixture {
protected:
    // What the app-deals service's testing address answers.
    std::string serviceText(const std::string& pathAndQuery) const
    {
        auto reply = http::URLConnection::sendSynchronousRequest(
            http::URLRequest::requestWithURL(servicesAddress() + pathAndQuery, http::URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 10));
        return std::string(reply.data.begin(), reply.data.end());
    }

    // The notice choice the app kept in its container.
    static bool keptNotice(const char* key)
    {
        ns::resetSharedInstancesForTesting();
        return ns::UserDefaults::standardUserDefaults().boolForKey(key);
    }

    static const std::vector<std::string>& openSettings()
    {
        static const std::vector<std::string> commands { "route tt://settingView", "expect 推荐提醒", "expect \"版本 V2.0\"" };
        return commands;
    }

    static std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

TEST_F(SettingsEndToEndTest, ASwitchTheServiceTakesIsKept)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runWithShots(joined(openSettings(), { "screen", "tap \"switch on\"", "wait 1", "expect \"switch off\"", "screen" })), 0)
        << shown();
    const auto from = shown().find("> screen");
    const std::string settings = shown().substr(from, shown().find("> tap") - from);
    EXPECT_NE(settings.find("SettingViewController"), std::string::npos) << settings;
    for (const char* row : { "消息推送", "推荐给朋友", "去商店评分", "官方微博", "鸣谢" })
        EXPECT_NE(settings.find(row), std::string::npos) << row;
    EXPECT_EQ(occurrences(settings, "switch on"), 2u) << settings;
    EXPECT_NE(serviceText("/free/testing/posts").find("type=recommend&value=no"), std::string::npos);
    EXPECT_FALSE(keptNotice("recommendnotice"));
    EXPECT_TRUE(keptNotice("follownotice"));
    EXPECT_GT(shotCount(), 2u);
}

TEST_F(SettingsEndToEndTest, ASwitchTheServiceRefusesTurnsBack)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(serviceText("/free/testing/answer?kind=notice&answer=500").empty(), false);
    ASSERT_EQ(runApp(joined(openSettings(), { "tap \"switch on\"", "expect 提醒设置未能保存", "tap 确定", "screen" })), 0) << shown();
    const std::string after = shown().substr(shown().rfind("> screen"));
    EXPECT_EQ(occurrences(after, "switch on"), 2u) << after;
    EXPECT_TRUE(keptNotice("recommendnotice"));
}

TEST_F(SettingsEndToEndTest, TheRecommendationIsMailedOrFailsToBe)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runWithShots(joined(openSettings(),
                  { "tap 推荐给朋友", "expect 收件人:", "tap 发送", "expect 邮件已发送!", "tap 确定",
                      "tap 推荐给朋友", "expect 收件人:", "mail off", "tap 发送", "expect 邮件发送失败!", "tap 确定",
                      "tap 推荐给朋友", "screen" })),
        0)
        << shown();
    // Without a mail account the system's mail application gets the link.
    EXPECT_NE(shown().find("mailto:?subject="), std::string::npos) << shown();
}

TEST_F(SettingsEndToEndTest, TheDownloadedAppsStandBesideTheProduct)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    testing_support::addAppStat("389801252", "旅行日记", "6.00");
    ns::resetSharedInstancesForTesting();

    ASSERT_EQ(runWithShots({ "route tt://shareView", "expect 旅行日记", "screen" }), 0) << shown();
    const std::string screen = shown().substr(shown().rfind("> screen"));
    EXPECT_NE(screen.find("趣拾集 (分享)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("旅行日记 (分享)"), std::string::npos) << screen;
}

} // namespace
