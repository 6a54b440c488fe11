/*
 * Carries out each start-up step by handing it to one singleton, SDK call or platform facility, so
 * the delegate alone decides the order and a recording subclass can replace every step. Several
 * steps only ask for a shared instance and drop the result. The database steps share the path from
 * databasePath: installSeedDatabase fills it from the bundle when no file is there, and
 * openDatabase opens it on the shared SQLite helper. The navigator, bar appearance and routes are
 * set up by their own steps, and restoreOrOpenTabBar then brings back or opens the screens.
 */
#include "shell/AppServices.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "catalogue/CatalogueCellMapping.h"
#include "core/AppFilePathHelper.h"
#include "core/CacheManager.h"
#include "core/ConfigCfgManager.h"
#include "core/DeviceMoniter.h"
#include "core/FilePathHelper.h"
#include "core/NetManager.h"
#include "downloads/DownloadManager.h"
#include "core/UIDeviceSystemVersion.h"
#include "device/Settings.h"
#include "console/UIApplicationMain.h"
#include "foundation/Bundle.h"
#include "foundation/Class.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "framework/Navigator.h"
#include "framework/ScreenBounds.h"
#include "framework/URLAction.h"
#include "sdk/Analytics.h"
#include "sdk/LocalNotificationScheduler.h"
#include "sdk/SharingClient.h"
#include "shell/RouteTable.h"
#include "shell/TabBarController.h"
#include "uikit/Appearance.h"
#include "uikit/Image.h"
#include "uikit/NavigationBar.h"
#include "uikit/SearchBar.h"
#include "uikit/Window.h"

namespace {

// The navigation bars' colour from system version 7.0.
const ui::Color kNavigationBarColor(178.0 / 255.0, 16.0 / 255.0, 26.0 / 255.0, 1.0);

// Reads a plain text entry of the device settings, such as an application key or secret.
std::string setting(const char* key)
{
    return device::Settings::shared().text(key);
}

// An address setting: a path on the services' base, or an address of its own.
std::string serviceAddress(const char* key)
{
    return device::Settings::shared().serviceAddress(key);
}

} // namespace

void AppServices::createPathHelper()
{
    // Only the shared instance is asked for; the returned reference is not used.
    FilePathHelper::getInstance();
}

void AppServices::registerNetworkChecker()
{
    DeviceMoniter::getInstance().registerNetworkChecker();
}

void AppServices::startNetManager()
{
    // Only the shared instance is asked for; the returned reference is not used.
    NetManager::getInstance();
}

int AppServices::runApplicationMain(int argc, char** argv)
{
    // Hands control to the platform's main loop with no application class name and the delegate
    // class "AppDelegate", and returns whatever that loop returns.
    return ui::UIApplicationMain(argc, argv, nullptr, "AppDelegate");
}

void AppServices::handleLaunchNotification(const ns::Ref<ui::LocalNotification>& notification)
{
    sdk::LocalNotificationScheduler::sharedInstance().handleReceivedNotification(notification);
}

void AppServices::startAnalytics()
{
    // Reporting is real-time, the key comes from the settings, and the last argument is left
    // empty.
    sdk::Analytics::startWithAppkey(setting("AnalyticsAppKey"), sdk::Analytics::ReportPolicy::RealTime, std::nullopt);
}

void AppServices::checkForNewVersion()
{
    sdk::Analytics::checkUpdate("新版本", "忽略", "更新");
}

void AppServices::refreshOnlineConfig()
{
    sdk::Analytics::updateOnlineConfig();
}

void AppServices::configureSharing()
{
    sdk::SharingClient::setAppKey(setting("AnalyticsAppKey"));
    // Keys and secrets come from the settings as text, while addresses go through serviceAddress,
    // so a setting that holds only a path is resolved on the services' base.
    sdk::SharingClient::setWXAppId(setting("MessagingAppId"), setting("MessagingAppSecret"), serviceAddress("StorePageAddress"));
    sdk::SharingClient::openSSOWithRedirectURL(serviceAddress("MicroblogRedirectAddress"));
    sdk::SharingClient::setInstagramConfiguration(false, ui::Color::blackColor());
    sdk::SharingClient::setLineEnabled(true);
}

void AppServices::configureNavigator()
{
    fw::Navigator& navigator = fw::Navigator::navigator();
    navigator.supportsShakeToReload = false;
    navigator.persistenceMode = fw::Navigator::PersistenceMode::None;
    // When the navigator's window class does not make a ui::Window, the step returns early: the
    // navigator gets no window and the catalogue cell mapping is not installed either.
    auto window = std::dynamic_pointer_cast<ui::Window>(navigator.windowClass().alloc());
    if (!window)
        return;
    // The window is framed to the full screen before it is handed to the navigator.
    window->initWithFrame(fw::screenBounds());
    navigator.setWindow(window);
    window->setBackgroundColor(ui::Color::lightGrayColor());
    // Every list the navigator shows makes the catalogue's rows with their own cells.
    CatalogueCellMapping::install();
}

void AppServices::startSettingsStore()
{
    ConfigCfgManager::singleton().start();
}

void AppServices::createAppFilePathHelper()
{
    AppFilePathHelper::getInstance();
}

void AppServices::installSeedDatabase(const std::string& path)
{
    // An existing file is never overwritten, so a database already in use survives every later
    // launch.
    if (FilePathHelper::getInstance().isFileExist(path))
        return;
    auto resource = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
    // A missing resource and an unreadable one both end as no contents; together with a failed
    // write they end in one log line and nothing reaches the caller.
    auto contents = resource ? ns::readFile(*resource) : std::nullopt;
    if (!contents || !ns::writeFileAtomically(path, *contents))
        ns::log("seed database not installed");
}

void AppServices::openDatabase(const std::string& path)
{
    SQLiteHelper::getInstance().openDatabase(path);
}

void AppServices::loadDownloads()
{
    DownloadManager::getInstance().initDownloadFromDB();
}

void AppServices::registerDownloadEngine()
{
    // The engine is handed over as a shared reference taken from its own self.
    NetManager::getInstance().registerNetModule(DownloadManager::getInstance().self<DownloadManager>());
}

void AppServices::scheduleCacheClearing(double seconds)
{
    // Posted to the main run loop; the clearing runs there once the delay has passed.
    ns::RunLoop::main()->postAfter(seconds, [] { CacheManager::shareInstance().clearCacheData(); });
}

void AppServices::setBarAppearance()
{
    // Applies only to navigation bars inside the app's tab bar controller.
    auto bars = ui::Appearance::whenContainedIn<ui::NavigationBar, TabBarController>();
    // Before system version 7 the bars get a background picture and the search bars are left
    // alone; from version 7 on, bars and search bars both take kNavigationBarColor as background
    // and tint.
    if (UIDeviceSystemVersion::systemVersion() < UIDeviceSystemVersion::kVersion7) {
        bars->setBackgroundImage(ui::Image::imageNamed("navigationbar.png"), ui::BarMetrics::Default);
        return;
    }
    bars->backgroundColor = kNavigationBarColor;
    bars->barTintColor = kNavigationBarColor;
    auto searchBars = ui::Appearance::whenContainedIn<ui::SearchBar, TabBarController>();
    searchBars->backgroundColor = kNavigationBarColor;
    searchBars->barTintColor = kNavigationBarColor;
}

void AppServices::registerRoutes()
{
    // Fills the navigator's URL map from the route table.
    RouteTable::registerRoutes(fw::Navigator::navigator().URLMap());
}

void AppServices::restoreOrOpenTabBar()
{
    fw::Navigator& navigator = fw::Navigator::navigator();
    if (!navigator.restoreViewControllers())
        navigator.openURLAction(fw::URLAction::actionWithURLPath("tt://tabBar"));
}

std::string AppServices::databasePath()
{
    // Appends the data file's name to the application's Documents path.
    return ns::stringByAppendingPathComponent(FilePathHelper::getInstance().getAPPDocumentPath(), "ZelvanoDB.data");
}
