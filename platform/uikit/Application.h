#pragma once
// The running application: its life-cycle state and delegate, its windows, the URLs it hands to the
// phone, the icon badge and status-bar facts, background tasks, and the local notifications it has
// scheduled with the phone.
//
// Driving it: the console's UIApplicationMain and the tests call launch() (the delegate's launch entry,
// then become active), openURLFromOutside() (a URL the application is opened with), resignActive(),
// becomeActive(), enterBackground(), enterForeground(), terminate() and receiveMemoryWarning(). Each
// tells the delegate and posts the matching notification (object: none) on the default centre.
//
// Local notifications are kept in the sandbox (Library/LocalNotifications.plist), so a later process sees
// what an earlier one scheduled. While the application runs, a notification whose fire date comes is
// delivered: active or inactive, to the delegate's didReceiveLocalNotification; in the background, the
// phone shows it and the icon badge takes its badge number (when above 0). A delivered notification is
// removed (a repeating one moves to its next date). Notifications whose date passed while no process ran
// were shown by the phone then: they are removed when the list is first read, and the icon badge takes
// the badge of the last of them.
//
// Background tasks: entering the background starts kBackgroundTaskSeconds of clock time; the tasks still
// running then get their expiration handler (on the main loop) and end.
//
// Main thread only. One object for the process, a shared instance: a reset for tests stops its timers and
// lets go of its delegate and windows, and the next one is as in a new process (state inactive, no
// delegate, no windows, badge 0, notifications read again from the current sandbox).

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/Responder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Timer;
}

namespace ui {

class ApplicationDelegate;
class LocalNotification;
class Window;

enum class ApplicationState : std::int64_t { Active = 0, Inactive = 1, Background = 2 };
enum class StatusBarStyle : std::int64_t { Default = 0, LightContent = 1 };
enum class StatusBarAnimation : std::int64_t { None = 0, Fade = 1, Slide = 2 };

using BackgroundTaskIdentifier = std::uint64_t;
inline constexpr BackgroundTaskIdentifier kBackgroundTaskInvalid = 0;

class Application : public Responder {
    struct Made {};

public:
    static constexpr const char* kLaunchOptionsLocalNotificationKey = "LaunchOptionsLocalNotificationKey";
    static constexpr const char* kLaunchOptionsURLKey = "LaunchOptionsURLKey";
    static constexpr const char* kLaunchOptionsSourceApplicationKey = "LaunchOptionsSourceApplicationKey";

    static constexpr const char* kDidFinishLaunchingNotification = "ui.ApplicationDidFinishLaunching";
    static constexpr const char* kDidBecomeActiveNotification = "ui.ApplicationDidBecomeActive";
    static constexpr const char* kWillResignActiveNotification = "ui.ApplicationWillResignActive";
    static constexpr const char* kDidEnterBackgroundNotification = "ui.ApplicationDidEnterBackground";
    static constexpr const char* kWillEnterForegroundNotification = "ui.ApplicationWillEnterForeground";
    static constexpr const char* kWillTerminateNotification = "ui.ApplicationWillTerminate";
    static constexpr const char* kDidReceiveMemoryWarningNotification = "ui.ApplicationDidReceiveMemoryWarning";
    // Posted when the phone is shaken (object: none); a higher layer that reacts to shakes observes it.
    static constexpr const char* kShakeNotification = "ui.ApplicationShakeMotion";

    // Clock seconds a background task may run after the application entered the background.
    static constexpr double kBackgroundTaskSeconds = 600;

    explicit Application(Made);
    ~Application() override;

    static Application& sharedApplication();

    // The delegate is not retained, except the one launch() was given, which lives with the application.
    ns::Ref<ApplicationDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<ApplicationDelegate>& delegate) { m_delegate = delegate; }

    // --- Driving the life cycle (the console and tests) ---
    // Keeps the delegate, asks its launch entry with the options, posts the launch notification, hands
    // a URL in the options to the URL entry (when the launch entry agreed), then becomes active. Answers
    // the launch entry's answer; false without a delegate or on a second launch.
    bool launch(const ns::Ref<ApplicationDelegate>& delegate, const ns::Dictionary& options = {});
    // A URL the application is opened with while it runs: the delegate's four-argument URL entry (which
    // by default hands it to the two-argument one). Answers the delegate's answer; false without one.
    bool openURLFromOutside(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt,
        const ns::Value& annotation = ns::Value());
    // The same URL handed to the delegate's two-argument entry alone, as a platform without the four-argument
    // entry does; false without a delegate.
    bool handleOpenURLFromOutside(const std::string& url);
    // Each does nothing when the application is not in the state the move starts from.
    void resignActive();       // active -> inactive
    void becomeActive();       // inactive -> active
    void enterBackground();    // active or inactive -> background (resigning first when active)
    void enterForeground();    // background -> inactive (then becomeActive() to be active)
    void terminate();          // tells the delegate; the application stays usable for tests
    void receiveMemoryWarning();
    // The phone is shaken (the console's `shake`): posts kShakeNotification.
    void shake();

    ApplicationState applicationState() const { return m_state; }

    // --- Windows ---
    ns::Ref<Window> keyWindow() const { return m_keyWindow; }
    // Makes the window the key window (adding it to the windows); the window's makeKeyWindow calls it.
    void setKeyWindow(const ns::Ref<Window>& window);
    // The windows made key so far, in that order; the application keeps them.
    const std::vector<ns::Ref<Window>>& windows() const { return m_windows; }

    // --- URLs handed to the phone ---
    // Whether the phone has something for the URL: any address with a scheme ("x:" with a letter first
    // and letters, digits, "+", "-" or "." after it).
    bool canOpenURL(const std::string& url) const;
    // Records the URL (the console shows it) and answers canOpenURL.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }

    // --- What the phone does for the application that no screen of it shows ---
    // A line such as "hands the share to 微博 (sharing client)", in the order done (the console prints
    // each after "(phone) ", as it prints the URLs the phone opened).
    void recordPhoneActivity(const std::string& activity) { m_phoneActivities.push_back(activity); }
    const std::vector<std::string>& phoneActivities() const { return m_phoneActivities; }

    // --- Phone facts the application sets ---
    std::int64_t applicationIconBadgeNumber = 0;
    bool idleTimerDisabled = false;
    // Whether the status bar is hidden: the screen's application frame then takes the whole screen. Set it
    // through setStatusBarHidden, which also lays the windows' screens out again.
    bool statusBarHidden = false;
    StatusBarStyle statusBarStyle = StatusBarStyle::Default;
    bool networkActivityIndicatorVisible = false;
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation);
    void setStatusBarStyle(StatusBarStyle style, bool animated);

    // --- Background tasks ---
    // A new task; the handler runs on the main loop when the background time runs out before
    // endBackgroundTask. Never kBackgroundTaskInvalid.
    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    // Ends the task; an unknown or ended identifier does nothing.
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    std::size_t backgroundTaskCount() const { return m_backgroundTasks.size(); }

    // --- Local notifications ---
    // Copies of the scheduled notifications, in fire-date order.
    std::vector<ns::Ref<LocalNotification>> scheduledLocalNotifications();
    // Schedules a copy (the given notification takes the copy's identity, so it can cancel it). A
    // notification without fire date is delivered at once instead; one whose date has passed is delivered
    // on the next turn of the main loop.
    void scheduleLocalNotification(const ns::Ref<LocalNotification>& notification);
    // Removes the scheduled notification of the same identity; one never scheduled matches the first
    // scheduled notification with the same values.
    void cancelLocalNotification(const ns::Ref<LocalNotification>& notification);
    void cancelAllLocalNotifications();
    // Delivers it now, as when its date comes; it is not kept.
    void presentLocalNotificationNow(const ns::Ref<LocalNotification>& notification);
    // Notifications the phone showed while the application was in the background or not running, in
    // order (the console lists them).
    const std::vector<ns::Ref<LocalNotification>>& shownLocalNotifications() const { return m_shownNotifications; }

private:
    void setState(ApplicationState state, const char* notification);
    void loadNotificationsIfNeeded();
    void saveNotifications();
    void armNotificationTimer();
    void deliverDueNotifications();
    void deliver(const ns::Ref<LocalNotification>& notification);
    void startBackgroundTime();
    void expireBackgroundTasks();
    void clear();

    ns::Weak<ApplicationDelegate> m_delegate;
    ns::Ref<ApplicationDelegate> m_launchedDelegate;
    bool m_launched = false;
    ApplicationState m_state = ApplicationState::Inactive;
    ns::Ref<Window> m_keyWindow;
    std::vector<ns::Ref<Window>> m_windows;
    std::vector<std::string> m_openedURLs;
    std::vector<std::string> m_phoneActivities;
    std::map<BackgroundTaskIdentifier, std::function<void()>> m_backgroundTasks;
    BackgroundTaskIdentifier m_nextTask = 1;
    ns::Ref<ns::Timer> m_backgroundTimer;
    std::optional<std::vector<ns::Ref<LocalNotification>>> m_scheduled; // read from the sandbox on first use
    std::vector<ns::Ref<LocalNotification>> m_shownNotifications;
    ns::Ref<ns::Timer> m_notificationTimer;
};

} // namespace ui
