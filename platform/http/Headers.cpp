/*
 * Case-blind ordering for the header map, and a field lookup built on that ordering.
 */
#include "http/Headers.h"

#include <algorithm>
#include <cctype>

namespace http {

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Casting to unsigned char keeps tolower defined for bytes above 127; "ETag" and "etag"
        // then compare equal, neither less.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> headerValue(const Headers& headers, std::string_view name)
{
    auto found = headers.find(name);
    if (found == headers.end())
        return std::nullopt;
    return found->second;
}

} // namespace http
