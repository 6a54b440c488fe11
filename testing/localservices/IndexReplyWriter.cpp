/*
 * Builds the index's XML select reply as one string. The header echoes each distinct query
 * parameter once, then each result document lists its fields in stored order as typed elements.
 * Every name and value passes through escape(), which repairs the UTF-8 first, then replaces
 * characters XML forbids, then turns markup characters into entities.
 */
#include "localservices/IndexReplyWriter.h"

#include "foundation/HTMLEntities.h"
#include "foundation/Text.h"

#include <algorithm>

namespace localservices {

namespace {

// U+FFFD encoded in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void appendElement(std::string& out, std::string_view element, std::string_view name, std::string_view value)
{
    out += '<';
    out += element;
    if (!name.empty()) {
        out += " name=\"";
        out += IndexReplyWriter::escape(name);
        out += '"';
    }
    out += '>';
    out += IndexReplyWriter::escape(value);
    out += "</";
    out += element;
    out += '>';
}

} // namespace

std::string IndexReplyWriter::escape(std::string_view text)
{
    // First the characters XML cannot carry at all, then the markup characters as entities.
    const std::string valid = ns::makeValidUTF8(text);
    std::string xmlText;
    xmlText.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        // Control bytes below 0x20, other than tab, newline and carriage return, are not XML
        // characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            xmlText += kReplacement;
        else if (valid.compare(i, 3, "\xEF\xBF\xBE") == 0 || valid.compare(i, 3, "\xEF\xBF\xBF") == 0) {
            // U+FFFE and U+FFFF are not XML characters.
            xmlText += kReplacement;
            // Skips the other two bytes of the three-byte sequence just replaced.
            i += 2;
        } else
            xmlText += c;
    }
    return ns::stringByEscapingHTMLEntities(xmlText);
}

std::string IndexReplyWriter::write(const ServiceRequest& request, const SelectQuery::Result& result)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n<lst name=\"responseHeader\">";
    appendElement(out, "int", "status", "0");
    appendElement(out, "int", "QTime", "0");
    out += "<lst name=\"params\">";
    std::vector<std::string> seen;
    for (const auto& [name, value] : request.query) {
        // Parameters appear in order of their first occurrence; a repeated name is written once,
        // carrying all its values.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        const auto values = request.queryValues(name);
        // One value gives a named <str>; two or more, as in fq=a&fq=b, give a named <arr> holding
        // unnamed <str> elements.
        if (values.size() == 1) {
            appendElement(out, "str", name, values.front());
            continue;
        }
        out += "<arr name=\"" + escape(name) + "\">";
        for (const auto& each : values)
            appendElement(out, "str", "", each);
        out += "</arr>";
    }
    out += "</lst></lst>\n<result name=\"response\" numFound=\"" + std::to_string(result.numFound) + "\" start=\""
        + std::to_string(result.start) + "\">\n";
    // Documents are written in the order the result lists them, without re-sorting.
    for (const IndexDocument* document : result.documents) {
        out += "<doc>";
        for (const auto& field : document->fields)
            appendElement(out, typeGroupName(field.type), field.name, field.value);
        out += "</doc>\n";
    }
    out += "</result>\n</response>\n";
    return out;
}

} // namespace localservices
