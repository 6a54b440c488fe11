/*
 * Sets TZ and reloads the C library's zone for the guard's life, then restores or removes TZ.
 */
#include "support/TimeZoneGuard.h"

#include <cstdlib>
#include <ctime>

namespace testing_support {

TimeZoneGuard::TimeZoneGuard(const char* zone)
{
    // Copied, since setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ"))
        m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

TimeZoneGuard::~TimeZoneGuard()
{
    if (m_old)
        ::setenv("TZ", m_old->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace testing_support
