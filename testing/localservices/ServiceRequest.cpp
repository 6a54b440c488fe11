/*
 * Looks up the request's query parameters and headers by name and vets its Host header. Query
 * names must match exactly, while header names match without regard to case. Where a name repeats,
 * queryValue and header take the first pair, and queryValues gathers every value in arrival order.
 */
#include "localservices/ServiceRequest.h"

#include "foundation/Text.h"

#include <algorithm>
#include <cctype>

namespace localservices {

std::vector<std::string> ServiceRequest::queryValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : query) {
        if (key == name)
            values.push_back(value);
    }
    return values;
}

std::optional<std::string> ServiceRequest::queryValue(std::string_view name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> ServiceRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (ns::caseInsensitiveCompare(key, name) == ns::OrderedSame)
            return value;
    }
    return std::nullopt;
}

std::string ServiceRequest::host() const
{
    constexpr std::size_t kMaxHostLength = 64;
    const std::string value = header("Host").value_or("");
    // An absent or empty header, one of 65 or more characters, or one holding a blank or a slash
    // falls back to the loopback address; "localhost:8080" passes as it stands.
    const bool plain = !value.empty() && value.size() <= kMaxHostLength && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-';
    });
    return plain ? value : "127.0.0.1";
}

} // namespace localservices
