#pragma once
// Text helpers with the platform's semantics. Texts are UTF-8; "characters" and "length" mean code points.
// Every function is pure and may be called from any thread; none throws, none reads past its input.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// --- Lenient number readings -----------------------------------------------------------------------------
// Leading white space and a sign are skipped, digits are read while they last, anything else answers 0
// ("12abc" is 12, "abc" is 0); out-of-range values clamp.
std::int64_t longLongValue(std::string_view text);
// The same reading clamped to 32 bits (INT_MAX / INT_MIN on overflow).
std::int32_t intValue(std::string_view text);
// The same reading as longLongValue (the platform's integers are 64-bit).
std::int64_t integerValue(std::string_view text);
// The longest decimal prefix after white space (sign, digits, point, exponent); 0 when there is none.
// Beyond the range of the type the value is an infinity; below it, zero. No "inf", "nan" or hex forms.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
// True for a leading "Y", "y", "T", "t" or a non-zero digit after white space, signs and zeros.
bool boolValue(std::string_view text);

// Whether the character is one of the decimal digits 0 to 9 (in any locale).
bool isDecimalDigit(char c);
// The value of one hexadecimal digit in either letter case, or -1 for any other character.
int hexDigitValue(char c);

// --- Comparison --------------------------------------------------------------------------------------------
enum ComparisonResult : int { OrderedAscending = -1, OrderedSame = 0, OrderedDescending = 1 };

enum CompareOption : unsigned {
    CaseInsensitiveSearch = 1u << 0, // ASCII letters compare without case
    NumericSearch = 1u << 1, // runs of digits compare by their value: "file2" < "file10", "1.9" < "1.10"
};

// Compares by code point (byte order of UTF-8), with the options OR-ed together.
ComparisonResult compare(std::string_view a, std::string_view b, unsigned options = 0);
ComparisonResult caseInsensitiveCompare(std::string_view a, std::string_view b);

// As on the platform, an empty prefix, suffix or part is never found.
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);

// --- Pieces --------------------------------------------------------------------------------------------------
// The pieces between every occurrence of the separator, empty pieces kept ("a,,b" gives "a", "", "b"; ""
// gives one empty piece). An empty separator answers the whole text as the one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);
// Every occurrence of target replaced, left to right, without rescanning replaced text. An empty target
// changes nothing.
std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement);

// White space (blank, tab, no-break and ideographic spaces and the other Unicode spaces) and line ends
// (LF, CR, VT, FF, NEL, line and paragraph separators) removed from both ends.
std::string trim(std::string_view text);
// White space alone (no line ends) removed from both ends.
std::string trimWhitespace(std::string_view text);

// ASCII letters only; other bytes stay as they are.
std::string lowercase(std::string_view text);
std::string uppercase(std::string_view text);

// --- UTF-8 ---------------------------------------------------------------------------------------------------
// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF, no cut-off sequences.
bool isValidUTF8(std::string_view text);
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string makeValidUTF8(std::string_view text);
// The number of code points; a byte that is not part of a well-formed sequence counts as one.
std::size_t codePointCount(std::string_view text);
// Substrings by code point positions, clamped to the text; a code point is never cut.
std::string substringFromIndex(std::string_view text, std::size_t index);
std::string substringToIndex(std::string_view text, std::size_t index);
std::string substringWithRange(std::string_view text, std::size_t location, std::size_t length);
// The UTF-8 form of a code point; U+FFFD for a surrogate or a value beyond U+10FFFF.
std::string utf8FromCodePoint(std::uint32_t codePoint);

} // namespace ns
