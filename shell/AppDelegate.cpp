/*
 * Implements the application delegate by passing each start-up step to an AppServices object, so
 * the order of the steps lives here and their work there. didFinishLaunchingWithOptions handles a
 * launch notification, starts analytics, the version check and the online configuration, runs
 * applicationDidFinishLaunching and then configures sharing. The reminder cycle, the default
 * seeding and the URL entries use the platform's shared objects directly.
 */
#include "shell/AppDelegate.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "framework/Navigator.h"
#include "framework/URLAction.h"
#include "sdk/LocalNotificationScheduler.h"
#include "sdk/SharingClient.h"
#include "shell/AppServices.h"
#include "shell/RouteTable.h"
#include "system/DeviceReachability.h"
#include "uikit/Application.h"
#include "uikit/Image.h"
#include "uikit/LocalNotification.h"
#include "uikit/Window.h"

AppDelegate::AppDelegate()
    : m_services(ns::alloc<AppServices>())
{
}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& application, const ns::Dictionary& options)
{
    // A launch from a local notification passes it on before any other start-up step; a value that
    // is not a LocalNotification is ignored.
    auto launchNotification = options.find(ui::Application::kLaunchOptionsLocalNotificationKey);
    if (launchNotification != options.end())
        if (auto notification = launchNotification->second.asObject<ui::LocalNotification>())
            m_services->handleLaunchNotification(notification);
    m_services->startAnalytics();
    m_services->checkForNewVersion();
    m_services->refreshOnlineConfig();
    // This is virtual, so a subclass's version of the launch steps runs here too.
    applicationDidFinishLaunching(application);
    m_services->configureSharing();
    return true;
}

void AppDelegate::applicationDidFinishLaunching(ui::Application& application)
{
    m_services->configureNavigator();
    initUserDefaults();
    m_services->startSettingsStore();
    m_services->createAppFilePathHelper();
    // The path is read once and given to both steps, so the seed copy and the opened database are
    // the same file.
    const std::string databasePath = m_services->databasePath();
    m_services->installSeedDatabase(databasePath);
    m_services->openDatabase(databasePath);
    m_services->loadDownloads();
    m_services->registerDownloadEngine();
    // The cache purge runs kCacheClearingDelaySeconds (30 s) after this point, not at once.
    m_services->scheduleCacheClearing(kCacheClearingDelaySeconds);
    m_services->setBarAppearance();
    m_services->registerRoutes();
    m_services->restoreOrOpenTabBar();
    cycleNotifyLocal();
}

ns::Ref<ui::Image> AppDelegate::createImageWithColor(const ui::Color& color)
{
    // One point by one point, filled with the colour.
    return ui::Image::imageWithColor(color, ui::Size { 1, 1 });
}

void AppDelegate::cycleNotifyLocal()
{
    ui::Application& application = ui::Application::sharedApplication();
    sdk::LocalNotificationScheduler& scheduler = sdk::LocalNotificationScheduler::sharedInstance();
    // Every scheduled notification that carries the marker is cancelled, each lowering the badge
    // count by one. With two earlier reminders, the count drops by 2 before the new one is
    // scheduled.
    for (const auto& notification : application.scheduledLocalNotifications()) {
        const ns::Value& marker = notification->userInfo[kReminderMarker];
        // Both the type and the value are checked, so the app's other notifications stay
        // scheduled.
        if (marker.isText() && marker.asText() == kReminderMarker) {
            application.cancelLocalNotification(notification);
            scheduler.decreaseBadgeCountBy(1);
        }
    }
    ns::Value userInfo;
    // The marker is stored as both key and value, which is exactly what the check above looks for.
    userInfo.set(kReminderMarker, std::string(kReminderMarker));
    // Due kReminderDelaySeconds from now: 259200 s is 72 hours.
    scheduler.scheduleNotificationOn(ns::Date { ns::Clock::now() + kReminderDelaySeconds }, kReminderText, kReminderAction,
        std::string(kReminderSound), std::nullopt, userInfo);
}

void AppDelegate::initUserDefaults()
{
    ns::UserDefaults& defaults = ns::UserDefaults::standardUserDefaults();
    // Absent means null. A stored false or 0 is kept; only missing keys get their default.
    auto absent = [&](const char* key) { return defaults.objectForKey(key).isNull(); };
    if (absent("follownotice"))
        defaults.setBool(true, "follownotice");
    if (absent("recommendnotice"))
        defaults.setBool(true, "recommendnotice");
    if (absent("delsharecount"))
        defaults.setInteger(0, "delsharecount");
    if (absent("delsharevalue"))
        defaults.setDouble(0.0, "delsharevalue");
    if (absent("registernotification"))
        defaults.setBool(true, "registernotification");
}

ns::Ref<ui::Window> AppDelegate::window()
{
    return fw::Navigator::navigator().window();
}

bool AppDelegate::handleOpenURL(ui::Application& application, const std::string& url)
{
    fw::Navigator& navigator = fw::Navigator::navigator();
    // missingArgument gives the text of what is missing. The URL is then only logged, and the call
    // still reports it handled.
    if (const auto missing = RouteTable::missingArgument(navigator.URLMap(), url)) {
        ns::log("Route entry: \"" + url + "\" opens nothing: " + *missing);
        return true;
    }
    auto action = fw::URLAction::actionWithURLPath(url);
    action->animated = true;
    navigator.openURLAction(action);
    return true;
}

bool AppDelegate::openURL(ui::Application& application, const std::string& url, const std::optional<std::string>& sourceApplication,
    const ns::Value& annotation)
{
    // Only the sharing client's answer counts; routes are not tried on this entry.
    return sdk::SharingClient::handleOpenURL(url);
}

void AppDelegate::didReceiveLocalNotification(ui::Application& application, const ns::Ref<ui::LocalNotification>& notification)
{
    sdk::LocalNotificationScheduler::sharedInstance().handleReceivedNotification(notification);
}

void AppDelegate::didBecomeActive(ui::Application& application)
{
    // The reload happens only with a network. The badge is cleared either way.
    if (sys::DeviceReachability::isNetworkAvailable())
        fw::Navigator::navigator().reload();
    sdk::SharingClient::applicationDidBecomeActive();
    sdk::LocalNotificationScheduler::sharedInstance().clearBadgeCount();
}
