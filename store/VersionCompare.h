#pragma once
// The version comparison of the system: -1 when a is older, 0 when equal, 1 when a is newer. Both texts split
// at "."; the shorter list is filled up with "0" components; components compare pairwise with the numeric text
// comparison (runs of digits by value, other characters by code point, letter case counting). An empty text
// has no components (so it equals "0.0"). InstallationManager::compareVersions answers the same for the
// rest of the system; the installation manager's collaborators use this one. Any thread.

#include <string_view>

int compareVersions(std::string_view a, std::string_view b);
