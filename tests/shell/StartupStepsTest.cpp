// What each step of the start-up leaves behind, the real steps (AppServices itself) run one by one in a fresh
// container. The order test replaces every step by a recorder; this is where the steps' content is checked.
// Each case first sets the state the step must change, so that a step that does nothing fails.

#include "ShellFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/CacheManager.h"
#include "core/ConfigCfgManager.h"
#include "device/Settings.h"
#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "framework/Navigator.h"
#include "framework/ScreenBounds.h"
#include "sdk/Analytics.h"
#include "sdk/LocalNotificationScheduler.h"
#include "sdk/SharingClient.h"
#include "shell/AppServices.h"
#include "shell/HelpPhotoViewController.h"
#include "shell/TabBarController.h"
#include "support/HTTPTestServer.h"
#include "uikit/AlertView.h"
#include "uikit/Appearance.h"
#include "uikit/Image.h"
#include "uikit/LocalNotification.h"
#include "uikit/NavigationBar.h"
#include "uikit/SearchBar.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing_support::HTTPTestServer;

// Reads a text value from the shared device settings, used to compare what a step configured
// against the settings' own keys.
std::string setting(const char* key)
{
    return device::Settings::shared().text(key);
}

// True only when the path exists and is a folder; a plain file at the path gives false.
bool isFolder(const std::string& path)
{
    bool folder = false;
    return ns::FileManager::defaultManager().fileExistsAtPath(path, folder) && folder;
}

class StartupStepsTest : public shell_tests::ShellFixture {
protected:
    // Google Test builds a new fixture for every test, so each case runs against its own
    // AppServices instance.
    ns::Ref<AppServices> m_services = ns::alloc<AppServices>();
};

// One start-up step under test; LeavesItsStateBehind runs prepare, run and check in that order on
// the same services.
struct StepCase {
    // Used as the generated test's name, so it must be unique and made only of letters, digits and
    // underscores.
    const char* name; // the case's name in the test's name
    // Shown through SCOPED_TRACE on every failure inside the case.
    const char* step;
    std::function<void(AppServices&)> prepare; // the state before, which the step must change
    std::function<void(AppServices&)> run;
    std::function<void(AppServices&)> check;
};

// For cases that need no state set before the step runs.
void noPreparation(AppServices&) {}

// The navigation bars' colour from system version 7.0: 178, 16, 26 of 255.
const ui::Color kBarColor(178.0 / 255.0, 16.0 / 255.0, 26.0 / 255.0, 1.0);

// Each entry becomes one instance of StartupStepTest.LeavesItsStateBehind.
const StepCase kSteps[] = {
    { "Navigator", "navigator: no shake-to-reload, nothing persisted, a light grey window over the screen",
        [](AppServices&) {
            // The opposite of what the check expects, so a configureNavigator that leaves the
            // navigator alone fails.
            fw::Navigator::navigator().supportsShakeToReload = true;
            fw::Navigator::navigator().persistenceMode = fw::Navigator::PersistenceMode::All;
        },
        [](AppServices& services) { services.configureNavigator(); },
        [](AppServices&) {
            fw::Navigator& navigator = fw::Navigator::navigator();
            EXPECT_FALSE(navigator.supportsShakeToReload);
            EXPECT_EQ(navigator.persistenceMode, fw::Navigator::PersistenceMode::None);
            auto window = navigator.window();
            ASSERT_TRUE(window);
            // The window must cover exactly the screen bounds.
            EXPECT_EQ(window->frame(), fw::screenBounds());
            EXPECT_EQ(window->backgroundColor(), std::optional<ui::Color>(ui::Color::lightGrayColor()));
        } },
    { "Sharing", "sharing: the keys and addresses of the settings", noPreparation,
        [](AppServices& services) { services.configureSharing(); },
        [](AppServices&) {
            EXPECT_TRUE(sdk::SharingClient::hasWXAppId());
            // The messaging app's id is the scheme its answers come back in.
            EXPECT_TRUE(sdk::SharingClient::handleOpenURL(setting("MessagingAppId") + "://platformId=wechat"));
            // An id other than the configured one must be refused, so accepting the configured
            // scheme proves a match rather than acceptance of any URL.
            EXPECT_FALSE(sdk::SharingClient::handleOpenURL("wx0000000000000000://platformId=wechat"));
            // The single sign-on redirect must be the service address the settings give for
            // MicroblogRedirectAddress.
            EXPECT_EQ(sdk::SharingClient::ssoRedirectURL(),
                std::optional<std::string>(device::Settings::shared().serviceAddress("MicroblogRedirectAddress")));
            EXPECT_FALSE(sdk::SharingClient::instagramScalesImage());
            EXPECT_EQ(sdk::SharingClient::instagramFillColor(), ui::Color::blackColor());
            EXPECT_TRUE(sdk::SharingClient::isLineEnabled());
        } },
    { "BarLookFrom7", "bar look from 7.0: the bar colour on navigation and search bars in the tab bar",
        [](AppServices&) { device::Settings::shared().setValue("SystemVersion", std::string("7.0")); },
        [](AppServices& services) { services.setBarAppearance(); },
        [](AppServices&) {
            // Proxies scoped to bars contained in the tab bar controller, the only place the bar
            // look is applied.
            auto bars = ui::Appearance::whenContainedIn<ui::NavigationBar, TabBarController>();
            auto searchBars = ui::Appearance::whenContainedIn<ui::SearchBar, TabBarController>();
            for (const auto& proxy : { bars, searchBars }) {
                EXPECT_EQ(proxy->backgroundColor, std::optional<ui::Color>(kBarColor));
                EXPECT_EQ(proxy->barTintColor, std::optional<ui::Color>(kBarColor));
            }
            // From 7.0 the colour replaces the bar picture, so no background image may be set.
            EXPECT_FALSE(bars->backgroundImageForBarMetrics(ui::BarMetrics::Default));
            // The unscoped navigation bar proxy keeps no tint, proving the colour is limited to
            // the tab bar.
            EXPECT_FALSE(ui::Appearance::forClass<ui::NavigationBar>()->barTintColor) << "only inside the tab bar";
        } },
    { "BarLookBefore7", "bar look before 7.0: the bar picture on navigation bars in the tab bar",
        [](AppServices&) { device::Settings::shared().setValue("SystemVersion", std::string("6.1")); },
        [](AppServices& services) { services.setBarAppearance(); },
        [](AppServices&) {
            auto bars = ui::Appearance::whenContainedIn<ui::NavigationBar, TabBarController>();
            auto picture = bars->backgroundImageForBarMetrics(ui::BarMetrics::Default);
            ASSERT_TRUE(picture);
            // Compared against the image looked up by the same name in the bundle.
            EXPECT_EQ(picture, ui::Image::imageNamed("navigationbar.png"));
            auto searchBars = ui::Appearance::whenContainedIn<ui::SearchBar, TabBarController>();
            // Before 7.0 neither bar kind gets a tint colour.
            EXPECT_FALSE(bars->barTintColor);
            EXPECT_FALSE(searchBars->barTintColor);
        } },
    { "LaunchFromTheReminder", "launch from the reminder: the badge counter lowered",
        [](AppServices&) {
            // One notification an hour ahead on the manual clock raises the badge to 1, which the
            // step must bring back to 0.
            sdk::LocalNotificationScheduler::sharedInstance().scheduleNotificationOn(
                ns::Date { ns::Clock::now() + 3600 }, "text", "action", std::nullopt, std::nullopt, {});
            // An ASSERT inside this lambda returns only from the lambda; the run and check that
            // follow still execute.
            ASSERT_EQ(sdk::LocalNotificationScheduler::sharedInstance().badgeCount(), 1);
        },
        [](AppServices& services) { services.handleLaunchNotification(ns::alloc<ui::LocalNotification>()); },
        [](AppServices&) { EXPECT_EQ(sdk::LocalNotificationScheduler::sharedInstance().badgeCount(), 0); } },
    { "SettingsStore", "settings store: its file made in Documents", noPreparation,
        [](AppServices& services) { services.startSettingsStore(); },
        [](AppServices&) {
            // readFile yields an empty result when the file is absent, which fails this check.
            EXPECT_TRUE(ns::readFile(ns::Sandbox::documentsPath() + "/" + ConfigCfgManager::kConfigFileName));
        } },
    { "DownloadLocations", "download locations: their three folders in the container", noPreparation,
        [](AppServices& services) { services.createAppFilePathHelper(); },
        [](AppServices&) {
            // Two folders under Documents and one under Caches.
            for (const std::string& folder : { ns::Sandbox::documentsPath() + "/CacheData", ns::Sandbox::documentsPath() + "/IPA",
                     ns::Sandbox::cachesPath() + "/IPA" })
                EXPECT_TRUE(isFolder(folder)) << folder;
        } },
    { "SeedDatabase", "seed database: the bundle's copy in Documents", noPreparation,
        [](AppServices& services) { services.installSeedDatabase(services.databasePath()); },
        [](AppServices& services) {
            // The step installs to whatever databasePath gives, so the path itself is checked
            // first.
            EXPECT_EQ(services.databasePath(), ns::Sandbox::documentsPath() + "/ZelvanoDB.data");
            auto seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
            ASSERT_TRUE(seed);
            auto installed = ns::readFile(services.databasePath());
            ASSERT_TRUE(installed);
            // The installed file must be byte for byte the bundle's seed.
            EXPECT_EQ(*installed, *ns::readFile(*seed));
        } },
    { "Database", "database: opened and answering",
        [](AppServices& services) { services.installSeedDatabase(services.databasePath()); },
        [](AppServices& services) { services.openDatabase(services.databasePath()); },
        [](AppServices&) {
            // A count(*) without grouping always yields one row, so a first row proves the
            // database opened and has a DownloadInfo table, even an empty one.
            auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select count(*) as n from DownloadInfo");
            ASSERT_TRUE(rows);
            EXPECT_TRUE(rows->next());
        } },
    { "Routes", "routes: the route table on the navigator's map", noPreparation,
        [](AppServices& services) { services.registerRoutes(); },
        [](AppServices&) {
            // The registered map must resolve the help photo route to its view controller type.
            EXPECT_TRUE(std::dynamic_pointer_cast<HelpPhotoViewController>(
                fw::Navigator::navigator().viewControllerForURL("tt://helpphotoView")));
        } },
    { "FirstScreen", "first screen: the tab bar",
        [](AppServices& services) {
            // The tab bar needs the navigator's window and the route table, so both steps run as
            // preparation.
            services.configureNavigator();
            services.registerRoutes();
        },
        [](AppServices& services) { services.restoreOrOpenTabBar(); },
        [](AppServices&) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TabBarController>(fw::Navigator::navigator().viewControllerForURL("tt://tabBar")));
            // Opening the tab bar must also leave a view controller on screen.
            EXPECT_TRUE(fw::Navigator::navigator().visibleViewController());
        } },
};

// Combines the per-test services with the StepCase parameter.
class StartupStepTest : public StartupStepsTest, public testing::WithParamInterface<StepCase> {
};

TEST_P(StartupStepTest, LeavesItsStateBehind)
{
    const StepCase& c = GetParam();
    SCOPED_TRACE(c.step);
    c.prepare(*m_services);
    c.run(*m_services);
    c.check(*m_services);
}

// Names each generated test by its StepCase name, instead of Google Test's default index numbers.
INSTANTIATE_TEST_SUITE_P(Steps, StartupStepTest, testing::ValuesIn(kSteps),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Started with the key of the settings, the analytics client refreshes the online parameters and checks the
// version at the configured services, each request carrying that key; a newer version is offered with the
// start-up's three texts; the client is started with the real-time report policy and no channel.
TEST_F(StartupStepsTest, AnalyticsAsksTheConfiguredServicesWithTheKeyOfTheSettings)
{
    HTTPTestServer server;
    // Wraps a body in a reply typed as JSON.
    auto json = [](std::string body) {
        HTTPTestServer::Reply reply = HTTPTestServer::reply(std::move(body));
        reply.contentType = "application/json";
        return reply;
    };
    server.get("/analytics/onlineconfig", [json](const HTTPTestServer::Request&) { return json(R"({"player_tab":"yes"})"); });
    // A version far above any real one, so the check always finds a newer version and must offer
    // it.
    server.get("/analytics/version", [json](const HTTPTestServer::Request&) { return json(R"({"version":"999.0"})"); });
    // Points the analytics client at the local server, so both requests below reach these two
    // handlers.
    device::Settings::shared().setValue("ServicesBase", server.url(""));
    int answered = 0;
    auto& center = ns::NotificationCenter::defaultCenter();
    // The observer tokens are kept in locals so both observers stay registered until the test
    // ends.
    auto config = center.addObserverForName(sdk::Analytics::kOnlineConfigDidFinishNotification, {}, [&](const ns::Notification&) { ++answered; });
    auto version = center.addObserverForName(sdk::Analytics::kVersionCheckDidFinishNotification, {}, [&](const ns::Notification&) { ++answered; });

    m_services->startAnalytics();
    EXPECT_EQ(sdk::Analytics::reportPolicy(), std::optional(sdk::Analytics::ReportPolicy::RealTime));
    EXPECT_EQ(sdk::Analytics::channelId(), std::nullopt);
    m_services->refreshOnlineConfig();
    m_services->checkForNewVersion();
    // Runs the main loop until both finished-notifications have arrived, failing with the given
    // description otherwise.
    ASSERT_TRUE(spinUntil([&] { return answered == 2; }, "both analytics answers"));

    EXPECT_EQ(sdk::Analytics::getConfigParams("player_tab"), std::optional<std::string>("yes"));
    const auto requests = server.requests();
    // Exactly two requests: one for the online parameters and one for the version.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_EQ(request.header("Appkey"), setting("AnalyticsAppKey")) << request.path;
    const auto alerts = ui::AlertView::shownAlerts();
    // The newer version must raise a single alert, with "忽略" as button 0 and "更新" as button 1.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title, "新版本");
    EXPECT_EQ(alerts.front()->buttonTitleAtIndex(0), "忽略");
    EXPECT_EQ(alerts.front()->buttonTitleAtIndex(1), "更新");
}

TEST_F(StartupStepsTest, TheCacheClearingRunsThirtySecondsLater)
{
    // Asks the shared cache manager for a path first, before a file is written into its permanent
    // store.
    CacheManager::shareInstance().getCachePathByUrl("http://127.0.0.1:9/a.png");
    const std::string store = ns::stringByAppendingPathComponent(ns::Sandbox::cachesPath(), CacheManager::kPermanentStoreName);
    const std::string stored = ns::stringByAppendingPathComponent(store, "stored.body");
    ASSERT_TRUE(ns::writeFileAtomically(stored, std::string_view("body")));
    // Moves the manual clock by the store's maximum age, so the stored file is old enough to be
    // cleared when the clearing runs.
    advance(CacheManager::kPermanentStoreMaxAge);

    m_services->scheduleCacheClearing(30);
    // At 29 of the 30 seconds, the pending work runs and the file must still be there.
    advance(29);
    ns::RunLoop::main()->runPending();
    EXPECT_TRUE(ns::readFile(stored)) << "cleared before its time";
    advance(1);
    // One more second reaches the scheduled time; the loop is spun until the file is gone or the
    // wait fails.
    EXPECT_TRUE(spinUntil([&] { return !ns::readFile(stored); }, "the store to be emptied"));
}

} // namespace
