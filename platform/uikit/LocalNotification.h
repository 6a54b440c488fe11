#pragma once
// A local notification: what the phone shows at a date (text, action, sound, badge) and the user info the
// application gets back. The application schedules copies of it (Application::scheduleLocalNotification);
// a scheduled notification carries an identifier that the copies share, so a copy taken from
// Application::scheduledLocalNotifications() cancels exactly the notification it came from.
// Archived to an ns::Value dictionary, which is how the application keeps the scheduled ones in the
// sandbox. Main thread only.

#include "foundation/DateFormatter.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// How often a notification comes again after its fire date; None fires once.
enum class RepeatInterval : std::int64_t { None = 0, Minute = 1, Hour = 2, Day = 3, Week = 4 };

class LocalNotification : public ns::Object {
public:
    // The sound name that asks for the phone's own notification sound.
    static constexpr const char* kDefaultSoundName = "default";

    ns::Ref<LocalNotification> init() { return self<LocalNotification>(); }

    // When the phone shows it; none means it is shown as soon as it is scheduled.
    std::optional<ns::Date> fireDate;
    // The zone the fire date was chosen in (the process's zone, or a fixed offset); none for an absolute
    // date. The simulated phone never changes zone, so both fire at the same moment.
    std::optional<ns::TimeZone> timeZone;
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    bool hasAction = true;
    std::optional<std::string> alertLaunchImage;
    // A sound resource name, kDefaultSoundName, or none for silence.
    std::optional<std::string> soundName;
    std::int64_t applicationIconBadgeNumber = 0;
    // A dictionary (or null) of property-list values.
    ns::Value userInfo;
    RepeatInterval repeatInterval = RepeatInterval::None;

    // The identity given when it was first scheduled; empty before.
    const std::string& identifier() const { return m_identifier; }

    // A new notification with the same values and identity.
    ns::Ref<LocalNotification> copy() const;
    // The values and identity as a dictionary of property-list values.
    ns::Value archive() const;
    // The notification an archive describes; null for anything that is not one.
    static ns::Ref<LocalNotification> fromArchive(const ns::Value& archive);
    // The next fire date after `date` for a repeating notification; none when it does not repeat.
    std::optional<ns::Date> nextFireDateAfter(ns::Date date) const;

    std::string description() const override;

private:
    friend class Application;
    std::string m_identifier;
};

} // namespace ui
