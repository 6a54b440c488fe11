#pragma once
// Sets the local time zone (the TZ environment variable, in its POSIX form such as "CST-8") for the guard's
// life, and puts back what was there (or no TZ at all) when it ends. The main thread of a test only: the
// environment is the process's.

#include <optional>
#include <string>

namespace testing_support {

class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone);
    ~TimeZoneGuard();
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace testing_support
