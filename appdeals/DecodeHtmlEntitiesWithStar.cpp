#include "appdeals/DecodeHtmlEntitiesWithStar.h"

#include "foundation/Text.h"

#include <string_view>
#include <utility>

std::string DecodeHtmlEntitiesWithStar(const std::string& text)
{
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        { "&amp;", "&" },
        { "&#39;", "'" },
        { "&#34;", "\"" },
        { "&#169;", "\u00A9" },
        { "&lt;", "<" },
        { "&gt;", ">" },
        { "&#9733;", "\u2605" },
    };
    std::string decoded = text;
    for (const auto& [entity, character] : kEntities)
        decoded = ns::replaceAll(decoded, entity, character);
    return decoded;
}
