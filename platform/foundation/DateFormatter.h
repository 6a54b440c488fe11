#pragma once
// Dates as text and back by a format pattern, in a time zone.
//
// Pattern letters (a run of one letter is one field; its length chooses the form):
//   y     year: "y" as many digits as it takes, "yy" the last two digits, "yyy…" zero-filled to the length
//   M     month: "M" 1–12, "MM" 01–12, "MMM" Jan, "MMMM" January
//   d     day of the month: "d" 1–31, "dd" 01–31
//   H, h  hour: H 0–23, h 1–12; doubled, two digits
//   m, s  minute, second: doubled, two digits
//   S     fraction of the second, as many digits as letters
//   a     AM or PM
//   E     day of the week: "E" to "EEE" Mon, "EEEE" Monday
// Text in single quotes is copied as it stands ('' is one quote, inside quotes or out); every other
// character, other letters included, stands for itself. Names are English.
//
// Reading a text back, fields the pattern lacks take their value from 2000-01-01 00:00:00, numbers may
// have fewer digits than letters, "yy" reads 00–49 as 2000–2049 and 50–99 as 1950–1999, a 12-hour
// hour without "a" counts as morning, and the day of the week is read but not checked. The whole text
// must match and every field must be in range (no 30 February), or nothing is answered.
//
// A formatter holds its pattern and zone only: set them on one thread, then its const members may be
// called from any thread.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// The zone dates are shown in: the local zone of the process (the TZ environment variable, else the
// system's setting) or a fixed offset from UTC.
class TimeZone {
public:
    static TimeZone local() { return TimeZone(true, 0); }
    static TimeZone utc() { return TimeZone(false, 0); }
    // Whole seconds east of UTC (+08:00 is 28800).
    static TimeZone fixedOffset(int secondsEastOfUTC) { return TimeZone(false, secondsEastOfUTC); }
    // "UTC", "GMT", "Z", "+08:00", "+0800", "+08" or with "-"; nothing for anything else or an offset
    // beyond 18 hours.
    static std::optional<TimeZone> fromString(std::string_view text);

    bool isLocal() const { return m_local; }
    // The offset east of UTC in effect at the date (the local zone's follows its daylight saving).
    int secondsFromGMTForDate(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    TimeZone(bool local, int offset) : m_local(local), m_offset(offset) {}
    bool m_local;
    int m_offset;
};

class DateFormatter {
public:
    explicit DateFormatter(std::string_view dateFormat = {}, TimeZone timeZone = TimeZone::local());

    const std::string& dateFormat() const { return m_dateFormat; }
    void setDateFormat(std::string_view dateFormat);
    const TimeZone& timeZone() const { return m_timeZone; }
    void setTimeZone(TimeZone timeZone) { m_timeZone = timeZone; }

    // The date as text; an empty text for a date outside the years 1 to 9999 or not a number.
    std::string stringFromDate(Date date) const;
    // The date the text names; nothing when it does not match the pattern (an empty pattern matches nothing).
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    // One piece of the pattern: a field (a letter repeated count times) or literal text (letter 0).
    struct Token {
        char letter = 0;
        int count = 0;
        std::string literal;
    };
    static std::vector<Token> tokenize(std::string_view dateFormat);

    std::string m_dateFormat;
    std::vector<Token> m_tokens;
    TimeZone m_timeZone;
};

} // namespace ns
