#pragma once
// A range of a text in code points, as the text-editing delegates are told which characters change, and
// the editing the text views share: cutting a range to a text and replacing its code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;

    // The range cut to a text of the length (in code points): it starts at the end at the latest and
    // ends there at the latest.
    TextRange clampedTo(std::size_t textLength) const;
};

// The text with the code points of the range (which lies inside the text) replaced.
std::string replacingTextRange(std::string_view text, TextRange range, std::string_view replacement);

} // namespace ui
