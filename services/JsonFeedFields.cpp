/*
 * Reads typed values out of parsed JSON feed elements. objectElements turns a body into its object
 * elements, and the three field readers accept a JSON number or a text for numbers. Anything else
 * gives 0 for a number field and no text for a text field.
 */
#include "services/JsonFeedFields.h"

#include "foundation/JSON.h"
#include "foundation/Text.h"

#include <algorithm>
#include <limits>

std::int32_t JsonFeedFields::intField(const ns::Value& element, std::string_view key)
{
    const ns::Value& field = element[key];
    // A numeric text goes through ns::intValue, the same text-to-number reading the comment parser
    // uses.
    if (field.isText())
        return ns::intValue(field.asText());
    if (!field.isNumber())
        return 0;
    // A wide number is clamped rather than cut, so 3000000000 gives 2147483647 and -3000000000
    // gives -2147483648.
    const std::int64_t wide = field.integerValue();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

double JsonFeedFields::doubleField(const ns::Value& element, std::string_view key)
{
    const ns::Value& field = element[key];
    return field.isText() || field.isNumber() ? field.doubleValue() : 0.0;
}

std::optional<std::string> JsonFeedFields::textField(const ns::Value& element, std::string_view key)
{
    const ns::Value& field = element[key];
    if (field.isText())
        return field.asText();
    if (field.isNumber())
        return field.stringValue();
    return std::nullopt;
}

ns::Array JsonFeedFields::objectElements(const ns::Data& body)
{
    ns::Array elements;
    if (body.empty())
        return elements;
    ns::Value document = ns::JSON::parse(std::span<const std::uint8_t>(body.data(), body.size()));
    if (!document.isArray())
        return elements;
    // The parsed document is local, so its elements are moved out instead of copied.
    for (ns::Value& element : document.mutableArray()) {
        if (element.isDictionary())
            elements.push_back(std::move(element));
    }
    return elements;
}

