/*
 * Measures and lays out text with fixed advances per character. decode splits UTF-8 into glyphs
 * that carry their byte offsets, advance gives each code point's width, and widthOfLine sums those
 * widths. wrap splits the text into paragraphs at line feeds and passes each one to wrapParagraph.
 * wrapParagraph walks the glyphs, adding up width, and breaks at the last space or full-width
 * boundary, appending to one vector shared by all paragraphs until maxLines is reached. fitLine
 * keeps the glyphs that fit from the front, the back or both ends, joined around an ellipsis, and
 * sizeWithFont turns the lines into a size rounded up by ceilPoints.
 */
#include "uikit/TextMetrics.h"

#include "foundation/Text.h"
#include "uikit/Font.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Tolerance for comparing summed advances, so a width equal to the limit up to floating-point
// error still fits.
constexpr double kEpsilon = 1e-9;
constexpr std::uint32_t kReplacement = 0xFFFD;
// In truncating modes its width is reserved before any glyph is kept, and it is appended between
// the kept parts.
const std::string kEllipsis = "\u2026";

// One code point of a text and where its bytes are.
struct Glyph {
    // The decoded value, or kReplacement for a byte that starts no well-formed sequence.
    std::uint32_t codePoint;
    // Byte index of the glyph's first byte in the decoded text.
    std::size_t offset;
    // Bytes the glyph covers, from 1 to 4; a replaced byte covers exactly 1.
    std::size_t length;
};

// Decodes UTF-8; a byte that does not start a well-formed sequence stands for itself as U+FFFD, so any
// input gives glyphs that cover every byte exactly once.
std::vector<Glyph> decode(std::string_view text)
{
    std::vector<Glyph> glyphs;
    // There is at most one glyph per byte, so reserving the byte count means the vector never
    // grows.
    glyphs.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        std::uint32_t codePoint = lead;
        if (lead >= 0x80) {
            // The lead byte chooses the sequence length; 0 marks a byte that cannot lead, such as
            // a continuation byte or a lead below 0xC2.
            length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
            // A short or malformed sequence uses up only its lead byte, so decoding resumes at the
            // next byte and the bytes that follow get glyphs of their own.
            if (length == 0 || at + length > text.size() || !ns::isValidUTF8(text.substr(at, length))) {
                length = 1;
                codePoint = kReplacement;
            } else {
                // Keeps the payload bits of the lead byte, then each continuation byte shifts in
                // its low six bits; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
                codePoint = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
                for (std::size_t k = 1; k < length; ++k)
                    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
            }
        }
        glyphs.push_back({ codePoint, at, length });
        at += length;
    }
    return glyphs;
}

bool isBreakingSpace(std::uint32_t codePoint)
{
    // These count as spaces both as break opportunities and when trimming line ends.
    return codePoint == ' ' || codePoint == '\t' || codePoint == 0x3000;
}

double ceilPoints(double value)
{
    // Takes 1e-6 off before rounding up, so a sum such as 12.0000001 gives 12 rather than 13.
    return std::ceil(value - 1e-6);
}

// The bytes of glyphs [from, to) as a view into text; it is empty for an empty range and stays
// valid only while text does.
std::string_view slice(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to)
{
    if (from >= to)
        return {};
    const std::size_t begin = glyphs[from].offset;
    // The end is the last glyph's offset plus its length, so a multi-byte last glyph is taken
    // whole.
    const std::size_t end = glyphs[to - 1].offset + glyphs[to - 1].length;
    return text.substr(begin, end - begin);
}

// The glyph index just past the line's last glyph that is not a space.
std::size_t trimmedEnd(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to)
{
    while (to > from && isBreakingSpace(glyphs[to - 1].codePoint))
        --to;
    return to;
}

// Appends one paragraph's lines, which contain no line feed, to lines; lines is shared across
// paragraphs, so maxLines counts every line so far. A width of 0 or less never breaks.
void wrapParagraph(std::string_view paragraph, double fontSize, double width, LineBreakMode mode, std::size_t maxLines,
    std::vector<std::string>& lines)
{
    const std::vector<Glyph> glyphs = decode(paragraph);
    const std::size_t count = glyphs.size();
    std::size_t start = 0;
    std::size_t at = 0;
    double lineWidth = 0;
    std::size_t lastBreak = 0; // a break opportunity after start, or 0 for none
    while (at < count) {
        // Checked on every step because each break adds a line; glyphs left once the limit is
        // reached are dropped.
        if (maxLines && lines.size() >= maxLines)
            return;
        const std::uint32_t codePoint = glyphs[at].codePoint;
        const double advance = TextMetrics::advance(codePoint, fontSize);
        if (isBreakingSpace(codePoint)) {
            // Spaces hang at the end of a line and never push it over.
            lineWidth += advance;
            // The break falls after the space, so the space stays at the end of the line it
            // closes, where trimmedEnd removes it.
            lastBreak = at + 1;
            ++at;
            continue;
        }
        // A line may start before a full-width character, unless that character is already the
        // line's first glyph.
        if (TextMetrics::isFullWidth(codePoint) && at > start)
            lastBreak = at;
        // at > start means every line takes at least one glyph, so a glyph wider than the width
        // sits alone on its line and the loop always moves forward.
        if (width > 0 && lineWidth + advance > width + kEpsilon && at > start) {
            // Word wrapping goes back to the last break opportunity; without one, or in
            // CharacterWrap, the break falls before the glyph that overflowed. E.g. width 20 at
            // size 10, so 5.5 per letter: in "ab cd", the letters a and b plus the space reach
            // 16.5, c would make 22, so the line is "ab" and the next one starts at c.
            std::size_t breakAt = (mode != LineBreakMode::CharacterWrap && lastBreak > start) ? lastBreak : at;
            lines.emplace_back(slice(paragraph, glyphs, start, trimmedEnd(glyphs, start, breakAt)));
            start = breakAt;
            // Scanning restarts at the break, so glyphs already measured after lastBreak are
            // measured again for the new line.
            at = start;
            lineWidth = 0;
            lastBreak = 0;
            continue;
        }
        lineWidth += advance;
        if (TextMetrics::isFullWidth(codePoint))
            lastBreak = at + 1;
        ++at;
    }
    // The remaining glyphs form the last line even when there are none, so an empty paragraph
    // still adds an empty line.
    if (!maxLines || lines.size() < maxLines)
        lines.emplace_back(slice(paragraph, glyphs, start, trimmedEnd(glyphs, start, count)));
}

} // namespace

// A code point in any of these ranges advances one font size; every other code point advances
// kNarrowWidth of it.
bool TextMetrics::isFullWidth(std::uint32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

double TextMetrics::advance(std::uint32_t codePoint, double fontSize)
{
    // Line feeds and carriage returns take no width, which is how widthOfLine ignores them.
    if (codePoint == '\n' || codePoint == '\r')
        return 0;
    // At size 10, a full-width character advances 10 and any other character 5.5.
    return isFullWidth(codePoint) ? fontSize : fontSize * kNarrowWidth;
}

double TextMetrics::widthOfLine(std::string_view text, double fontSize)
{
    double width = 0;
    // Sums over decoded glyphs rather than bytes, so each multi-byte character counts once.
    for (const Glyph& glyph : decode(text))
        width += advance(glyph.codePoint, fontSize);
    return width;
}

// Empty text gives no lines, while a trailing line feed gives a final empty line: "a\n" wraps to
// "a" and "".
std::vector<std::string> TextMetrics::wrap(
    std::string_view text, double fontSize, double width, LineBreakMode mode, std::size_t maxLines)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
        std::string_view paragraph = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        // Drops the carriage return of a CRLF pair so that it does not stay at the end of the
        // line.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        wrapParagraph(paragraph, fontSize, width, mode, maxLines, lines);
        // Stops once the shared limit is reached, so the paragraphs after it are never decoded.
        if (end == std::string_view::npos || (maxLines && lines.size() >= maxLines))
            break;
        from = end + 1;
    }
    return lines;
}

// Returns the line unchanged when it fits; otherwise it keeps whole glyphs within the room left
// after the ellipsis.
std::string TextMetrics::fitLine(std::string_view line, double fontSize, double width, LineBreakMode mode)
{
    if (widthOfLine(line, fontSize) <= width + kEpsilon)
        return std::string(line);
    const std::vector<Glyph> glyphs = decode(line);
    const bool truncates = mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation
        || mode == LineBreakMode::MiddleTruncation;
    // The room can be negative when the width is smaller than the ellipsis; then no glyph is taken
    // and the result is the ellipsis alone.
    const double room = width - (truncates ? widthOfLine(kEllipsis, fontSize) : 0);
    // How many glyphs from the front (head) and from the back (tail) fit in the room.
    std::size_t head = 0;
    std::size_t tail = 0;
    double used = 0;
    // Adds a glyph's advance only while the total stays within the room; in every mode the first
    // glyph that does not fit ends the scan.
    auto take = [&](std::size_t index) {
        const double advance = TextMetrics::advance(glyphs[index].codePoint, fontSize);
        if (used + advance > room + kEpsilon)
            return false;
        used += advance;
        return true;
    };
    if (mode == LineBreakMode::HeadTruncation) {
        // Head truncation keeps glyphs from the end, counted in tail.
        while (tail < glyphs.size() && take(glyphs.size() - 1 - tail))
            ++tail;
    } else if (mode == LineBreakMode::MiddleTruncation) {
        // Alternates between the ends, starting at the front, so head ends equal to tail or one
        // more. E.g. with room for three glyphs of "abcdef", a, f and b are taken, giving "ab…f".
        bool front = true;
        while (head + tail < glyphs.size()) {
            const std::size_t index = front ? head : glyphs.size() - 1 - tail;
            if (!take(index))
                break;
            (front ? head : tail) += 1;
            front = !front;
        }
    } else {
        // Tail truncation, Clip and the wrapping modes keep glyphs from the front.
        while (head < glyphs.size() && take(head))
            ++head;
    }
    // Spaces just before the ellipsis are dropped; without truncation the head is kept as counted.
    std::string result(slice(line, glyphs, 0, truncates ? trimmedEnd(glyphs, 0, head) : head));
    if (truncates)
        result += kEllipsis;
    // tail stays 0 outside head and middle truncation, so this slice is empty there.
    result += slice(line, glyphs, glyphs.size() - tail, glyphs.size());
    return result;
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font)
{
    // Empty text measures zero in both directions, not one line high.
    if (text.empty())
        return {};
    // Always one line high, whatever line feeds the text contains.
    return { ceilPoints(widthOfLine(text, font.pointSize())), ceilPoints(font.lineHeight()) };
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font, Size constrainedToSize, LineBreakMode mode)
{
    std::size_t maxLines = 0;
    // Whole lines that the height holds, at least 1; the 1e-6 keeps e.g. 43.2 / 14.4 from flooring
    // to 2 when the division lands just below 3.
    if (constrainedToSize.height > 0 && font.lineHeight() > 0)
        maxLines = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(constrainedToSize.height / font.lineHeight() + 1e-6)));
    // A constraint width of 0 or less means the text is not wrapped.
    const std::vector<std::string> lines = wrap(text, font.pointSize(), constrainedToSize.width, mode, maxLines);
    if (lines.empty())
        return {};
    double width = 0;
    for (const std::string& line : lines)
        width = std::max(width, widthOfLine(line, font.pointSize()));
    // Clamped because a single glyph wider than the constraint still gets a line of its own.
    if (constrainedToSize.width > 0)
        width = std::min(width, constrainedToSize.width);
    // Counts only the lines kept, so text cut by maxLines measures only what fits.
    return { ceilPoints(width), ceilPoints(font.lineHeight() * static_cast<double>(lines.size())) };
}

} // namespace ui
