/*
 * Converts between seconds and "hh:mm:ss" texts. Formatting splits each unit into tens and units
 * digits, and parsing weighs the colon-separated parts from the right.
 */
#include "core/NSStringTimeInterval.h"

#include "foundation/Format.h"
#include "foundation/Text.h"

namespace {
constexpr double kOneDay = 86400;
}

std::optional<std::string> NSStringTimeInterval::stringWithTimeInterval(double seconds)
{
    // The bounds are inclusive, so exactly ±86400 s is accepted and becomes "24:00:00".
    if (seconds > kOneDay || seconds < -kOneDay)
        return std::nullopt;
    bool negative = seconds < 0;
    // The magnitude is truncated, so 3725.9 becomes 3725 (1 h, 2 min, 5 s), and -0.5 becomes
    // "-00:00:00".
    long whole = static_cast<long>(negative ? -seconds : seconds);
    long hours = whole / 3600;
    long minutes = (whole % 3600) / 60;
    long secs = whole % 60;
    // Printing each digit on its own gives every field two digits.
    return ns::format(negative ? "-%ld%ld:%ld%ld:%ld%ld" : "%ld%ld:%ld%ld:%ld%ld", hours / 10, hours % 10, minutes / 10,
        minutes % 10, secs / 10, secs % 10);
}

double NSStringTimeInterval::timeIntervalValue(std::string_view text)
{
    std::vector<std::string> parts = ns::split(text, ":");
    std::size_t n = parts.size();
    // Returns 0 when the split yields no parts.
    if (n == 0)
        return 0;
    double value = static_cast<double>(ns::integerValue(parts[n - 1]));
    if (n >= 2)
        value += 60.0 * static_cast<double>(ns::integerValue(parts[n - 2]));
    if (n >= 3)
        value += 3600.0 * static_cast<double>(ns::integerValue(parts[0]));
    return value;
}
