// The version comparison of the system.

#include "downloads/InstallationManager.h"

#include <gtest/gtest.h>

namespace version_compare_tests {

TEST(VersionCompareTest, VersionsCompareComponentByComponentWithNumbersByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        { "1.0", "1", 0 },
        { "1", "1.0.0", 0 },
        { "1.10", "1.9", 1 },
        { "2", "10", -1 },
        { "1.0.1", "1.0", 1 },
        { "1.0", "1.0.1", -1 },
        { "1.a", "1.b", -1 },
        { "", "0.0", 0 },
        { "", "0.1", -1 },
        { "0.1", "", 1 },
        { "", "", 0 },
        // Letter case counts: capitals come before small letters.
        { "1.B", "1.a", -1 },
        { "1.2b", "1.2a", 1 },
        { "1.2", "1.2a", -1 },
        // Leading zeros do not change a number; long runs of digits compare by value, not by overflow.
        { "1.02", "1.2", 0 },
        { "1.007", "1.7.0", 0 },
        { "1.99999999999999999999", "1.100000000000000000000", -1 },
        { "3.0.1", "3.0.0.9", 1 },
        { "2.1", "2.1.0.0.0", 0 },
        // An empty component is older than a number.
        { "1..2", "1.0.2", -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallationManager::compareVersions(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(InstallationManager::compareVersions(c.b, c.a), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

} // namespace version_compare_tests
