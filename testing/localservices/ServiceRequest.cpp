#include "localservices/ServiceRequest.h"

#include "foundation/Text.h"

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

} // namespace localservices
