/*
 * Compares dotted version texts component by component, numerically, with missing components
 * counted as 0.
 */
#include "downloads/VersionCompare.h"

#include "foundation/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The components of a dotted version; an empty text has none.
std::vector<std::string> versionComponents(std::string_view version)
{
    return version.empty() ? std::vector<std::string> {} : ns::split(version, ".");
}

} // namespace

int compareVersions(std::string_view a, std::string_view b)
{
    std::vector<std::string> left = versionComponents(a);
    std::vector<std::string> right = versionComponents(b);
    const std::size_t length = std::max(left.size(), right.size());
    // Padding with "0" makes "1.2" equal "1.2.0", and an empty text compares as all zeros.
    left.resize(length, "0");
    right.resize(length, "0");
    for (std::size_t index = 0; index < length; ++index) {
        // NumericSearch compares digit runs as numbers, so "10" orders after "9"; the first
        // unequal component's order is the result.
        const ns::ComparisonResult order = ns::compare(left[index], right[index], ns::NumericSearch);
        if (order != ns::OrderedSame)
            return order;
    }
    return 0;
}
