#pragma once
// Deterministic text measurement, so that layout that depends on text can be tested: a CJK or other
// full-width character is one font size wide, any other character 0.55 of the size; a line is 1.2 times
// the size high. Text wraps at spaces (a word wider than the line breaks between characters), between
// full-width characters, and always at a line feed. Measured sizes are rounded up to whole points.
// Pure functions; any thread.

#include "uikit/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Font;

// The platform's text alignment values.
enum class TextAlignment : std::int64_t { Left = 0, Center = 1, Right = 2, Justified = 3 };

// The platform's line break modes.
enum class LineBreakMode : std::int64_t {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};

class TextMetrics {
public:
    // The share of the font size that a character which is not full-width takes.
    static constexpr double kNarrowWidth = 0.55;
    static constexpr double kLineHeightFactor = 1.2;

    // Whether the code point is drawn full width (CJK ideographs, kana, hangul, full-width forms...).
    static bool isFullWidth(std::uint32_t codePoint);
    // The advance of one code point at the size, unrounded.
    static double advance(std::uint32_t codePoint, double fontSize);
    // The advance of the text on one line (line feeds count as nothing), unrounded.
    static double widthOfLine(std::string_view text, double fontSize);

    // The lines the text takes in the width (0 or less: no limit), in the mode: CharacterWrap breaks
    // between any characters, every other mode wraps words. maxLines 0 means no limit; with a limit the
    // lines past it are dropped (the caller truncates the last one as it wants).
    static std::vector<std::string> wrap(
        std::string_view text, double fontSize, double width, LineBreakMode mode, std::size_t maxLines = 0);

    // One line made to fit the width: Head, Middle and TailTruncation put "…" where characters were left
    // out; any other mode cuts characters from the end.
    static std::string fitLine(std::string_view line, double fontSize, double width, LineBreakMode mode);

    // The size of the text on one line (line feeds ignored).
    static Size sizeWithFont(std::string_view text, const Font& font);
    // The size of the text wrapped into the constraint's width and cut to the whole lines its height holds
    // (always at least one line for non-empty text). The width is that of the widest line.
    static Size sizeWithFont(std::string_view text, const Font& font, Size constrainedToSize, LineBreakMode mode);
};

} // namespace ui
