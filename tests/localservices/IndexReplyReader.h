#pragma once
// Reads a select reply of the video index back through the XML tree form the app uses: the result's
// numbers and, for each document, its fields by name with their type group and text.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace index_reply {

struct Field {
    std::string group;
    std::optional<std::string> text;
};
using Doc = std::map<std::string, Field>;

struct Parsed {
    bool ok = false; // false when the reply has no "result"
    long long numFound = -1;
    long long start = -1;
    std::vector<Doc> docs;
};

Parsed parseReply(const std::string& body);
// The field's text; empty when the field is absent or has no text.
std::string text(const Doc& doc, const std::string& name);

} // namespace index_reply
