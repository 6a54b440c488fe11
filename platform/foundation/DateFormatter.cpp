/*
 * Formats dates as text and parses text back into dates by a pattern. setDateFormat has tokenize
 * split the pattern once into field tokens and literal runs, and both directions then walk that
 * token list. Formatting turns the seconds into calendar fields with localtime_r for the local
 * zone, or shifts the moment by a fixed offset and uses gmtime_r. Parsing fills fields that start
 * at 2000-01-01, converts them with timegm and then takes away the zone's offset. Reader consumes
 * the input from its front, so each token reads from where the previous one stopped.
 */
#include "foundation/DateFormatter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string_view>

namespace ns {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = { "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December" };
constexpr std::array<std::string_view, 7> kWeekdayNames = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
    "Friday", "Saturday" };
constexpr std::array<std::string_view, 2> kPeriods = { "AM", "PM" };
// Only these characters begin a field in tokenize; any other unquoted character becomes literal
// text.
constexpr std::string_view kFieldLetters = "yMdHhmsSaE";
// Well beyond the years 1 to 9999 in any zone, yet far inside what the time conversions can take.
constexpr double kLargestSeconds = 4e11;

bool isLeapYear(int year)
{
    // Gregorian rule: 2000 is a leap year (divisible by 400), while 1900 is not (divisible by 100
    // but not by 400).
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // month is 1-based and must lie in 1..12; dateFromString has range-checked it before calling.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

long localOffsetAt(std::time_t moment)
{
    std::tm fields {};
    // A failed conversion counts as offset 0, the same as UTC.
    if (!::localtime_r(&moment, &fields))
        return 0;
    // tm_gmtoff is seconds east of UTC with daylight saving included, e.g. 3600 for UTC+1.
    return fields.tm_gmtoff;
}

std::string zeroFilled(long value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower needs unsigned char values, because a negative char other than EOF is undefined
        // behaviour.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Reads a text from the front of what is left of the input.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_text.empty(); }

    bool literal(std::string_view expected)
    {
        // substr clamps to what is left, so a remainder shorter than expected simply fails to
        // match and nothing is consumed.
        if (m_text.substr(0, expected.size()) != expected)
            return false;
        m_text.remove_prefix(expected.size());
        return true;
    }

    // One to maxDigits decimal digits.
    std::optional<long> number(int maxDigits, int* digitsRead = nullptr)
    {
        long value = 0;
        int digits = 0;
        // Stops at maxDigits, at the end or at the first non-digit: "0730" with maxDigits 2 gives
        // 7 and leaves "30" for the next field.
        while (digits < maxDigits && digits < static_cast<int>(m_text.size()) && std::isdigit(static_cast<unsigned char>(m_text[digits]))) {
            value = value * 10 + (m_text[digits] - '0');
            ++digits;
        }
        // No digit means no value, and the input is left untouched.
        if (digits == 0)
            return std::nullopt;
        m_text.remove_prefix(static_cast<std::size_t>(digits));
        if (digitsRead)
            *digitsRead = digits;
        return value;
    }

    // The index of the name (or of its first three letters) that the input starts with, in any letter case.
    template <std::size_t N>
    std::optional<int> name(const std::array<std::string_view, N>& names, bool abbreviated)
    {
        for (std::size_t i = 0; i < N; ++i) {
            // Names are tried in array order and the first match wins; abbreviated, "mar" matches
            // index 2 (March).
            const std::string_view candidate = abbreviated ? names[i].substr(0, 3) : names[i];
            if (equalsIgnoringCase(m_text.substr(0, candidate.size()), candidate)) {
                m_text.remove_prefix(candidate.size());
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

private:
    std::string_view m_text;
};

} // namespace

std::optional<TimeZone> TimeZone::fromString(std::string_view text)
{
    // Only these exact spellings are accepted; lower-case "utc" falls through and fails.
    if (text == "UTC" || text == "GMT" || text == "Z")
        return utc();
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const bool west = text[0] == '-';
    text.remove_prefix(1);
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A colon is skipped only at index 2 of a five-character remainder, so "08:00" passes
        // while "08:0" and "0:800" fail on the non-digit.
        if (i == 2 && text[i] == ':' && text.size() == 5)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        digits.push_back(text[i]);
    }
    if (digits.size() != 2 && digits.size() != 4)
        return std::nullopt;
    const int hours = std::stoi(digits.substr(0, 2));
    const int minutes = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
    // The limit is inclusive: "+18:00" is 1080 minutes and passes, "+18:01" is 1081 and fails, and
    // "+19" fails too.
    if (minutes > 59 || hours * 60 + minutes > 18 * 60)
        return std::nullopt;
    // "-05:30" gives -(18000 + 1800) = -19800.
    const int offset = (hours * 3600 + minutes * 60) * (west ? -1 : 1);
    return fixedOffset(offset);
}

int TimeZone::secondsFromGMTForDate(Date date) const
{
    if (!m_local)
        return m_offset;
    const double seconds = date.secondsSince1970;
    // Outside the convertible range, the local zone's offset counts as 0.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestSeconds)
        return 0;
    // floor picks the second the moment lies in: -0.5 asks about second -1, not 0.
    return static_cast<int>(localOffsetAt(static_cast<std::time_t>(std::floor(seconds))));
}

DateFormatter::DateFormatter(std::string_view dateFormat, TimeZone timeZone)
    : m_timeZone(timeZone)
{
    setDateFormat(dateFormat);
}

void DateFormatter::setDateFormat(std::string_view dateFormat)
{
    m_dateFormat = std::string(dateFormat);
    m_tokens = tokenize(dateFormat);
}

std::vector<DateFormatter::Token> DateFormatter::tokenize(std::string_view format)
{
    std::vector<Token> tokens;
    auto appendLiteral = [&tokens](std::string_view text) {
        // Consecutive literal characters merge into one token, and only a field token in between
        // starts a new literal token.
        if (tokens.empty() || tokens.back().letter != 0)
            tokens.push_back(Token {});
        tokens.back().literal += text;
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '\'') {
            if (i + 1 < format.size() && format[i + 1] == '\'') {
                // A doubled quote outside quotes is one literal quote and does not open quoted
                // text.
                appendLiteral("'");
                i += 2;
                continue;
            }
            // Quoted text runs to the next lone quote, or to the end when none comes.
            ++i;
            // "'at' h" yields literal "at " (the quoted text merges with the following space) and
            // then the field h.
            while (i < format.size()) {
                if (format[i] == '\'') {
                    if (i + 1 < format.size() && format[i + 1] == '\'') {
                        appendLiteral("'");
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                appendLiteral(format.substr(i, 1));
                ++i;
            }
            continue;
        }
        if (kFieldLetters.find(c) == std::string_view::npos) {
            appendLiteral(format.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t end = i;
        // Counts the run of one letter: "yyyy-MM" gives y×4, literal "-", M×2.
        while (end < format.size() && format[end] == c)
            ++end;
        tokens.push_back(Token { c, static_cast<int>(end - i), {} });
        i = end;
    }
    return tokens;
}

std::string DateFormatter::stringFromDate(Date date) const
{
    const double seconds = date.secondsSince1970;
    // Rejects NaN, infinities and moments beyond ±4e11 seconds before any time_t conversion.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestSeconds)
        return {};
    // floor keeps the fraction in [0, 1): -1.25 s gives whole -2 and fraction 0.75.
    const double whole = std::floor(seconds);
    const double fraction = seconds - whole;
    std::time_t moment = static_cast<std::time_t>(whole);
    std::tm fields {};
    if (m_timeZone.isLocal()) {
        if (!::localtime_r(&moment, &fields))
            return {};
    } else {
        // A fixed offset is added to the moment, and the result is read as UTC: moment 0 at +08:00
        // reads 1970-01-01 08:00.
        moment += m_timeZone.secondsFromGMTForDate(date);
        if (!::gmtime_r(&moment, &fields))
            return {};
    }
    const long year = fields.tm_year + 1900L;
    // The seconds bound lets years beyond 1..9999 through, so the calendar year is checked here.
    if (year < 1 || year > 9999)
        return {};

    std::string text;
    for (const Token& token : m_tokens) {
        const int n = token.count;
        switch (token.letter) {
        case 0:
            text += token.literal;
            break;
        case 'y':
            // "yy" keeps the last two digits (2024 → "24"); any other count fills to at least n
            // digits, so "y" prints the whole year.
            text += n == 2 ? zeroFilled(year % 100, 2) : zeroFilled(year, n);
            break;
        case 'M':
            // Four or more letters give the full name, three give its first three letters, and one
            // or two give the number.
            if (n >= 4)
                text += kMonthNames[static_cast<std::size_t>(fields.tm_mon)];
            else if (n == 3)
                text += kMonthNames[static_cast<std::size_t>(fields.tm_mon)].substr(0, 3);
            else
                text += zeroFilled(fields.tm_mon + 1, n);
            break;
        case 'd':
            text += zeroFilled(fields.tm_mday, n);
            break;
        case 'H':
            text += zeroFilled(fields.tm_hour, n);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            text += zeroFilled(fields.tm_hour % 12 == 0 ? 12 : fields.tm_hour % 12, n);
            break;
        case 'm':
            text += zeroFilled(fields.tm_min, n);
            break;
        case 's':
            text += zeroFilled(fields.tm_sec, n);
            break;
        case 'S': {
            // Rounded, not cut: a stored .123 is often .12299999…
            const int digits = n > 9 ? 9 : n;
            const long scale = static_cast<long>(std::pow(10, digits));
            // The cap stops rounding from carrying into a new digit: .9996 under "SSS" rounds to
            // 1000, which becomes 999.
            const long value = std::min(static_cast<long>(std::lround(fraction * static_cast<double>(scale))), scale - 1);
            text += zeroFilled(value, digits);
            text.append(static_cast<std::size_t>(n - digits), '0');
            break;
        }
        case 'a':
            text += fields.tm_hour < 12 ? "AM" : "PM";
            break;
        case 'E': {
            const std::string_view name = kWeekdayNames[static_cast<std::size_t>(fields.tm_wday)];
            text += n >= 4 ? name : name.substr(0, 3);
            break;
        }
        }
    }
    return text;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const
{
    if (m_tokens.empty())
        return std::nullopt;
    Reader reader(text);
    long year = 2000, month = 1, day = 1, hour24 = 0, minute = 0, second = 0;
    long hour12 = 0; // 0 while no 12-hour field was read
    bool afternoon = false;
    double fraction = 0;
    // A field of up to two digits whose value must lie within [lowest, highest].
    auto twoDigitField = [&reader](long lowest, long highest) -> std::optional<long> {
        // Up to two digits are read whatever the letter count, so "d" and "dd" both accept "5" and
        // "05".
        const std::optional<long> read = reader.number(2);
        if (!read || *read < lowest || *read > highest)
            return std::nullopt;
        return read;
    };

    for (const Token& token : m_tokens) {
        const int n = token.count;
        std::optional<long> value;
        switch (token.letter) {
        case 0:
            if (!reader.literal(token.literal))
                return std::nullopt;
            continue;
        case 'y':
            if (n == 2) {
                value = reader.number(2);
                if (value)
                    *value += *value < 50 ? 2000 : 1900;
            } else {
                // Other counts read up to four digits, or up to n (at most nine) for five letters
                // or more; the range check below still rejects anything above 9999.
                value = reader.number(n > 4 ? (n > 9 ? 9 : n) : 4);
            }
            if (!value || *value < 1 || *value > 9999)
                return std::nullopt;
            year = *value;
            continue;
        case 'M':
            if (n >= 3) {
                // Exactly "MMM" matches the three-letter form; "MMMM" or longer needs the full
                // name.
                const auto index = reader.name(kMonthNames, n == 3);
                if (!index)
                    return std::nullopt;
                month = *index + 1;
                continue;
            }
            if (!(value = twoDigitField(1, 12)))
                return std::nullopt;
            month = *value;
            continue;
        case 'd':
            if (!(value = twoDigitField(1, 31)))
                return std::nullopt;
            day = *value;
            continue;
        case 'H':
            if (!(value = twoDigitField(0, 23)))
                return std::nullopt;
            hour24 = *value;
            // A 24-hour field clears any 12-hour hour read before it, so the later of the two
            // wins.
            hour12 = 0;
            continue;
        case 'h':
            if (!(value = twoDigitField(1, 12)))
                return std::nullopt;
            hour12 = *value;
            continue;
        case 'm':
        case 's':
            if (!(value = twoDigitField(0, 59)))
                return std::nullopt;
            (token.letter == 'm' ? minute : second) = *value;
            continue;
        case 'S': {
            int digits = 0;
            value = reader.number(n > 9 ? 9 : n, &digits);
            if (!value)
                return std::nullopt;
            // Scales by the digits actually read: "5" under "SSS" is 0.5, and "050" is 0.05.
            fraction = static_cast<double>(*value) / std::pow(10, digits);
            continue;
        }
        case 'a':
            // kPeriods index 1 is "PM"; any other match leaves the time in the morning.
            if (const auto period = reader.name(kPeriods, false))
                afternoon = *period == 1;
            else
                return std::nullopt;
            continue;
        case 'E':
            // The weekday is consumed but never compared with the date.
            if (!reader.name(kWeekdayNames, n < 4))
                return std::nullopt;
            continue;
        }
    }
    // The day is checked against its month only after all fields are read, because the fields may
    // come in any order: 2023-02-29 fails, while 2024-02-29 passes.
    if (!reader.atEnd() || day > daysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return std::nullopt;
    if (hour12 != 0)
        hour24 = hour12 % 12 + (afternoon ? 12 : 0);

    std::tm fields {};
    fields.tm_year = static_cast<int>(year - 1900);
    fields.tm_mon = static_cast<int>(month - 1);
    fields.tm_mday = static_cast<int>(day);
    fields.tm_hour = static_cast<int>(hour24);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = static_cast<int>(second);
    // timegm reads the wall-clock fields as if they were UTC; the zone's offset is taken away
    // below.
    const std::time_t asUTC = ::timegm(&fields);
    std::time_t moment = asUTC;
    if (m_timeZone.isLocal()) {
        // The offset depends on the moment it is asked for: take the one in force an offset earlier, and
        // once more when that moment lies in another offset (a daylight-saving change between the two).
        const long firstOffset = localOffsetAt(asUTC);
        // Wall time 10:00 in a zone at UTC+1 gives firstOffset 3600 and moment 09:00 UTC; the
        // second lookup catches a daylight-saving change between the two moments.
        moment = asUTC - firstOffset;
        const long secondOffset = localOffsetAt(moment);
        if (secondOffset != firstOffset)
            moment = asUTC - secondOffset;
    } else {
        // A fixed offset does not depend on the date, so the default Date serves.
        moment -= m_timeZone.secondsFromGMTForDate(Date {});
    }
    // The fraction is added after conversion, since timegm works in whole seconds.
    return Date { static_cast<double>(moment) + fraction };
}

} // namespace ns
