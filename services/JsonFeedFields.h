#pragma once
// How the JSON list feeds read one field of an element: numbers from a JSON number or a numeric text
// alike, texts as they stand. Shared by the feed parsers; pure functions, any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class JsonFeedFields {
public:
    // The field as a 32-bit integer (clamped); 0 when absent or not a number.
    static std::int32_t intField(const ns::Value& element, std::string_view key);
    // The field as a double; 0 when absent or not a number.
    static double doubleField(const ns::Value& element, std::string_view key);
    // The field's text; a number or bool gives its decimal text; absent, null or a container gives nothing.
    static std::optional<std::string> textField(const ns::Value& element, std::string_view key);
    // The elements of a feed body that are objects, in order. A body that is empty, not JSON, or not an
    // array gives none; elements that are not objects are passed over.
    static ns::Array objectElements(const ns::Data& body);
};

