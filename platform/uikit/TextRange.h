#pragma once
// A range of a text in code points, as the text-editing delegates are told which characters change.

#include <cstddef>

namespace ui {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

} // namespace ui
