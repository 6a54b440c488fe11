/*
 * Turns a notification into a dictionary ns::Value and back, and works out when a repeating one
 * fires next. archive() writes each optional value only when it is set, and always writes
 * hasAction, the badge number and the repeat interval. fromArchive() reads the same keys back. It
 * answers null for a wrong-typed date, an unknown zone form or an out-of-range interval, while
 * other wrong-typed entries just keep their defaults. copy() is a round trip through these two,
 * and nextFireDateAfter() steps the fire date forward by a fixed number of seconds per interval.
 */
#include "uikit/LocalNotification.h"

#include "foundation/Format.h"

#include <cmath>

namespace ui {

namespace {

// An absent text leaves the key out, so takeText reads it back as absent rather than as an empty
// string.
void putText(ns::Value& archive, const char* key, const std::optional<std::string>& text)
{
    if (text)
        archive.set(key, *text);
}

// A missing key and a value that is not text both read as absent.
std::optional<std::string> takeText(const ns::Value& archive, const char* key)
{
    const ns::Value* value = archive.find(key);
    if (value && value->isText())
        return value->asText();
    return std::nullopt;
}

// None, and any value outside the named cases, yields 0, which nextFireDateAfter takes as no
// repetition.
double repeatSeconds(RepeatInterval interval)
{
    switch (interval) {
    case RepeatInterval::Minute:
        return 60;
    case RepeatInterval::Hour:
        return 3600;
    case RepeatInterval::Day:
        return 86400;
    case RepeatInterval::Week:
        return 7 * 86400;
    case RepeatInterval::None:
        break;
    }
    return 0;
}

} // namespace

ns::Ref<LocalNotification> LocalNotification::copy() const
{
    // Through the archive, so a copy holds exactly what survives a process end.
    return fromArchive(archive());
}

ns::Value LocalNotification::archive() const
{
    ns::Value archive {ns::Dictionary {}};
    if (fireDate)
        archive.set("fireDate", *fireDate);
    // The local zone is stored by name; any other zone is stored as its offset from GMT at
    // ns::Date {}, so it always comes back as a fixed offset.
    if (timeZone) {
        if (timeZone->isLocal())
            archive.set("timeZone", "local");
        else
            archive.set("timeZone", static_cast<std::int64_t>(timeZone->secondsFromGMTForDate(ns::Date {})));
    }
    putText(archive, "alertBody", alertBody);
    putText(archive, "alertAction", alertAction);
    archive.set("hasAction", hasAction);
    putText(archive, "alertLaunchImage", alertLaunchImage);
    putText(archive, "soundName", soundName);
    archive.set("applicationIconBadgeNumber", applicationIconBadgeNumber);
    if (!userInfo.isNull())
        archive.set("userInfo", userInfo);
    // Stored as the enum's integer, 0 for None up to 4 for Week, the same range fromArchive
    // accepts.
    archive.set("repeatInterval", static_cast<std::int64_t>(repeatInterval));
    // An empty identifier is left out; fromArchive turns a missing one back into an empty string.
    if (!m_identifier.empty())
        archive.set("identifier", m_identifier);
    return archive;
}

ns::Ref<LocalNotification> LocalNotification::fromArchive(const ns::Value& archive)
{
    if (!archive.isDictionary())
        return nullptr;
    // Keys the archive lacks keep init()'s defaults, for example hasAction true and a badge of 0.
    auto notification = ns::alloc<LocalNotification>()->init();
    if (const ns::Value* date = archive.find("fireDate")) {
        // A fireDate of the wrong type rejects the whole archive, whereas a wrong-typed alertBody
        // or other text just reads as absent.
        if (!date->isDate())
            return nullptr;
        notification->fireDate = date->asDate();
    }
    if (const ns::Value* zone = archive.find("timeZone")) {
        if (zone->isText() && zone->asText() == "local")
            notification->timeZone = ns::TimeZone::local();
        else if (zone->isInteger() && zone->asInteger() >= -18 * 3600 && zone->asInteger() <= 18 * 3600)
            notification->timeZone = ns::TimeZone::fixedOffset(static_cast<int>(zone->asInteger()));
        else
            return nullptr;
    }
    notification->alertBody = takeText(archive, "alertBody");
    notification->alertAction = takeText(archive, "alertAction");
    if (const ns::Value* value = archive.find("hasAction"); value && value->isBool())
        notification->hasAction = value->asBool();
    notification->alertLaunchImage = takeText(archive, "alertLaunchImage");
    notification->soundName = takeText(archive, "soundName");
    if (const ns::Value* value = archive.find("applicationIconBadgeNumber"); value && value->isInteger())
        notification->applicationIconBadgeNumber = value->asInteger();
    // Copied whatever kind of value it is; there is no check that it is a dictionary.
    if (const ns::Value* value = archive.find("userInfo"))
        notification->userInfo = *value;
    if (const ns::Value* value = archive.find("repeatInterval"); value && value->isInteger()) {
        const std::int64_t interval = value->asInteger();
        // For example 5 or -1 rejects the archive instead of falling back to None.
        if (interval < static_cast<std::int64_t>(RepeatInterval::None) || interval > static_cast<std::int64_t>(RepeatInterval::Week))
            return nullptr;
        notification->repeatInterval = static_cast<RepeatInterval>(interval);
    }
    notification->m_identifier = takeText(archive, "identifier").value_or("");
    return notification;
}

std::optional<ns::Date> LocalNotification::nextFireDateAfter(ns::Date date) const
{
    const double step = repeatSeconds(repeatInterval);
    // No repetition step, or no fire date, gives no next date.
    if (step <= 0 || !fireDate)
        return std::nullopt;
    double next = fireDate->secondsSince1970;
    // Only a fire date at or before `date` moves, by whole steps, to the first one strictly after
    // it. With fire 100, step 60 and date 250, floor(150 / 60) + 1 = 3 steps give 280; with fire
    // 100 and date 100 the answer is 160. A fire date already after `date` is returned unchanged.
    if (next <= date.secondsSince1970)
        next += (std::floor((date.secondsSince1970 - next) / step) + 1) * step;
    return ns::Date {next};
}

std::string LocalNotification::description() const
{
    // A missing fire date reads as "none" and a missing body as empty text.
    return ns::format("<LocalNotification fire date %@ body %@ badge %ld>",
        fireDate ? ns::Value(*fireDate).description() : std::string("none"), alertBody.value_or(""),
        static_cast<long>(applicationIconBadgeNumber));
}

} // namespace ui
