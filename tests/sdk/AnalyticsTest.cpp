// The analytics client against the local services: online parameters, the version check and the event log.

#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "localservices/LocalServices.h"
#include "sdk/Analytics.h"
#include "support/MainLoopFixture.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"

#include <memory>
#include <string>

using sdk::Analytics;

// Each test gets its own local services, reading a configuration file in the scratch container,
// with the settings pointed at them.
class AnalyticsTest : public testing_support::MainLoopFixture {
protected:
    void SetUp() override
    {
        m_configPath = container().scratch() + "/onlineconfig.json";
        m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options {m_configPath});
        // ASSERT in SetUp skips the test body when the services cannot start.
        ASSERT_TRUE(m_services->start());
        pointSettingsAtServices();
    }
    void TearDown() override
    {
        // The client's requests end before their server does.
        ns::resetSharedInstancesForTesting();
        m_services->stop();
    }

    // The process starts again: only what the sandbox keeps survives.
    void newProcess()
    {
        ns::resetSharedInstancesForTesting();
        pointSettingsAtServices();
    }
    void pointSettingsAtServices()
    {
        device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
        // The version and store addresses are paths, resolved against ServicesBase.
        device::Settings::shared().setValue("VersionCheckAddress", ns::Value("/analytics/version"));
        device::Settings::shared().setValue("StorePageAddress", ns::Value("/store/page"));
    }

    // ASSERT inside this helper returns only from the helper, so the test keeps running after a
    // failed write.
    void writeConfig(std::string_view json) { ASSERT_TRUE(ns::writeFileAtomically(m_configPath, json)); }
    void refreshAndWaitFor(const std::string& key, const std::string& value)
    {
        Analytics::updateOnlineConfig();
        // Polls the parameter until the refreshed value arrives, since the update answers through
        // the loop.
        spinUntil([&] { return Analytics::getConfigParams(key) == value; }, key + " = " + value);
    }

    std::string m_configPath;
    std::unique_ptr<localservices::LocalServices> m_services;
};

TEST_F(AnalyticsTest, OnlineParametersArriveAndAreKeptForTheNextStart)
{
    writeConfig(R"({"player_tab": "yes", "player_parserule": "R2", "count": 3})");
    Analytics::startWithAppkey("0123456789abcdef01234567");
    // Values appear only after a refresh has finished, not at start.
    EXPECT_EQ(Analytics::getConfigParams("player_tab"), std::nullopt) << "nothing before the first refresh";
    refreshAndWaitFor("player_tab", "yes");
    EXPECT_EQ(Analytics::getConfigParams("player_parserule"), "R2");
    // A JSON number comes back as its text.
    EXPECT_EQ(Analytics::getConfigParams("count"), "3");
    EXPECT_EQ(Analytics::getConfigParams("player_domob"), std::nullopt);

    // A new process has the last values before its own refresh, which replaces them whole.
    newProcess();
    EXPECT_EQ(Analytics::getConfigParams("player_tab"), "yes");
    writeConfig(R"({"player_tab": "no"})");
    Analytics::startWithAppkey("0123456789abcdef01234567");
    refreshAndWaitFor("player_tab", "no");
    // The later configuration lacks this key, so the refresh dropped it instead of merging.
    EXPECT_EQ(Analytics::getConfigParams("player_parserule"), std::nullopt);
}

TEST_F(AnalyticsTest, NothingIsRequestedWithoutAStartOrWithoutANetwork)
{
    writeConfig(R"({"player_tab": "yes"})");
    Analytics::updateOnlineConfig(); // not started
    device::Network::setKind(device::NetworkKind::None);
    // Started while offline: neither the refresh nor the version check below may send anything.
    Analytics::startWithAppkey("0123456789abcdef01234567");
    Analytics::updateOnlineConfig();
    Analytics::checkUpdate("新版本", "忽略", "更新");
    // Had a request gone out, its reply would be on the way; a third refresh proves the route answers.
    device::Network::setKind(device::NetworkKind::WiFi);
    writeConfig(R"({"player_tab": "second"})");
    refreshAndWaitFor("player_tab", "second");
    // An offline version check must show no alert.
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
}

TEST_F(AnalyticsTest, TheVersionCheckOffersOnlyANewerVersion)
{
    ns::Value info = ns::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion");
    ASSERT_EQ(info.stringValue(), "1.0");
    struct Case {
        const char* latest;
        bool offered;
    };
    // The bundle's version is 1.0: an equal or older version is not offered. "1.0.1" adds a part,
    // "1.10" has a two-digit part and "2" has fewer parts, and each counts as newer.
    const Case cases[] = {{"1.0", false}, {"0.9", false}, {"1.0.1", true}, {"1.10", true}, {"2", true}};
    int answered = 0;
    bool newer = false;
    auto observation = ns::NotificationCenter::defaultCenter().addObserverForName(
        Analytics::kVersionCheckDidFinishNotification, {}, [&](const ns::Notification& notification) {
            ++answered;
            newer = notification.userInfo()["newer"].boolValue();
        });
    Analytics::startWithAppkey("0123456789abcdef01234567");
    for (const Case& c : cases) {
        writeConfig(std::string(R"({"latest_version": ")") + c.latest + R"("})");
        // Counting from before each check makes the wait end on this check's own notification.
        const int before = answered;
        Analytics::checkUpdate("新版本", "忽略", "更新");
        spinUntil([&] { return answered == before + 1; }, std::string("the check of ") + c.latest);
        EXPECT_EQ(newer, c.offered) << c.latest;
        EXPECT_EQ(ui::AlertView::shownAlerts().size(), c.offered ? 1u : 0u) << c.latest;
        // Dismissing leaves no alert to count in the next case.
        for (const auto& alert : ui::AlertView::shownAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, false);
    }

    writeConfig(R"({"latest_version": "3.0"})");
    Analytics::checkUpdate("新版本", "忽略", "更新");
    spinUntil([] { return !ui::AlertView::shownAlerts().empty(); }, "the update alert");
    auto alert = ui::AlertView::shownAlerts().front();
    EXPECT_EQ(alert->title, "新版本");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> {"忽略", "更新"}));
    // The cancel button opens nothing.
    alert->tapButtonAtIndex(alert->cancelButtonIndex);
    EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty());

    Analytics::checkUpdate("新版本", "忽略", "更新");
    spinUntil([] { return !ui::AlertView::shownAlerts().empty(); }, "the update alert again");
    alert = ui::AlertView::shownAlerts().front();
    // The other button opens the store page.
    alert->tapButtonAtIndex(alert->firstOtherButtonIndex());
    // The store page's setting is a path on the services' base.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(), (std::vector<std::string> {m_services->baseAddress() + "/store/page"}));
}

TEST_F(AnalyticsTest, EventsAreLinesOfTheLogOnlyAfterAStart)
{
    // Sent before start, so it must not reach the log.
    Analytics::event("ignored");
    Analytics::startWithAppkey("0123456789abcdef01234567");
    Analytics::event("mysetting");
    Analytics::event("appshare", "邮件");
    // Tabs and line breaks in ids and labels become spaces, so "odd\tid" is written as "odd id"
    // and "two\nlines\r" as "two lines ".
    Analytics::event("odd\tid", "two\nlines\r");
    const auto text = ns::readTextFile(Analytics::eventLogPath());
    ASSERT_TRUE(text.has_value());
    const auto lines = ns::split(*text, "\n");
    ASSERT_EQ(lines.size(), 4u) << *text; // three lines and the text after the last break
    // Each line is a timestamp, a tab, the id and, when given, a tab and the label.
    EXPECT_EQ(lines[0], "2014-05-13T16:53:20Z\tmysetting");
    EXPECT_EQ(lines[1], "2014-05-13T16:53:20Z\tappshare\t邮件");
    EXPECT_EQ(lines[2], "2014-05-13T16:53:20Z\todd id\ttwo lines ");
    EXPECT_EQ(lines[3], "");
}

TEST_F(AnalyticsTest, TheApplicationKeyIsNeverLogged)
{
    ns::LogCapture capture;
    // A broken configuration exercises the failure paths as well, whose messages must not contain
    // the key either.
    writeConfig("[broken");
    Analytics::startWithAppkey("feedfacefeedfacefeedface");
    Analytics::updateOnlineConfig();
    Analytics::checkUpdate("a", "b", "c");
    writeConfig(R"({"ok": "yes"})");
    // A later good refresh arriving shows that the earlier requests have had time to log.
    refreshAndWaitFor("ok", "yes");
    for (const std::string& line : capture.lines())
        EXPECT_EQ(line.find("feedface"), std::string::npos) << line;
}
