/*
 * Implements the shared application object: a state machine over active, inactive and background
 * that tells the delegate and posts a notification at each move, driven by two main run loop
 * timers. The background timer starts on entering the background and is cancelled on entering the
 * foreground; when it fires, it expires the running background tasks. The notification timer waits
 * for the earliest scheduled fire date. Each change to the scheduled list re-sorts it, saves it to
 * the sandbox plist and re-arms that timer. The list is read on launch or on first use, and
 * clear() returns everything to the state of a new process.
 */
#include "uikit/Application.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Timer.h"
#include "foundation/UUID.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/LocalNotification.h"
#include "uikit/Window.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

std::string notificationsPath()
{
    return ns::Sandbox::libraryPath() + "/LocalNotifications.plist";
}

bool fireDateBefore(const ns::Ref<LocalNotification>& a, const ns::Ref<LocalNotification>& b)
{
    // A notification without a fire date compares as a default-constructed Date. Callers use
    // stable_sort, so equal dates keep their insertion order.
    return a->fireDate.value_or(ns::Date {}) < b->fireDate.value_or(ns::Date {});
}

} // namespace

Application::Application(Made) {}

Application::~Application()
{
    clear();
}

Application& Application::sharedApplication()
{
    // Shared so that it can be a notification's object or a weak target.
    return ns::SharedInstance<Application>::get([] { return ns::alloc<Application>(Made {}); }, &Application::clear);
}

void Application::clear()
{
    // Both timers are invalidated before their references are dropped. Resetting m_scheduled to
    // empty makes the next use read the sandbox file again, and m_nextTask starts again at 1.
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    if (m_notificationTimer)
        m_notificationTimer->invalidate();
    m_backgroundTimer = nullptr;
    m_notificationTimer = nullptr;
    m_delegate.reset();
    m_launchedDelegate = nullptr;
    m_launched = false;
    m_state = ApplicationState::Inactive;
    m_keyWindow = nullptr;
    m_windows.clear();
    m_openedURLs.clear();
    m_phoneActivities.clear();
    m_backgroundTasks.clear();
    m_nextTask = 1;
    m_scheduled.reset();
    m_shownNotifications.clear();
    applicationIconBadgeNumber = 0;
    idleTimerDisabled = false;
    statusBarHidden = false;
    statusBarStyle = StatusBarStyle::Default;
    networkActivityIndicatorVisible = false;
}

// --- Life cycle ---

bool Application::launch(const ns::Ref<ApplicationDelegate>& delegate, const ns::Dictionary& options)
{
    // m_launched stays set until clear(), so a second launch is refused even after the delegate
    // has ended.
    if (!delegate || m_launched)
        return false;
    m_launched = true;
    // The strong reference keeps the launch delegate alive. Every call goes through the weak
    // m_delegate, which setDelegate() replaces on its own.
    m_launchedDelegate = delegate;
    m_delegate = delegate;
    // Loading before the launch entry runs means notifications that came due while no process ran
    // are already in shownLocalNotifications, and the badge is set, when the delegate asks.
    loadNotificationsIfNeeded();
    const bool answer = delegate->didFinishLaunchingWithOptions(*this, options);
    ns::NotificationCenter::defaultCenter().postNotificationName(kDidFinishLaunchingNotification);
    if (answer) {
        auto url = options.find(kLaunchOptionsURLKey);
        // The URL is handed on only when the launch entry answered true and the value is text; the
        // source application is passed only when it is text too.
        if (url != options.end() && url->second.isText()) {
            auto source = options.find(kLaunchOptionsSourceApplicationKey);
            openURLFromOutside(url->second.asText(),
                source != options.end() && source->second.isText() ? std::optional(source->second.asText()) : std::nullopt);
        }
    }
    // A new object is Inactive, so launch ends in the active state.
    becomeActive();
    return answer;
}

bool Application::openURLFromOutside(const std::string& url, const std::optional<std::string>& sourceApplication,
    const ns::Value& annotation)
{
    auto delegate = m_delegate.lock();
    if (!delegate)
        return false;
    return delegate->openURL(*this, url, sourceApplication, annotation);
}

bool Application::handleOpenURLFromOutside(const std::string& url)
{
    auto delegate = m_delegate.lock();
    return delegate && delegate->handleOpenURL(*this, url);
}

void Application::setState(ApplicationState state, const char* notification)
{
    // Callers tell the delegate before this, so the delegate sees the old state and the
    // notification sees the new one.
    m_state = state;
    ns::NotificationCenter::defaultCenter().postNotificationName(notification);
}

void Application::resignActive()
{
    if (m_state != ApplicationState::Active)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->willResignActive(*this);
    setState(ApplicationState::Inactive, kWillResignActiveNotification);
}

void Application::becomeActive()
{
    if (m_state != ApplicationState::Inactive)
        return;
    // Unlike resignActive, the state changes before the delegate is told.
    m_state = ApplicationState::Active;
    if (auto delegate = m_delegate.lock())
        delegate->didBecomeActive(*this);
    ns::NotificationCenter::defaultCenter().postNotificationName(kDidBecomeActiveNotification);
    // Notifications that came due while the phone showed them on its own are delivered now.
    armNotificationTimer();
}

void Application::enterBackground()
{
    // From active, resignActive moves to inactive first; from inactive it does nothing; from
    // background the check below returns.
    resignActive();
    if (m_state != ApplicationState::Inactive)
        return;
    m_state = ApplicationState::Background;
    if (auto delegate = m_delegate.lock())
        delegate->didEnterBackground(*this);
    ns::NotificationCenter::defaultCenter().postNotificationName(kDidEnterBackgroundNotification);
    // Entering the background again restarts the full kBackgroundTaskSeconds.
    startBackgroundTime();
}

void Application::enterForeground()
{
    if (m_state != ApplicationState::Background)
        return;
    // Cancelling the timer keeps the tasks from expiring in the foreground; the tasks themselves
    // stay registered.
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer = nullptr;
    if (auto delegate = m_delegate.lock())
        delegate->willEnterForeground(*this);
    setState(ApplicationState::Inactive, kWillEnterForegroundNotification);
}

void Application::terminate()
{
    // The state is left as it is.
    if (auto delegate = m_delegate.lock())
        delegate->willTerminate(*this);
    ns::NotificationCenter::defaultCenter().postNotificationName(kWillTerminateNotification);
}

void Application::receiveMemoryWarning()
{
    if (auto delegate = m_delegate.lock())
        delegate->didReceiveMemoryWarning(*this);
    ns::NotificationCenter::defaultCenter().postNotificationName(kDidReceiveMemoryWarningNotification);
}

void Application::shake()
{
    ns::NotificationCenter::defaultCenter().postNotificationName(kShakeNotification);
}

// --- Windows and URLs ---

void Application::setKeyWindow(const ns::Ref<Window>& window)
{
    if (!window)
        return;
    // A window that is already listed is not added again, so windows() keeps first-key order.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    m_keyWindow = window;
}

bool Application::canOpenURL(const std::string& url) const
{
    // Example: "tel:123" has its colon at 3, a letter first and "tel" all alphanumeric, so the
    // answer is true. "1x:" fails the letter test, ":x" fails colon == 0, and "my app:" fails on
    // the space. A found colon guarantees url[0] exists.
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool Application::openURL(const std::string& url)
{
    if (!canOpenURL(url))
        return false;
    m_openedURLs.push_back(url);
    return true;
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation)
{
    // An unchanged value returns early, so the windows are not laid out again.
    if (statusBarHidden == hidden)
        return;
    statusBarHidden = hidden;
    // The screens below the status bar take the room it leaves, or give back the room it takes.
    for (const auto& window : std::vector<ns::Ref<Window>>(m_windows))
        window->layoutControllerViews();
}

// Only the style is stored; the animated flag is ignored.
void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    statusBarStyle = style;
}

// --- Background tasks ---

BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler)
{
    // Post-increment from 1 means the first identifier is 1, never kBackgroundTaskInvalid.
    const BackgroundTaskIdentifier identifier = m_nextTask++;
    m_backgroundTasks.emplace(identifier, std::move(handler));
    return identifier;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    m_backgroundTasks.erase(identifier);
}

void Application::startBackgroundTime()
{
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    // The task is bound through weakTask to self rather than capturing the application directly.
    m_backgroundTimer = ns::RunLoop::main()->postAfter(kBackgroundTaskSeconds,
        ns::weakTask(self<Application>(), [](Application& application) { application.expireBackgroundTasks(); }));
}

void Application::expireBackgroundTasks()
{
    m_backgroundTimer = nullptr;
    // A handler may end its own task or begin others: take the tasks that are running now first.
    auto expiring = std::move(m_backgroundTasks);
    m_backgroundTasks.clear();
    for (auto& [identifier, handler] : expiring) {
        if (handler)
            handler();
    }
}

// --- Local notifications ---

void Application::loadNotificationsIfNeeded()
{
    if (m_scheduled)
        return;
    // Emplacing first marks the list as loaded even when the file is missing or is not an array;
    // in that case the list stays empty.
    m_scheduled.emplace();
    const ns::Value stored = ns::PropertyList::readFile(notificationsPath());
    if (stored.isArray()) {
        for (const ns::Value& archive : stored.asArray()) {
            if (auto notification = LocalNotification::fromArchive(archive))
                m_scheduled->push_back(notification);
            else
                ns::log("Application: skipped a stored local notification that could not be read");
        }
    }
    std::stable_sort(m_scheduled->begin(), m_scheduled->end(), fireDateBefore);

    // What came due while no process ran was shown by the phone then.
    const ns::Date now = ns::Clock::date();
    bool changed = false;
    std::vector<ns::Ref<LocalNotification>> kept;
    for (const auto& notification : *m_scheduled) {
        // Only dated entries count as due here. Because the list is sorted, the badge ends as that
        // of the latest due entry with a badge above 0. A repeating entry keeps the same object
        // with its next date; any other entry is dropped.
        if (notification->fireDate && *notification->fireDate <= now) {
            m_shownNotifications.push_back(notification);
            if (notification->applicationIconBadgeNumber > 0)
                applicationIconBadgeNumber = notification->applicationIconBadgeNumber;
            changed = true;
            if (auto next = notification->nextFireDateAfter(now)) {
                notification->fireDate = next;
                kept.push_back(notification);
            }
        } else {
            kept.push_back(notification);
        }
    }
    *m_scheduled = std::move(kept);
    // Re-sorting is needed because moved dates may now fall after other entries.
    std::stable_sort(m_scheduled->begin(), m_scheduled->end(), fireDateBefore);
    if (changed)
        saveNotifications();
    armNotificationTimer();
}

void Application::saveNotifications()
{
    ns::Array archives;
    for (const auto& notification : *m_scheduled)
        archives.push_back(notification->archive());
    if (!ns::PropertyList::writeFile(ns::Value(std::move(archives)), notificationsPath()))
        ns::log("Application: the scheduled local notifications could not be saved");
}

void Application::armNotificationTimer()
{
    if (m_notificationTimer)
        m_notificationTimer->invalidate();
    m_notificationTimer = nullptr;
    if (!m_scheduled || m_scheduled->empty())
        return;
    // The front entry is the earliest because of the sort. Its date minus now is floored at 0: a
    // date 100 seconds past gives 0, so delivery happens on the next turn of the main loop.
    const double wait = std::max(0.0, m_scheduled->front()->fireDate.value_or(ns::Date {}).secondsSince1970 - ns::Clock::now());
    m_notificationTimer = ns::RunLoop::main()->postAfter(wait,
        ns::weakTask(self<Application>(), [](Application& application) { application.deliverDueNotifications(); }));
}

void Application::deliverDueNotifications()
{
    // The timer has fired, so its reference is dropped before the list is reworked.
    m_notificationTimer = nullptr;
    const ns::Date now = ns::Clock::date();
    std::vector<ns::Ref<LocalNotification>> due;
    std::vector<ns::Ref<LocalNotification>> kept;
    for (const auto& notification : *m_scheduled) {
        // Here an entry without a date compares as a default Date against now.
        if (notification->fireDate.value_or(ns::Date {}) <= now) {
            due.push_back(notification);
            if (auto next = notification->nextFireDateAfter(now)) {
                // A repeat is kept as a copy carrying the next date, while the original object is
                // delivered.
                auto again = notification->copy();
                again->fireDate = next;
                kept.push_back(again);
            }
        } else {
            kept.push_back(notification);
        }
    }
    *m_scheduled = std::move(kept);
    std::stable_sort(m_scheduled->begin(), m_scheduled->end(), fireDateBefore);
    if (!due.empty())
        saveNotifications();
    // Delivery may schedule or cancel: the list is settled and saved before any delegate runs.
    for (const auto& notification : due)
        deliver(notification);
    // Re-arming targets the new earliest entry, or stops when the list is empty.
    armNotificationTimer();
}

void Application::deliver(const ns::Ref<LocalNotification>& notification)
{
    if (m_state == ApplicationState::Background) {
        // In the background the delegate is not called; the shown list keeps a copy.
        m_shownNotifications.push_back(notification->copy());
        if (notification->applicationIconBadgeNumber > 0)
            applicationIconBadgeNumber = notification->applicationIconBadgeNumber;
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->didReceiveLocalNotification(*this, notification->copy());
}

std::vector<ns::Ref<LocalNotification>> Application::scheduledLocalNotifications()
{
    loadNotificationsIfNeeded();
    std::vector<ns::Ref<LocalNotification>> copies;
    for (const auto& notification : *m_scheduled)
        copies.push_back(notification->copy());
    return copies;
}

void Application::scheduleLocalNotification(const ns::Ref<LocalNotification>& notification)
{
    if (!notification)
        return;
    loadNotificationsIfNeeded();
    // The identifier is set on the caller's object before copying, so both carry the same identity
    // for cancelLocalNotification. Each call assigns a new identifier.
    notification->m_identifier = ns::UUID::random().UUIDString();
    auto scheduled = notification->copy();
    // An undated notification is delivered at once and is neither kept nor saved, although the
    // caller's object still gets an identifier.
    if (!scheduled->fireDate) {
        presentLocalNotificationNow(scheduled);
        return;
    }
    m_scheduled->push_back(scheduled);
    std::stable_sort(m_scheduled->begin(), m_scheduled->end(), fireDateBefore);
    saveNotifications();
    armNotificationTimer();
}

void Application::cancelLocalNotification(const ns::Ref<LocalNotification>& notification)
{
    if (!notification)
        return;
    loadNotificationsIfNeeded();
    auto matches = [&](const ns::Ref<LocalNotification>& scheduled) {
        // With an identifier, only identity matters. Without one, the scheduled entry's archive
        // minus its "identifier" entry is compared with the given notification's archive.
        if (!notification->identifier().empty())
            return scheduled->identifier() == notification->identifier();
        ns::Value values = scheduled->archive();
        values.mutableDictionary().erase("identifier");
        return values == notification->archive();
    };
    auto found = std::find_if(m_scheduled->begin(), m_scheduled->end(), matches);
    if (found == m_scheduled->end())
        return;
    // Only the first matching entry is removed.
    m_scheduled->erase(found);
    saveNotifications();
    armNotificationTimer();
}

void Application::cancelAllLocalNotifications()
{
    loadNotificationsIfNeeded();
    m_scheduled->clear();
    saveNotifications();
    // With the list empty, re-arming only cancels the pending timer.
    armNotificationTimer();
}

void Application::presentLocalNotificationNow(const ns::Ref<LocalNotification>& notification)
{
    // A null notification is ignored; a delivered one is neither added to the scheduled list nor
    // saved.
    if (notification)
        deliver(notification);
}

} // namespace ui
