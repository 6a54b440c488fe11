#pragma once
// JSON reading and writing for reply bodies (the app-deals service) and the local test services.
//
// Reading: objects become dictionaries (a repeated key keeps its last value), arrays arrays, strings texts
// (checked to be UTF-8), numbers without fraction or exponent that fit in 64 bits integers and all other
// numbers reals, true/false bools, null the null value. The input must be exactly one JSON value, white
// space around it allowed. Malformed, truncated or empty input, invalid UTF-8 and nesting deeper than
// kMaxDepth levels answer null and write one log line.
//
// Writing: compact JSON text. Texts are escaped as JSON requires ('"', '\\' and control characters;
// other characters stay as UTF-8); reals are written in their shortest exact form and always read back as
// reals (2.0 is written "2.0"); non-finite reals as null; data as a base64 text; dates as an ISO 8601 UTC
// text with whole seconds ("2013-05-01T08:30:00Z"); objects as null. A tree nested deeper than
// kMaxWriteDepth levels or a text that is not UTF-8 answers an empty text and writes one log line.
//
// Any thread may call it.

#include "foundation/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ns {

class JSON {
public:
    static constexpr int kMaxDepth = 512;
    // The JSON generator's own limit.
    static constexpr int kMaxWriteDepth = 128;

    [[nodiscard]] static Value parse(std::string_view text);
    [[nodiscard]] static Value parse(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string write(const Value& value);
};

} // namespace ns
