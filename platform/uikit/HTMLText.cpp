/*
 * Turns HTML into plain lines with one forward scan: text characters gather in the current line,
 * tags are skipped, and tags that start a line close the current one. Closing a line decodes its
 * character references and trims it, and the line is kept only if something is left.
 */
#include "uikit/HTMLText.h"

#include "foundation/HTMLEntities.h"
#include "foundation/Text.h"

#include <cctype>
#include <vector>

namespace ui {

namespace {

bool startsLine(std::string_view tag)
{
    static constexpr std::string_view kLineTags[] = { "br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
        "blockquote", "pre", "hr", "table", "ul", "ol" };
    for (const auto name : kLineTags)
        if (tag == name)
            return true;
    return false;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

std::string readableTextOfHTML(std::string_view html)
{
    std::vector<std::string> lines;
    std::string line;
    auto endLine = [&] {
        std::string decoded = ns::trimWhitespace(ns::stringByDecodingHTMLEntities(line));
        if (!decoded.empty())
            lines.push_back(std::move(decoded));
        line.clear();
    };
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c != '<') {
            // White space reads as one space.
            if (isSpace(c)) {
                // Leading white space is dropped and each run collapses to one space, so "a \n\t
                // b" becomes "a b".
                if (!line.empty() && line.back() != ' ')
                    line += ' ';
            } else {
                line += c;
            }
            ++at;
            continue;
        }
        if (html.compare(at, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", at + 4);
            // A comment with no closing "-->" swallows the rest of the input.
            at = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        std::size_t nameStart = at + 1;
        // A closing tag such as </p> starts a line just as its opening tag does.
        if (nameStart < html.size() && html[nameStart] == '/')
            ++nameStart;
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        // In "a < b" the "<" is followed by a space, so it stays in the text.
        if (nameEnd == nameStart) {
            // A "<" that starts no tag is text.
            line += c;
            ++at;
            continue;
        }
        // The tag ends at the first ">" outside a quoted attribute value.
        std::size_t end = nameEnd;
        char quote = 0;
        while (end < html.size() && (quote || html[end] != '>')) {
            if (quote && html[end] == quote)
                quote = 0;
            else if (!quote && (html[end] == '"' || html[end] == '\''))
                quote = html[end];
            ++end;
        }
        // Names are compared in lower case, so <BR> counts too; attributes play no part.
        if (startsLine(ns::lowercase(html.substr(nameStart, nameEnd - nameStart))))
            endLine();
        // A tag with no ">" runs to the end of the input.
        at = end < html.size() ? end + 1 : html.size();
    }
    endLine();
    return ns::join(lines, "\n");
}

} // namespace ui
