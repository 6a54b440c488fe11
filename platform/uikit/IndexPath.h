#pragma once
// The place of a row in a table: a section and a row within it. A plain value (copy freely, any
// thread); index paths order by section, then by row.

#include <compare>
#include <cstdint>
#include <string>

namespace ui {

struct IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;

    static IndexPath indexPathForRow(std::int64_t row, std::int64_t section) { return IndexPath { section, row }; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;

    // "[section, row]", for log lines and the console.
    std::string description() const;
};

} // namespace ui
