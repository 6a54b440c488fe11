#pragma once
// Header fields of a request or a reply: names compare without regard to letter case, so a lookup of
// "content-length" finds "Content-Length". A reply that repeats a field keeps the values joined by ", ",
// except Content-Length: a reply may repeat it only with the same value, kept once (two different
// lengths fail the transfer as a malformed reply).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace http {

struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

using Headers = std::map<std::string, std::string, CaseInsensitiveLess>;

// The value of a field, or nothing when the field is absent.
std::optional<std::string> headerValue(const Headers& headers, std::string_view name);

} // namespace http
