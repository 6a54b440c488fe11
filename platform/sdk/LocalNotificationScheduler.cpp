/*
 * Schedules reminders as local notifications and keeps the icon-badge counter in step with them.
 * The process-wide instance comes from sharedInstance. Each scheduled notification raises the
 * counter by one and carries the new value. A received notification, an explicit decrease or
 * clearing lowers the counter and copies it onto the application icon badge.
 */
#include "sdk/LocalNotificationScheduler.h"

#include "foundation/SharedInstance.h"
#include "uikit/Application.h"
#include "uikit/LocalNotification.h"

#include <algorithm>

namespace sdk {

LocalNotificationScheduler& LocalNotificationScheduler::sharedInstance()
{
    // The constructor is private, so the instance is made inside this lambda, which is handed to
    // SharedInstance.
    return ns::SharedInstance<LocalNotificationScheduler>::get(
        [] { return ns::Ref<LocalNotificationScheduler>(new LocalNotificationScheduler()); });
}

ns::Ref<ui::LocalNotification> LocalNotificationScheduler::scheduleNotificationOn(ns::Date date, const std::string& text,
    const std::string& action, const std::optional<std::string>& soundName, const std::optional<std::string>& launchImage,
    const ns::Value& userInfo)
{
    auto notification = ns::alloc<ui::LocalNotification>()->init();
    // The notification fires kLeadSeconds early: a date of 1,000,000 seconds since 1970 gives a
    // fire date of 999,700.
    notification->fireDate = ns::Date {date.secondsSince1970 - kLeadSeconds};
    notification->timeZone = ns::TimeZone::local();
    notification->alertBody = text;
    notification->alertAction = action;
    notification->soundName = soundName.value_or(ui::LocalNotification::kDefaultSoundName);
    notification->alertLaunchImage = launchImage;
    notification->userInfo = userInfo;
    // The counter is pre-incremented: with two reminders scheduled and none received, the third
    // carries badge 3 and leaves the counter at 3. The application icon badge itself is not set
    // here.
    notification->applicationIconBadgeNumber = ++m_badgeCount;
    ui::Application::sharedApplication().scheduleLocalNotification(notification);
    return notification;
}

void LocalNotificationScheduler::handleReceivedNotification(const ns::Ref<ui::LocalNotification>& notification)
{
    // A null notification leaves the counter as it is.
    if (notification)
        decreaseBadgeCountBy(1);
}

void LocalNotificationScheduler::decreaseBadgeCountBy(std::int64_t count)
{
    // A negative count is treated as 0, and the result is floored at 0. A counter of 2 lowered by
    // 5 gives 0; lowered by -3 it stays 2.
    m_badgeCount = std::max<std::int64_t>(0, m_badgeCount - std::max<std::int64_t>(0, count));
    ui::Application::sharedApplication().applicationIconBadgeNumber = m_badgeCount;
}

void LocalNotificationScheduler::clearBadgeCount()
{
    m_badgeCount = 0;
    ui::Application::sharedApplication().applicationIconBadgeNumber = 0;
}

} // namespace sdk
