#include "store/VersionCompare.h"

#include "foundation/Text.h"

namespace {

// The component of a dotted version up to the next dot, taken off the front of the rest; `more` turns false
// with the last one.
std::string_view takeComponent(std::string_view& rest, bool& more)
{
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) {
        more = false;
        return rest;
    }
    const std::string_view component = rest.substr(0, dot);
    rest.remove_prefix(dot + 1);
    return component;
}

} // namespace

int compareVersions(std::string_view a, std::string_view b)
{
    // An empty text has no components; the shorter version reads as "0" where it has none.
    bool moreA = !a.empty();
    bool moreB = !b.empty();
    while (moreA || moreB) {
        const std::string_view left = moreA ? takeComponent(a, moreA) : std::string_view("0");
        const std::string_view right = moreB ? takeComponent(b, moreB) : std::string_view("0");
        const ns::ComparisonResult order = ns::compare(left, right, ns::NumericSearch);
        if (order != ns::OrderedSame)
            return order;
    }
    return 0;
}
