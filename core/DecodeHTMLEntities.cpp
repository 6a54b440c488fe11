/*
 * Decodes the text with one replaceAll pass per table entry.
 */
#include "core/DecodeHTMLEntities.h"

#include "foundation/Text.h"

#include <array>
#include <utility>

std::string DecodeHTMLEntities(std::string_view text)
{
    // Order matters: with "&amp;" first, "&amp;#39;" becomes "&#39;" and then "'" in the next
    // pass.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities { {
        { "&amp;", "&" },
        { "&#39;", "'" },
        { "&#34;", "\"" },
        { "&#169;", "\u00A9" },
        { "&lt;", "<" },
        { "&gt;", ">" },
    } };
    std::string decoded(text);
    for (const auto& [entity, character] : kEntities)
        decoded = ns::replaceAll(decoded, entity, character);
    return decoded;
}
