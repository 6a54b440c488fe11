/*
 * Percent-escapes text one byte at a time through a shared loop that takes a keep-predicate. The
 * address form keeps unreserved and reserved characters, and the component form keeps only
 * unreserved ones. Decoding turns valid escapes back into bytes and then repairs the result as
 * UTF-8.
 */
#include "foundation/URLEscaping.h"

#include "foundation/Text.h"

namespace ns {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

bool mayStandInAddress(unsigned char c)
{
    return isUnreserved(c) || std::string_view(":/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

template <class Keep>
std::string escaped(std::string_view text, Keep keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            // Each escaped byte is written as its high nibble, then its low nibble, in uppercase
            // hex: a space (0x20) gives "%20" and byte 0xE4 gives "%E4".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}


} // namespace

std::string stringByAddingPercentEscapesUsingEncoding(std::string_view text)
{
    return escaped(text, mayStandInAddress);
}

std::string stringByAddingPercentEscapesForComponent(std::string_view text)
{
    return escaped(text, isUnreserved);
}

std::string stringByReplacingPercentEscapesUsingEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Example: "a%2Fb" decodes to "a/b", while the "%" in "100%" has no two hex digits after
        // it and is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    // Decoded bytes need not form valid UTF-8 (for example "%FF"), so the whole output passes
    // through makeValidUTF8.
    return makeValidUTF8(out);
}

} // namespace ns
