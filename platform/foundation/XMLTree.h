#pragma once
// The XML tree form that replies of the video index, detail and resolver services are read through.
//
// Every element becomes a dictionary holding
//  - each attribute under its name, its value as a text;
//  - each child element under the child's name: the child's dictionary when the element has one child of
//    that name, an array of the children's dictionaries in document order when it has two or more (a child
//    whose name is also an attribute's name takes the attribute's place);
//  - its text, all character data directly inside it concatenated as it stands, under kTextKey; the key is
//    absent when the element has no text or only white space (the white space that indents a document).
// The answer is the dictionary of the document's root element. Names are used as written (no namespace
// processing); external entities are never loaded.
//
// Malformed, truncated or empty input, and elements nested deeper than kMaxDepth levels, answer null and
// write one log line. Built straight from the parser's events, without an intermediate document.
// Any thread may call it.

#include "foundation/Value.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ns {

class XMLTree {
public:
    static constexpr std::string_view kTextKey = "___Entity_Value___";
    static constexpr int kMaxDepth = 512;

    [[nodiscard]] static Value parse(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static Value parse(std::string_view text);
};

} // namespace ns
