#pragma once
// Internal to the foundation's XML readers: hands a whole document to an expat parser.

#include <cstdint>
#include <span>
#include <string>

struct XML_ParserStruct;

namespace ns {

// Parses all bytes as one final document, in slices small enough for expat's int lengths. Answers whether
// expat accepted everything (false also when a handler stopped the parser).
bool parseWholeDocument(XML_ParserStruct* parser, std::span<const std::uint8_t> bytes);

// Why the parse failed, with the line and column reached: the reason a handler gave, else expat's own.
std::string parseErrorText(XML_ParserStruct* parser, const std::string& handlerReason);

} // namespace ns
