/*
 * Checks DateFormatter and TimeZone against one fixed instant, kSunday. Each run of pattern
 * letters formats one field, while quoted text and letters with no meaning pass through unchanged.
 * Fixed-offset zones shift every field. Parsing accepts only text that matches the whole pattern
 * and names a real date. NaN, infinite and out-of-range times format as empty text. The last
 * fixture sets the local zone through TZ to check formatting and parsing across a daylight-saving
 * jump.
 */
#include "foundation/DateFormatter.h"
#include "support/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// 2014-03-09 (a Sunday) 17:05:07.25 at +08:00, 09:05:07.25 UTC.
constexpr double kSunday = 1394355907.25;

ns::TimeZone zone(const char* text)
{
    // A zone string that fails to parse fails the test but falls back to UTC, so the remaining
    // checks still run.
    const auto parsed = ns::TimeZone::fromString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(ns::TimeZone::utc());
}

TEST(DateFormatter, FormatsEachPatternInAFixedZone)
{
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Besides the letter fields, the table pins these rules: 'text' is literal, a doubled quote
    // gives one quote, meaningless letters such as Q and Z are copied as they stand, non-ASCII
    // text passes through, and an empty pattern formats as empty text.
    const Case cases[] = {
        { "HH", "17" },
        { "HH:mm", "17:05" },
        { "yyyy-MM-dd", "2014-03-09" },
        { "yyyy-MM-dd HH:mm:ss", "2014-03-09 17:05:07" },
        { "MM-dd", "03-09" },
        { "y/M/d H:m:s", "2014/3/9 17:5:7" },
        { "yy", "14" },
        { "h:mm a", "5:05 PM" },
        { "EEE, d MMM yyyy", "Sun, 9 Mar 2014" },
        { "EEEE d MMMM", "Sunday 9 March" },
        { "HH:mm:ss.SSS", "17:05:07.250" },
        { "'at' HH 'o''clock'", "at 17 o'clock" },
        { "''HH''", "'17'" },
        { "HH'h'mm", "17h05" },
        { "QHHZ", "Q17Z" },
        { "yyyy年MM月dd日", "2014年03月09日" },
        { "", "" },
    };
    // One formatter is reused, so setDateFormat must fully replace the previous pattern; the .25
    // in kSunday shows up as 250 under SSS.
    ns::DateFormatter formatter({}, zone("+08:00"));
    for (const auto& c : cases) {
        formatter.setDateFormat(c.pattern);
        EXPECT_EQ(formatter.stringFromDate(ns::Date { kSunday }), c.text) << c.pattern;
    }
}

TEST(DateFormatter, TimeZonesShiftTheFields)
{
    struct Case {
        const char* zone;
        int offset;
        const char* text;
    };
    // Offsets are seconds east of UTC: -05:30 is -(5*3600 + 30*60) = -19800. At -10:00 the 09:05
    // UTC instant falls at 23:05 on the previous day.
    const Case cases[] = {
        { "UTC", 0, "2014-03-09 09:05" },
        { "+08", 28800, "2014-03-09 17:05" },
        { "-05:30", -19800, "2014-03-09 03:35" },
        { "+1400", 50400, "2014-03-09 23:05" },
        { "-10:00", -36000, "2014-03-08 23:05" },
    };
    for (const auto& c : cases) {
        const ns::TimeZone timeZone = zone(c.zone);
        EXPECT_EQ(timeZone.secondsFromGMTForDate(ns::Date { kSunday }), c.offset) << c.zone;
        EXPECT_EQ(ns::DateFormatter("yyyy-MM-dd HH:mm", timeZone).stringFromDate(ns::Date { kSunday }), c.text) << c.zone;
    }
    // Rejected: empty text, a missing sign, a one-digit hour, hour 24, minute 60, a one-digit
    // minute, a separator other than ':', zone names and non-ASCII digits. "+08" and "+1400" above
    // show that the minutes and the colon are optional.
    for (const char* bad : { "", "8", "+8", "+24:00", "+08:60", "+08:0", "+08-00", "CET", "+０8" })
        EXPECT_FALSE(ns::TimeZone::fromString(bad)) << bad;
}

TEST(DateFormatter, TwelveHourClockAroundMidnightAndNoon)
{
    ns::DateFormatter formatter("hh:mm a", ns::TimeZone::utc());
    // The two instants lie 43200 seconds apart. Hour 12 formats as 12, not 0, so only the marker
    // tells them apart; parsing reads the marker in either letter case.
    EXPECT_EQ(formatter.stringFromDate(ns::Date { 946686600 }), "12:30 AM");
    EXPECT_EQ(formatter.stringFromDate(ns::Date { 946729800 }), "12:30 PM");
    EXPECT_EQ(formatter.dateFromString("12:30 AM"), ns::Date { 946686600 });
    EXPECT_EQ(formatter.dateFromString("12:30 pm"), ns::Date { 946729800 });
}

TEST(DateFormatter, ParsesWhatMatchesAndNothingElse)
{
    struct Case {
        const char* pattern;
        const char* text;
        std::optional<double> seconds;
    };
    // The 49 and 50 cases show where two-digit years split: 49 gives a time after 1970, 50 one
    // before it. A weekday that disagrees with the date is not checked, since "Monday" still gives
    // the Sunday. Single-digit month and day are read under MM and dd. Trailing text, missing
    // fields, impossible days such as 2013-02-29, and an empty pattern are all refused.
    const Case cases[] = {
        { "yyyy-MM-dd HH:mm:ss", "2014-03-09 17:05:07", 1394355907 },
        { "HH:mm", "17:05", 946717500 }, // missing fields come from 2000-01-01
        { "yyyy-MM-dd", "2014-3-9", 1394294400 },
        { "yyyyMMddHHmmss", "20140309170507", 1394355907 },
        { "h:mm a", "5:05 pm", 946717500 },
        { "dd MMM yyyy HH:mm:ss", "09 mar 2014 17:05:07", 1394355907 },
        { "EEEE, yyyy-MM-dd HH:mm:ss", "Monday, 2014-03-09 17:05:07", 1394355907 },
        { "HH:mm:ss.SSS", "17:05:07.250", 946717507.25 },
        { "yy-MM-dd", "49-01-01", 2493043200 },
        { "yy-MM-dd", "50-01-01", -631180800 },
        { "yyyy-MM-dd", "2012-02-29", 1330444800 },
        { "yyyy-MM-dd", "2013-02-29", std::nullopt },
        { "yyyy-MM-dd", "2014-02-30", std::nullopt },
        { "yyyy-MM-dd", "2014-13-01", std::nullopt },
        { "yyyy-MM-dd", "2014-00-10", std::nullopt },
        { "yyyy-MM-dd", "2014-03-09 ", std::nullopt },
        { "yyyy-MM-dd", "2014-03", std::nullopt },
        { "yyyy-MM-dd", "", std::nullopt },
        { "HH:mm", "24:00", std::nullopt },
        { "HH:mm", "17:60", std::nullopt },
        { "HH:mm", "17-05", std::nullopt },
        { "HH:mm", "1705", std::nullopt },
        { "h:mm a", "13:05 PM", std::nullopt },
        { "h:mm a", "5:05 XM", std::nullopt },
        { "MMM", "Foo", std::nullopt },
        { "'at' HH", "on 17", std::nullopt },
        { "", "", std::nullopt },
    };
    const ns::TimeZone timeZone = zone("+08:00");
    for (const auto& c : cases) {
        const auto date = ns::DateFormatter(c.pattern, timeZone).dateFromString(c.text);
        // Asserting presence first limits the value comparison to the cases expected to parse.
        ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.pattern << " / " << c.text;
        if (date) {
            EXPECT_EQ(date->secondsSince1970, *c.seconds) << c.pattern << " / " << c.text;
        }
    }
}

TEST(DateFormatter, DatesOutsideTheCalendarGiveEmptyText)
{
    const ns::DateFormatter formatter("yyyy-MM-dd", ns::TimeZone::utc());
    for (const double seconds : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e15,
             -1e15, 253402300800.0 })
        EXPECT_EQ(formatter.stringFromDate(ns::Date { seconds }), "") << seconds;
    // 253402300799 is the last second this formatter prints, 9999-12-31; one second later gives
    // empty text.
    EXPECT_EQ(formatter.stringFromDate(ns::Date { 253402300799.0 }), "9999-12-31");
    // Half a second before the epoch falls on the previous day, so the day is rounded down, not
    // toward zero.
    EXPECT_EQ(formatter.stringFromDate(ns::Date { -0.5 }), "1969-12-31");
}

// The local zone follows the TZ environment variable: this one switches to summer time at 01:00 UTC on
// the last Sunday of March.
class LocalZone : public testing::Test {
protected:
    // The rule string puts the local zone one hour east of UTC in winter and two in summer, for
    // each test of this fixture.
    testing_support::TimeZoneGuard m_zone { "CET-1CEST,M3.5.0,M10.5.0/3" };
};

TEST_F(LocalZone, FormatsAndParsesAcrossDaylightSaving)
{
    struct Case {
        double seconds;
        const char* text;
        int offset;
    };
    // The last two cases are one second apart, yet the local text skips from 01:59:59 to 03:00:00
    // and the offset grows from 3600 to 7200. Parsing each text must give back its own instant.
    const Case cases[] = {
        { 1389787200, "2014-01-15 13:00:00", 3600 },
        { 1405425600, "2014-07-15 14:00:00", 7200 },
        { 1396141199, "2014-03-30 01:59:59", 3600 },
        { 1396141200, "2014-03-30 03:00:00", 7200 },
    };
    const ns::DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    // Built without a zone, the formatter uses the local zone; this checks that before the cases
    // rely on TZ.
    ASSERT_TRUE(formatter.timeZone().isLocal());
    for (const auto& c : cases) {
        const ns::Date date { c.seconds };
        EXPECT_EQ(formatter.stringFromDate(date), c.text);
        EXPECT_EQ(formatter.dateFromString(c.text), date) << c.text;
        EXPECT_EQ(ns::TimeZone::local().secondsFromGMTForDate(date), c.offset) << c.text;
    }
}

} // namespace
