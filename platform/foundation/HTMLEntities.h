#pragma once
// Decoding of HTML character references in texts taken from web pages and service replies, and escaping of
// texts put into HTML the app writes. Any thread may call them.

#include <string>
#include <string_view>

namespace ns {

// One left-to-right pass that replaces the named references of HTML 4 (amp, lt, gt, quot, apos, nbsp, the
// Latin-1 set, the typographic set such as hellip, mdash, ndash, lsquo, rdquo, middot, euro, trade) and
// the numeric ones ("&#9733;", "&#x2605;") by their characters. A reference needs its ";". Unknown names,
// malformed references and numbers that are no character (0, surrogates, beyond U+10FFFF) stay as they
// stand. Decoded text is not decoded again: "&amp;lt;" gives "&lt;".
std::string stringByDecodingHTMLEntities(std::string_view text);

// The text with "&", "<", ">", '"' and "'" written as references, so that it stands as text in an element or
// a quoted attribute and can never add markup of its own.
std::string stringByEscapingHTMLEntities(std::string_view text);

} // namespace ns
