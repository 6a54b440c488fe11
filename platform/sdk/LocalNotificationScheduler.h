#pragma once
// The reminder scheduler: schedules a local notification through ui::Application 5 minutes before the
// date it is given (in the process's time zone), and keeps the icon-badge counter the application's
// reminders carry. The counter starts at 0 in each process; each scheduling adds 1 and stores the new
// value as the notification's badge number; decreaseBadgeCountBy lowers it, never below 0, and sets the
// application icon badge to it; a received notification lowers it by 1; clearBadgeCount sets counter and
// icon badge to 0. Main thread only.

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class LocalNotification;
}

namespace sdk {

class LocalNotificationScheduler {
public:
    // How long before the given date the notification fires.
    static constexpr double kLeadSeconds = 5 * 60;

    // The process's scheduler (a shared instance: after a reset for tests the counter is back to 0, as in a new
    // process).
    static LocalNotificationScheduler& sharedInstance();

    // Schedules and answers the notification. No sound name means the phone's default sound.
    ns::Ref<ui::LocalNotification> scheduleNotificationOn(ns::Date date, const std::string& text,
        const std::string& action, const std::optional<std::string>& soundName,
        const std::optional<std::string>& launchImage, const ns::Value& userInfo);
    void handleReceivedNotification(const ns::Ref<ui::LocalNotification>& notification);
    void decreaseBadgeCountBy(std::int64_t count);
    void clearBadgeCount();
    std::int64_t badgeCount() const { return m_badgeCount; }

private:
    LocalNotificationScheduler() = default;
    std::int64_t m_badgeCount = 0;
};

} // namespace sdk
