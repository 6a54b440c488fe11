#pragma once
// The fields of an "application/x-www-form-urlencoded" body, percent-decoded ("+" is a blank), in order.
// A plain value; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservices {

class FormFields {
public:
    explicit FormFields(std::string_view body);

    // The first value of the field, or nothing.
    std::optional<std::string> text(std::string_view name) const;
    // The first value of the field read as a whole decimal number, or nothing.
    std::optional<std::int64_t> number(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

} // namespace localservices
