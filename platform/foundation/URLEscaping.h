#pragma once
// Percent-escaping of texts for URLs, in UTF-8 with uppercase hex digits ("%E4%B8%AD"). Any thread may
// call these.
//
// Two forms:
// - the whole-address form escapes what may not stand in an address (controls, space, non-ASCII bytes,
//   and " % < > \ ^ ` { | }) and keeps the reserved characters : / ? # [ ] @ ! $ & ' ( ) * + , ; = as they
//   stand, so the address keeps its structure; a "&" or "=" inside a value still acts as query syntax.
// - the component form escapes everything but A-Z a-z 0-9 - . _ ~; it is the form for a value put into a
//   query (search text, ids, addresses), so that the value cannot change the query around it.

#include <string>
#include <string_view>

namespace ns {

// The whole-address form: "a b&c=d/e?f" -> "a%20b&c=d/e?f".
std::string stringByAddingPercentEscapesUsingEncoding(std::string_view text);
// The component form: "a b&c=d/e?f" -> "a%20b%26c%3Dd%2Fe%3Ff".
std::string stringByAddingPercentEscapesForComponent(std::string_view text);
// Every "%" followed by two hex digits becomes that byte; any other "%" stays as it stands, and "+" stays
// "+". Bytes that do not decode as UTF-8 come out as U+FFFD.
std::string stringByReplacingPercentEscapesUsingEncoding(std::string_view text);

} // namespace ns
