/*
 * Turns HTML character references back into characters and escapes the five markup characters.
 * Decoding scans for each '&', looks at most nine bytes ahead for a ';', and hands the body
 * between them to referencedCharacter, which reads a decimal or hex number or looks the name up in
 * kEntities. An answer of 0 leaves the '&' in the output and resumes scanning right after it.
 * Escaping is a single byte-by-byte pass that keeps no state.
 */
#include "foundation/HTMLEntities.h"

#include "foundation/Text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ns {

namespace {

// One named reference: the name as written between '&' and ';' and the code point it stands for.
// Matching is exact, so "Agrave" and "agrave" are different entries.
struct NamedEntity {
    std::string_view name;
    std::uint32_t codePoint;
};

// The names of HTML 4: markup, Latin-1 (U+00A0 to U+00FF, in order) and the common typographic set.
constexpr NamedEntity kEntities[] = {
    { "quot", 0x22 }, { "amp", 0x26 }, { "apos", 0x27 }, { "lt", 0x3C }, { "gt", 0x3E },
    { "nbsp", 0xA0 }, { "iexcl", 0xA1 }, { "cent", 0xA2 }, { "pound", 0xA3 }, { "curren", 0xA4 },
    { "yen", 0xA5 }, { "brvbar", 0xA6 }, { "sect", 0xA7 }, { "uml", 0xA8 }, { "copy", 0xA9 },
    { "ordf", 0xAA }, { "laquo", 0xAB }, { "not", 0xAC }, { "shy", 0xAD }, { "reg", 0xAE },
    { "macr", 0xAF }, { "deg", 0xB0 }, { "plusmn", 0xB1 }, { "sup2", 0xB2 }, { "sup3", 0xB3 },
    { "acute", 0xB4 }, { "micro", 0xB5 }, { "para", 0xB6 }, { "middot", 0xB7 }, { "cedil", 0xB8 },
    { "sup1", 0xB9 }, { "ordm", 0xBA }, { "raquo", 0xBB }, { "frac14", 0xBC }, { "frac12", 0xBD },
    { "frac34", 0xBE }, { "iquest", 0xBF }, { "Agrave", 0xC0 }, { "Aacute", 0xC1 }, { "Acirc", 0xC2 },
    { "Atilde", 0xC3 }, { "Auml", 0xC4 }, { "Aring", 0xC5 }, { "AElig", 0xC6 }, { "Ccedil", 0xC7 },
    { "Egrave", 0xC8 }, { "Eacute", 0xC9 }, { "Ecirc", 0xCA }, { "Euml", 0xCB }, { "Igrave", 0xCC },
    { "Iacute", 0xCD }, { "Icirc", 0xCE }, { "Iuml", 0xCF }, { "ETH", 0xD0 }, { "Ntilde", 0xD1 },
    { "Ograve", 0xD2 }, { "Oacute", 0xD3 }, { "Ocirc", 0xD4 }, { "Otilde", 0xD5 }, { "Ouml", 0xD6 },
    { "times", 0xD7 }, { "Oslash", 0xD8 }, { "Ugrave", 0xD9 }, { "Uacute", 0xDA }, { "Ucirc", 0xDB },
    { "Uuml", 0xDC }, { "Yacute", 0xDD }, { "THORN", 0xDE }, { "szlig", 0xDF }, { "agrave", 0xE0 },
    { "aacute", 0xE1 }, { "acirc", 0xE2 }, { "atilde", 0xE3 }, { "auml", 0xE4 }, { "aring", 0xE5 },
    { "aelig", 0xE6 }, { "ccedil", 0xE7 }, { "egrave", 0xE8 }, { "eacute", 0xE9 }, { "ecirc", 0xEA },
    { "euml", 0xEB }, { "igrave", 0xEC }, { "iacute", 0xED }, { "icirc", 0xEE }, { "iuml", 0xEF },
    { "eth", 0xF0 }, { "ntilde", 0xF1 }, { "ograve", 0xF2 }, { "oacute", 0xF3 }, { "ocirc", 0xF4 },
    { "otilde", 0xF5 }, { "ouml", 0xF6 }, { "divide", 0xF7 }, { "oslash", 0xF8 }, { "ugrave", 0xF9 },
    { "uacute", 0xFA }, { "ucirc", 0xFB }, { "uuml", 0xFC }, { "yacute", 0xFD }, { "thorn", 0xFE },
    { "yuml", 0xFF },
    { "OElig", 0x152 }, { "oelig", 0x153 }, { "Scaron", 0x160 }, { "scaron", 0x161 }, { "Yuml", 0x178 },
    { "fnof", 0x192 }, { "circ", 0x2C6 }, { "tilde", 0x2DC }, { "ensp", 0x2002 }, { "emsp", 0x2003 },
    { "thinsp", 0x2009 }, { "zwnj", 0x200C }, { "zwj", 0x200D }, { "lrm", 0x200E }, { "rlm", 0x200F },
    { "ndash", 0x2013 }, { "mdash", 0x2014 }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 }, { "sbquo", 0x201A },
    { "ldquo", 0x201C }, { "rdquo", 0x201D }, { "bdquo", 0x201E }, { "dagger", 0x2020 }, { "Dagger", 0x2021 },
    { "bull", 0x2022 }, { "hellip", 0x2026 }, { "permil", 0x2030 }, { "prime", 0x2032 }, { "Prime", 0x2033 },
    { "lsaquo", 0x2039 }, { "rsaquo", 0x203A }, { "oline", 0x203E }, { "frasl", 0x2044 }, { "euro", 0x20AC },
    { "trade", 0x2122 }, { "larr", 0x2190 }, { "uarr", 0x2191 }, { "rarr", 0x2192 }, { "darr", 0x2193 },
    { "harr", 0x2194 },
};

// The longest reference body between "&" and ";" ("#1114111" and "#x10FFFF" are 8).
constexpr std::size_t kLongestBody = 8;

// Code points that UTF-8 can carry as a character: 1 to U+10FFFF, leaving out the surrogate block
// U+D800 to U+DFFF. Zero is excluded as well, since referencedCharacter uses 0 to mean no
// character.
bool isValidCharacter(std::uint32_t c)
{
    return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The character a reference body ("amp", "#39", "#x27") stands for; 0 when it stands for none.
std::uint32_t referencedCharacter(std::string_view body)
{
    // A numeric body needs '#' plus at least one more byte, so digits is never empty when its
    // first byte is read. "#" alone falls through to the name lookup, which finds nothing.
    if (body.size() >= 2 && body[0] == '#') {
        std::string_view digits = body.substr(1);
        int base = 10;
        // An 'x' or 'X' right after '#' switches to hex, so "#x27" and "#X27" both read as 0x27.
        // "#x" with no digits after it answers 0.
        if (digits[0] == 'x' || digits[0] == 'X') {
            base = 16;
            digits.remove_prefix(1);
        }
        if (digits.empty())
            return 0;
        std::uint32_t value = 0;
        for (char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            // Any byte that is not a digit of the chosen base makes the whole reference invalid.
            // This includes a sign, a space, or a hex letter in a decimal body.
            if (digit < 0)
                return 0;
            value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
            // Checked after each digit, so the value cannot wrap however many digits follow:
            // before this check it is at most 16 × 0x10FFFF + 15. "#1114112" (0x110000) crosses
            // the limit at its last digit and answers 0.
            if (value > 0x10FFFF)
                return 0;
        }
        return isValidCharacter(value) ? value : 0;
    }
    // Linear search by exact name over the table. The body never holds the ';', so "amp" is what
    // gets compared.
    const auto found = std::find_if(std::begin(kEntities), std::end(kEntities),
        [&](const NamedEntity& entity) { return entity.name == body; });
    return found == std::end(kEntities) ? 0 : found->codePoint;
}

} // namespace

std::string stringByDecodingHTMLEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos)
            break;
        out.append(text.substr(i, amp - i));
        // Looks for ';' only in the next kLongestBody + 1 bytes, with substr clamping at the end
        // of the text, so a body found is 0 to 8 bytes. In "&amp;x", amp is 0, the window is
        // "amp;x", semicolon is 3 and the body is "amp".
        const std::size_t semicolon = text.substr(amp + 1, kLongestBody + 1).find(';');
        const std::uint32_t c
            = semicolon == std::string_view::npos ? 0 : referencedCharacter(text.substr(amp + 1, semicolon));
        // No character, so only the '&' is copied and scanning restarts right after it. Example:
        // in "&&amp;" the first body "&amp" names nothing; the second '&' is then tried on its own
        // and decodes, giving "&&".
        if (c == 0) {
            out += '&';
            i = amp + 1;
        } else {
            out += utf8FromCodePoint(c);
            // Moves to just past the ';', at amp + 1 + body length + 1. For "&lt;b" with amp at 0
            // that is 4, leaving "b" for the next round or the tail copy.
            i = amp + 1 + semicolon + 1;
        }
    }
    // Copies the tail after the last '&' handled, or the whole text when it has no '&'.
    out.append(text.substr(i));
    return out;
}

std::string stringByEscapingHTMLEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Works byte by byte. UTF-8 multi-byte sequences never contain these ASCII bytes, so other
    // characters pass through unchanged.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            // The apostrophe uses the numeric form. stringByDecodingHTMLEntities reads every
            // reference written here back, so escaping and then decoding gives the original text.
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace ns
