/*
 * Clamps code-point ranges to a text and splices replacement text into a range.
 */
#include "uikit/TextRange.h"

#include "foundation/Text.h"

#include <algorithm>

namespace ui {

TextRange TextRange::clampedTo(std::size_t textLength) const
{
    const std::size_t start = std::min(location, textLength);
    // start never exceeds textLength, so the subtraction cannot wrap.
    return TextRange { start, std::min(length, textLength - start) };
}

std::string replacingTextRange(std::string_view text, TextRange range, std::string_view replacement)
{
    return ns::substringToIndex(text, range.location) + std::string(replacement)
        + ns::substringFromIndex(text, range.location + range.length);
}

} // namespace ui
