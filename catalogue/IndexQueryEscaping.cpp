#include "catalogue/IndexQueryEscaping.h"

namespace {

constexpr std::string_view kIndexQuerySpecials = "+-&|!(){}[]^\"~*?:\\/ \t\r\n";

} // namespace

std::string escapeIndexQueryValue(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (kIndexQuerySpecials.find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}
