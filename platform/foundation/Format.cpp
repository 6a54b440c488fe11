/*
 * Formats a printf-style string against typed FormatArgument values. formatArguments copies
 * literal text and parses each directive (an optional n$ position, flags, width, precision and
 * length) into a Conversion, then hands it and the chosen argument to convert. Text and character
 * letters go through padded, which measures width in code points. Integer and real letters go
 * through printOne, which rebuilds a C directive for snprintf with a fixed long long, unsigned
 * long long or double. FormatArgument's accessors turn every argument kind into the form a letter
 * needs, giving 0 or "(null)" where there is nothing to convert.
 */
#include "foundation/Format.h"

#include "foundation/Text.h"
#include "foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ns {

namespace {

// Widths and precisions come from the program's own format strings; the cap only keeps a slip from asking
// for gigabytes.
constexpr int kMaxWidth = 1 << 16;

// The C lengths collapse to four sizes; Long stands for every 64-bit length (l, ll, q, j, z, t).
enum class Length { Int, Char, Short, Long };

// A width or precision of -1 means the directive gave none.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::Int;
    char letter = 0;
};

// Reads digits from i and leaves i after them; each step is clamped, so "99999999" yields 65536
// and int never overflows.
int readNumber(std::string_view fmt, std::size_t& i)
{
    int n = 0;
    for (; i < fmt.size() && isDecimalDigit(fmt[i]); ++i)
        n = std::min(n * 10 + (fmt[i] - '0'), kMaxWidth);
    return n;
}

// The two-letter forms are tested first so that "hh" is not read as a single 'h' followed by a
// stray 'h'.
Length readLength(std::string_view fmt, std::size_t& i)
{
    const std::string_view rest = fmt.substr(i);
    if (rest.starts_with("hh")) {
        i += 2;
        return Length::Char;
    }
    if (rest.starts_with("ll")) {
        i += 2;
        return Length::Long;
    }
    if (rest.empty())
        return Length::Int;
    switch (rest[0]) {
    case 'h':
        ++i;
        return Length::Short;
    case 'l':
    case 'q':
    case 'j':
    case 'z':
    case 't':
        ++i;
        return Length::Long;
    case 'L':
        ++i; // long double is never passed; the value is a double
        return Length::Int;
    default:
        return Length::Int;
    }
}

// '%' is handled before this check; any other letter, such as 'p' or 'n', leaves the directive as
// literal text.
bool isKnownLetter(char c)
{
    return std::string_view("@diuxXocCsfFeEgGaA").find(c) != std::string_view::npos;
}

// One C conversion over a value of exactly the type the built format names.
template <class T>
std::string printOne(const Conversion& conversion, std::string_view lengthAndLetter, T value)
{
    // Width and precision are written as numbers, so a directive never contains '*' and never asks
    // snprintf for an extra argument.
    std::string directive = "%" + conversion.flags;
    if (conversion.width >= 0)
        directive += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        directive += "." + std::to_string(conversion.precision);
    directive += lengthAndLetter;
    // snprintf returns the full length it needed, so output of 128 bytes or more is printed a
    // second time into a string of exactly that size, plus room for the terminator.
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, directive.c_str(), value);
    return out;
}

// Precision cuts the text first; width then counts code points rather than bytes and pads with
// spaces. The '-' flag puts the fill on the right, and the '0' flag has no effect here.
std::string padded(std::string text, const Conversion& conversion)
{
    if (conversion.precision >= 0)
        text = substringToIndex(text, static_cast<std::size_t>(conversion.precision));
    const std::size_t count = codePointCount(text);
    if (conversion.width < 0 || count >= static_cast<std::size_t>(conversion.width))
        return text;
    const std::string fill(static_cast<std::size_t>(conversion.width) - count, ' ');
    return conversion.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

// Keeps only the bits of the named size. For example, 300 under %hhd becomes 44 and 4294967296
// under %d becomes 0.
std::int64_t narrowSigned(std::int64_t v, Length length)
{
    switch (length) {
    case Length::Char:
        return static_cast<std::int8_t>(v);
    case Length::Short:
        return static_cast<std::int16_t>(v);
    case Length::Int:
        return static_cast<std::int32_t>(v);
    case Length::Long:
        break;
    }
    return v;
}

// For example, -1 under %u arrives as UINT64_MAX and is cut to 4294967295.
std::uint64_t narrowUnsigned(std::uint64_t v, Length length)
{
    switch (length) {
    case Length::Char:
        return static_cast<std::uint8_t>(v);
    case Length::Short:
        return static_cast<std::uint16_t>(v);
    case Length::Int:
        return static_cast<std::uint32_t>(v);
    case Length::Long:
        break;
    }
    return v;
}

std::string convert(const Conversion& conversion, const FormatArgument& argument)
{
    switch (conversion.letter) {
    case '@':
    case 's':
        return padded(argument.text(), conversion);
    // Precision does not apply to a character. A text argument gives its first character, code 0
    // gives an empty padded field, and code points outside 0…0x10FFFF become U+FFFD.
    case 'c':
    case 'C': {
        Conversion whole = conversion;
        whole.precision = -1;
        if (argument.holdsText())
            return padded(substringToIndex(argument.text(), 1), whole);
        const std::int64_t code = argument.signedValue();
        if (code == 0)
            return padded({}, whole);
        const auto codePoint = code < 0 || code > 0x10FFFF ? 0xFFFDu : static_cast<std::uint32_t>(code);
        return padded(utf8FromCodePoint(codePoint), whole);
    }
    case 'd':
    case 'i':
        // Always passed as long long, so the value matches "lld" whatever length the directive
        // named.
        return printOne(conversion, "lld", static_cast<long long>(narrowSigned(argument.signedValue(), conversion.length)));
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const char directive[] = { 'l', 'l', conversion.letter, 0 };
        return printOne(conversion, directive,
            static_cast<unsigned long long>(narrowUnsigned(argument.unsignedValue(), conversion.length)));
    }
    // Only the real letters f F e E g G a A reach here, and they take the double with the length
    // ignored.
    default: {
        const char directive[] = { conversion.letter, 0 };
        return printOne(conversion, directive, argument.realValue());
    }
    }
}

} // namespace

// Bool shares the signed field; an unsigned value above INT64_MAX comes back negative.
std::int64_t FormatArgument::signedValue() const
{
    switch (m_kind) {
    case Kind::Bool:
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<std::int64_t>(m_unsigned);
    case Kind::Real:
        return Value(m_real).integerValue();
    case Kind::Text:
        return longLongValue(m_text);
    case Kind::Value:
        return m_value->integerValue();
    case Kind::Null:
    case Kind::Object:
        break;
    }
    return 0;
}

std::uint64_t FormatArgument::unsignedValue() const
{
    double real = 0;
    if (m_kind == Kind::Unsigned)
        return m_unsigned;
    if (m_kind == Kind::Real)
        real = m_real;
    else if (m_kind == Kind::Value && m_value->isReal())
        real = m_value->asReal();
    else
        return static_cast<std::uint64_t>(signedValue());
    // Reals convert by value, clamped to the unsigned range; negative ones wrap like negative integers.
    if (std::isnan(real))
        return 0;
    // A negative real is taken through signedValue, so it wraps exactly as that integer would.
    if (real < 0)
        return static_cast<std::uint64_t>(signedValue());
    // The limit is 2^64; casting a double at or above it to uint64_t would be undefined.
    if (real >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(real);
}

double FormatArgument::realValue() const
{
    switch (m_kind) {
    case Kind::Bool:
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return doubleValue(m_text);
    case Kind::Value:
        return m_value->doubleValue();
    case Kind::Null:
    case Kind::Object:
        break;
    }
    return 0;
}

std::string FormatArgument::text() const
{
    switch (m_kind) {
    case Kind::Null:
        return "(null)";
    case Kind::Bool:
        return m_signed ? "1" : "0";
    case Kind::Signed:
        return std::to_string(m_signed);
    case Kind::Unsigned:
        return std::to_string(m_unsigned);
    case Kind::Real:
        return Value(m_real).description();
    case Kind::Text:
        return std::string(m_text);
    case Kind::Value:
        return m_value->description();
    case Kind::Object:
        return m_object ? m_object->description() : "(null)";
    }
    return {};
}

bool FormatArgument::holdsText() const
{
    return m_kind == Kind::Text || (m_kind == Kind::Value && m_value->isText());
}

std::string formatArguments(std::string_view fmt, std::initializer_list<FormatArgument> arguments)
{
    const FormatArgument* const list = arguments.begin();
    const std::size_t count = arguments.size();
    std::size_t nextArgument = 0;
    bool reportedMissing = false;
    std::string out;
    // The reservation assumes about 16 output bytes per argument.
    out.reserve(fmt.size() + 16 * count);

    for (std::size_t i = 0; i < fmt.size();) {
        if (fmt[i] != '%') {
            // Copies the whole literal run up to the next '%' in one append.
            const std::size_t percent = std::min(fmt.find('%', i), fmt.size());
            out.append(fmt.substr(i, percent - i));
            i = percent;
            continue;
        }
        const std::size_t start = i++;
        // "%%" writes one '%' and consumes no argument.
        if (i < fmt.size() && fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }

        std::size_t position = 0; // 1-based; 0 takes the next argument in turn
        // The digits count as a position only when '$' follows them; otherwise j is dropped and
        // the same digits are read again as the width, as in "%5d". A position cannot start with 0
        // because '0' is a flag.
        if (i < fmt.size() && fmt[i] >= '1' && fmt[i] <= '9') {
            std::size_t j = i;
            const int n = readNumber(fmt, j);
            if (j < fmt.size() && fmt[j] == '$') {
                position = static_cast<std::size_t>(n);
                i = j + 1;
            }
        }
        Conversion conversion;
        // The grouping flag (') is accepted and then dropped, since it never reaches snprintf.
        for (; i < fmt.size() && std::string_view("-+ #0'").find(fmt[i]) != std::string_view::npos; ++i) {
            if (fmt[i] != '\'')
                conversion.flags += fmt[i];
        }
        if (i < fmt.size() && isDecimalDigit(fmt[i]))
            conversion.width = readNumber(fmt, i);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            conversion.precision = readNumber(fmt, i);
        }
        conversion.length = readLength(fmt, i);
        // The output runs from the '%' through the offending character. A format ending in "50%"
        // therefore keeps its trailing '%'.
        if (i >= fmt.size() || !isKnownLetter(fmt[i])) {
            // Not a conversion this formatter knows: it stands as written and takes no argument.
            const std::size_t end = std::min(i + 1, fmt.size());
            out.append(fmt.substr(start, end - start));
            i = end;
            continue;
        }
        conversion.letter = fmt[i++];

        // A positional directive does not move nextArgument, so "%2$d %d" prints the second
        // argument and then the first.
        const std::size_t index = position > 0 ? position - 1 : nextArgument++;
        // A directive with no argument writes nothing, and the missing argument is logged only
        // once per call. Extra arguments are ignored without any message.
        if (index >= count) {
            if (!reportedMissing)
                log("format: missing argument for \"" + std::string(fmt.substr(start, i - start)) + "\" in \""
                    + std::string(fmt) + "\"");
            reportedMissing = true;
            continue;
        }
        out += convert(conversion, list[index]);
    }
    return out;
}

} // namespace ns
