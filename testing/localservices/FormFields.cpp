/*
 * Parses a form body once into name/value pairs kept in body order, then answers each lookup by a
 * linear scan that stops at the first match. A repeated name therefore yields its first value.
 * number() builds on text() and accepts only a whole signed decimal.
 */
#include "localservices/FormFields.h"

#include "foundation/Text.h"
#include "foundation/URLEscaping.h"

#include <charconv>

namespace localservices {

namespace {

std::string decodedFormPart(std::string_view part)
{
    // '+' becomes a blank before percent-decoding, so an escaped %2B still decodes to a literal
    // plus.
    return ns::stringByReplacingPercentEscapesUsingEncoding(ns::replaceAll(part, "+", " "));
}

std::optional<std::int64_t> signedNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text and any leftover characters, so "12a" or " 12" give nothing, as does a
    // value beyond the int64 range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

FormFields::FormFields(std::string_view body)
{
    if (body.empty())
        return;
    for (const std::string& pair : ns::split(body, "&")) {
        const auto equals = pair.find('=');
        // Only the first '=' splits, so "a=b=c" gives the value "b=c"; a pair with no '=' keeps
        // its name with an empty value.
        if (equals == std::string::npos)
            m_fields.emplace_back(decodedFormPart(pair), std::string());
        else
            m_fields.emplace_back(decodedFormPart(std::string_view(pair).substr(0, equals)), decodedFormPart(pair.substr(equals + 1)));
    }
}

std::optional<std::string> FormFields::text(std::string_view name) const
{
    for (const auto& [key, value] : m_fields) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> FormFields::number(std::string_view name) const
{
    const auto value = text(name);
    return value ? signedNumber(*value) : std::nullopt;
}

} // namespace localservices
