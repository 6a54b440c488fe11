/*
 * Byte-level helpers over UTF-8 string views. Number parsing skips leading ASCII space, reads the
 * longest valid prefix, and answers zero or a saturated value instead of failing. Comparison and
 * the split, join and replace helpers work on bytes. Trimming, validation, repair, counting and
 * the index-based substrings all step through the text with decodeAt, so a malformed byte counts
 * as one code point of length one and no walk stalls.
 */
#include "foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace ns {

namespace {

bool isAsciiSpace(char c)
{
    // The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view skipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    return text.substr(i);
}

char foldCase(char c, bool fold)
{
    // ASCII only: bytes at or above 0x80, including every byte of a multibyte sequence, pass
    // unchanged, so folding never breaks UTF-8.
    return (fold && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct CodePoint {
    std::uint32_t value = 0xFFFD;
    std::size_t length = 1; // bytes taken; 1 for a byte that starts no well-formed sequence
    bool valid = false;
};

// Decodes the sequence that starts at text[i] (i < text.size()).
CodePoint decodeAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return { lead, 1, true };
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t minimum = 0;
    // The lead ranges leave out 0xC0, 0xC1 and 0xF5 to 0xFF, which begin no well-formed sequence.
    // Each branch keeps the lead's payload bits and the smallest value its length may encode.
    // Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so it is valid
    // with length 2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is invalid and consumes only its lead byte.
    if (text.size() - i < length)
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        // A byte that is not a continuation makes the sequence invalid; decoding resumes at i + 1,
        // so that byte is decoded on its own later.
        if ((next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong encodings (below the length's minimum), values past 0x10FFFF and surrogate
    // values.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return { value, length, true };
}

// The byte offset just after `count` code points (or the end of the text).
std::size_t offsetOfIndex(std::string_view text, std::size_t count)
{
    std::size_t offset = 0;
    while (count > 0 && offset < text.size()) {
        offset += decodeAt(text, offset).length;
        --count;
    }
    return offset;
}

bool isWhitespace(std::uint32_t c)
{
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

bool isNewline(std::uint32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

template <class Predicate>
std::string trimmed(std::string_view text, Predicate drop)
{
    // begin starts past the end and end at zero, so when every code point is dropped, begin < end
    // fails and the result is empty.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint c = decodeAt(text, i);
        // Invalid bytes are never dropped, and end follows the last kept code point, so dropped
        // characters between kept ones survive. Example: trim of a space, "a b" and a newline
        // gives "a b".
        if (!(c.valid && drop(c.value))) {
            begin = std::min(begin, i);
            end = i + c.length;
        }
        i += c.length;
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

// The value of a decimal prefix of at most `end` bytes that did not fit the type: an infinity when the
// number is large, zero when it is small. `digitsStart` is where the mantissa begins.
template <class F>
F outOfRange(std::string_view text, std::size_t digitsStart, std::size_t end, bool negative)
{
    long long scale = 0; // the power of ten of the first significant digit, roughly
    bool beforePoint = true;
    bool significant = false;
    std::size_t i = digitsStart;
    // Counts significant digits before the point, each raising scale, and zeros after the point
    // before the first significant digit, each lowering it; it stops at the exponent marker.
    for (; i < end && (isDecimalDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            beforePoint = false;
        } else if (text[i] != '0' || significant) {
            significant = true;
            if (beforePoint)
                ++scale;
        } else if (!beforePoint) {
            --scale;
        }
    }
    // decimalValue moves end past an exponent marker only when digits follow it, so reaching here
    // means an exponent is present.
    if (i < end) { // exponent
        ++i;
        bool negativeExponent = false;
        if (text[i] == '+' || text[i] == '-')
            negativeExponent = text[i++] == '-';
        long long exponent = 0;
        for (; i < end; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000LL);
        scale += negativeExponent ? -exponent : exponent;
    }
    // Example: "1e999" gives scale 1 + 999 > 0, so infinity; "0.001e-400" gives -2 - 400, so zero.
    const F magnitude = scale > 0 ? std::numeric_limits<F>::infinity() : F(0);
    return negative ? -magnitude : magnitude;
}

template <class F>
F decimalValue(std::string_view text)
{
    text = skipSpace(text);
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed here and applied after parsing, because std::from_chars is given only
    // the text from digitsStart and accepts no leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        for (; j < text.size() && isDecimalDigit(text[j]); ++j)
            ++digits;
        // A lone point with no digits on either side is not a number; otherwise the fraction,
        // possibly empty, joins the mantissa, as in "5." or ".5".
        if (digits > 0)
            i = j;
    }
    if (digits == 0)
        return F(0);
    std::size_t end = i;
    // An exponent counts only when digits follow its optional sign, so "2e" and "2e+" parse as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDecimalDigit(text[j])) {
            while (j < text.size() && isDecimalDigit(text[j]))
                ++j;
            end = j;
        }
    }
    F value {};
    // Parsing stops at end, so trailing text is ignored. Example: "  -2.5e3x" parses 2.5e3 = 2500
    // and answers -2500.
    const auto result = std::from_chars(text.data() + digitsStart, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range)
        return outOfRange<F>(text, digitsStart, end, negative);
    if (result.ec != std::errc())
        return F(0);
    return negative ? -value : value;
}

} // namespace

std::int64_t longLongValue(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    // A negative magnitude may reach 2^63, one more than INT64_MAX, so INT64_MIN is reachable.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    for (char c : text) {
        if (!isDecimalDigit(c))
            break;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests whether magnitude * 10 + digit would exceed limit, without overflowing. Past it
        // the value saturates and the remaining digits are skipped. Example:
        // "99999999999999999999" gives INT64_MAX.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating in unsigned arithmetic keeps 2^63 representable, and it converts to INT64_MIN.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int32_t intValue(std::string_view text)
{
    // Saturates to the 32-bit range rather than wrapping. Example: "3000000000" gives INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(longLongValue(text), INT32_MIN, INT32_MAX));
}

std::int64_t integerValue(std::string_view text)
{
    return longLongValue(text);
}

double doubleValue(std::string_view text)
{
    return decimalValue<double>(text);
}

float floatValue(std::string_view text)
{
    return decimalValue<float>(text);
}

bool boolValue(std::string_view text)
{
    text = skipSpace(text);
    std::size_t i = 0;
    // Any run of signs and then leading zeros is skipped, so the first other character decides.
    // "007" and "+y" are true; "0", "-0", "no" and "" are false.
    while (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

ComparisonResult compare(std::string_view a, std::string_view b, unsigned options)
{
    const bool fold = options & CaseInsensitiveSearch;
    const bool numeric = options & NumericSearch;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs compare as numbers only when both sides sit on a digit. Otherwise characters
        // compare as unsigned bytes, so UTF-8 bytes sort after ASCII.
        if (numeric && isDecimalDigit(a[i]) && isDecimalDigit(b[j])) {
            // Compare the digit runs as numbers of any length: skip leading zeros, then the longer run is the
            // larger number, and runs of one length compare digit by digit.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDecimalDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDecimalDigit(b[endB]))
                ++endB;
            // Example with NumericSearch: "file9" against "file10" meets runs of length 1 and 2
            // and answers OrderedAscending. "a007" and "a7" compare as OrderedSame once the zeros
            // are skipped.
            if (endA - i != endB - j)
                return endA - i < endB - j ? OrderedAscending : OrderedDescending;
            const int order = a.substr(i, endA - i).compare(b.substr(j, endB - j));
            if (order != 0)
                return order < 0 ? OrderedAscending : OrderedDescending;
            i = endA;
            j = endB;
            continue;
        }
        const auto ca = static_cast<unsigned char>(foldCase(a[i], fold));
        const auto cb = static_cast<unsigned char>(foldCase(b[j], fold));
        if (ca != cb)
            return ca < cb ? OrderedAscending : OrderedDescending;
        ++i;
        ++j;
    }
    if (i < a.size())
        return OrderedDescending;
    if (j < b.size())
        return OrderedAscending;
    return OrderedSame;
}

ComparisonResult caseInsensitiveCompare(std::string_view a, std::string_view b)
{
    return compare(a, b, CaseInsensitiveSearch);
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    // An empty needle answers false, unlike std::string_view::starts_with; hasSuffix and contains
    // do the same.
    return !prefix.empty() && text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, std::string_view suffix)
{
    return !suffix.empty() && text.ends_with(suffix);
}

bool contains(std::string_view text, std::string_view part)
{
    return !part.empty() && text.find(part) != std::string_view::npos;
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    // Without a separator the whole text is one piece. Otherwise no piece is dropped: "a,,b" split
    // on "," gives a, an empty piece and b, and an empty text gives one empty piece.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos)
            break;
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0)
            out += separator;
        out += pieces[k];
    }
    return out;
}

std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement)
{
    // Matches are taken left to right without overlap: replacing "aa" in "aaa" with "b" gives
    // "ba".
    if (target.empty())
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(target, start);
        if (found == std::string_view::npos)
            break;
        out.append(text.substr(start, found - start));
        out.append(replacement);
        start = found + target.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string trim(std::string_view text)
{
    return trimmed(text, [](std::uint32_t c) { return isWhitespace(c) || isNewline(c); });
}

std::string trimWhitespace(std::string_view text)
{
    return trimmed(text, isWhitespace);
}

std::string lowercase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = foldCase(c, true);
    return out;
}

std::string uppercase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool isValidUTF8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint c = decodeAt(text, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

std::string makeValidUTF8(std::string_view text)
{
    // Valid text is copied unchanged. Otherwise each byte that decodeAt rejects becomes its own
    // replacement sequence, so a three-byte sequence cut to two bytes yields two replacements.
    if (isValidUTF8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const CodePoint c = decodeAt(text, i);
        if (c.valid)
            out.append(text.substr(i, c.length));
        else
            out += "\xEF\xBF\xBD";
        i += c.length;
    }
    return out;
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += decodeAt(text, i).length)
        ++count;
    return count;
}

std::string substringFromIndex(std::string_view text, std::size_t index)
{
    return std::string(text.substr(offsetOfIndex(text, index)));
}

std::string substringToIndex(std::string_view text, std::size_t index)
{
    return std::string(text.substr(0, offsetOfIndex(text, index)));
}

std::string substringWithRange(std::string_view text, std::size_t location, std::size_t length)
{
    const std::string_view rest = text.substr(offsetOfIndex(text, location));
    // The length counts code points from the start position, by applying offsetOfIndex again to
    // the rest. Ranges past the end are cut short rather than failing.
    return std::string(rest.substr(0, offsetOfIndex(rest, length)));
}

std::string utf8FromCodePoint(std::uint32_t c)
{
    // Values that UTF-8 cannot encode become 0xFFFD, which then takes the three-byte branch.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: 0xE9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace ns
