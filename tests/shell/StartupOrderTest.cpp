// The start-up's order: the process entry, then launching, with every step the start-up takes, once each.

#include "ShellFixture.h"

#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "shell/ProcessEntry.h"
#include "uikit/Application.h"
#include "uikit/LocalNotification.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

// Records each step in place of carrying it out.
class RecordingServices : public AppServices {
public:
    // Keeps only a reference to the caller's vector, so the vector must outlive these services.
    explicit RecordingServices(Steps& steps)
        : m_steps(steps)
    {
    }
    void createPathHelper() override { m_steps.push_back("FilePathHelper"); }
    void registerNetworkChecker() override { m_steps.push_back("DeviceMoniter.registerNetworkChecker"); }
    void startNetManager() override { m_steps.push_back("NetManager"); }
    // Records the application loop without starting it and returns 7, a number ProcessEntry has no
    // other source for, so the test can see the result passed back unchanged.
    int runApplicationMain(int, char**) override
    {
        m_steps.push_back("UIApplicationMain");
        return 7;
    }
    void handleLaunchNotification(const ns::Ref<ui::LocalNotification>&) override { m_steps.push_back("scheduler.handleReceivedNotification"); }
    void startAnalytics() override { m_steps.push_back("analytics.start"); }
    void checkForNewVersion() override { m_steps.push_back("analytics.checkUpdate"); }
    void refreshOnlineConfig() override { m_steps.push_back("analytics.updateOnlineConfig"); }
    void configureSharing() override { m_steps.push_back("sharing.configure"); }
    void configureNavigator() override { m_steps.push_back("navigator.window"); }
    void startSettingsStore() override { m_steps.push_back("ConfigCfgManager.start"); }
    void createAppFilePathHelper() override { m_steps.push_back("AppFilePathHelper"); }
    void installSeedDatabase(const std::string& path) override { m_steps.push_back("install " + path); }
    void openDatabase(const std::string& path) override { m_steps.push_back("open " + path); }
    void loadDownloads() override { m_steps.push_back("DownloadManager.initDownloadFromDB"); }
    void registerDownloadEngine() override { m_steps.push_back("NetManager.registerNetModule"); }
    // int() truncates the delay, so 30.0 is recorded as "clearCacheData after 30", the text the
    // launch test expects.
    void scheduleCacheClearing(double seconds) override { m_steps.push_back("clearCacheData after " + std::to_string(int(seconds))); }
    void setBarAppearance() override { m_steps.push_back("bar appearance"); }
    void registerRoutes() override { m_steps.push_back("routes"); }
    void restoreOrOpenTabBar() override { m_steps.push_back("tt://tabBar"); }
    // A fixed relative path, so the install and open steps record a known string instead of a real
    // container path.
    std::string databasePath() override { return "Documents/ZelvanoDB.data"; }

private:
    Steps& m_steps;
};

class RecordingDelegate : public AppDelegate {
public:
    explicit RecordingDelegate(Steps& steps)
        : m_steps(steps)
    {
        // The delegate's launch calls go to a recorder writing into the same vector as the
        // delegate's own overrides, so both kinds of step land in one ordered list.
        setServices(ns::alloc<RecordingServices>(steps));
    }
    void initUserDefaults() override { m_steps.push_back("initUserDefaults"); }
    void cycleNotifyLocal() override { m_steps.push_back("cycleNotifyLocal"); }

private:
    Steps& m_steps;
};

class StartupOrderTest : public shell_tests::ShellFixture {
};

TEST_F(StartupOrderTest, ProcessEntryMakesTheSingletonsBeforeTheApplicationLoop)
{
    Steps steps;
    RecordingServices services(steps);
    char name[] = "zelvano";
    // A null-terminated argument list with one entry, matching the argc of 1 passed below.
    char* argv[] = { name, nullptr };
    EXPECT_EQ(ProcessEntry(1, argv, services), 7);
    // ElementsAre demands exactly these four entries in this order, so a missing, extra or
    // repeated call fails the test.
    EXPECT_THAT(steps, testing::ElementsAre("FilePathHelper", "DeviceMoniter.registerNetworkChecker", "NetManager", "UIApplicationMain"));
}

TEST_F(StartupOrderTest, LaunchingRunsEveryStepOnceInOrder)
{
    Steps steps;
    auto delegate = ns::alloc<RecordingDelegate>(steps);
    auto reminder = ns::alloc<ui::LocalNotification>();
    // The reminder is stored as an ns::Object value under the local-notification launch key, which
    // is how the delegate learns the launch came from a reminder.
    ns::Dictionary options { { ui::Application::kLaunchOptionsLocalNotificationKey, ns::Value(std::static_pointer_cast<ns::Object>(reminder)) } };

    EXPECT_TRUE(delegate->didFinishLaunchingWithOptions(ui::Application::sharedApplication(), options));

    // The reminder's hand-over comes before every other step and sharing is configured last; the
    // database path is first installed, then opened.
    EXPECT_THAT(steps,
        testing::ElementsAre("scheduler.handleReceivedNotification", "analytics.start", "analytics.checkUpdate",
            "analytics.updateOnlineConfig", "navigator.window", "initUserDefaults", "ConfigCfgManager.start", "AppFilePathHelper",
            "install Documents/ZelvanoDB.data", "open Documents/ZelvanoDB.data", "DownloadManager.initDownloadFromDB",
            "NetManager.registerNetModule", "clearCacheData after 30", "bar appearance", "routes",
            "tt://tabBar", "cycleNotifyLocal", "sharing.configure"));
}

TEST_F(StartupOrderTest, ALaunchWithoutAReminderSkipsTheSchedulerHandOver)
{
    Steps steps;
    auto delegate = ns::alloc<RecordingDelegate>(steps);
    // Empty options carry no reminder, so the scheduler hand-over must not be recorded and
    // analytics becomes the first step.
    delegate->didFinishLaunchingWithOptions(ui::Application::sharedApplication(), {});
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "analytics.start");
}

} // namespace
