/*
 * Tests ns::stringByDecodingHTMLEntities and ns::stringByEscapingHTMLEntities. Decoding is checked
 * against a table covering named entities and decimal and hex numeric references. It works in one
 * pass, and it leaves unknown, uppercase-named, unterminated, malformed or out-of-range references
 * as written. Escaping is checked by round trip and by the absence of markup characters, not by
 * its exact output.
 */
#include "foundation/HTMLEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLEntities, Decoding)
{
    struct Case {
        const char* text;
        const char* decoded;
    };
    // Numeric references decode only to valid code points. Zero, a surrogate such as 0xD800,
    // anything above 0x10FFFF and an overlong digit run stay as text, while 1114111, which is
    // 0x10FFFF, is accepted.
    const Case cases[] = {
        { "Tom &amp; Jerry", "Tom & Jerry" },
        { "&lt;b&gt;&quot;x&quot; &apos;y&apos;", "<b>\"x\" 'y'" },
        { "&copy;&reg; a&nbsp;b", "©® a\u00A0b" },
        { "&hellip;&mdash;&ndash;&middot;", "…—–·" },
        { "&lsquo;&rsquo;&ldquo;&rdquo;", "‘’“”" },
        { "&eacute;&Eacute;&yuml;&euro;&trade;", "éÉÿ€™" },
        { "&#39;&#34;&#169;&#9733;", "'\"©★" },
        { "&#x2605;&#X41;&#x1F600;&#1114111;", "★A😀\U0010FFFF" },
        // One pass: a decoded ampersand does not start another reference.
        { "&amp;lt; &amp;amp;", "&lt; &amp;" },
        // Left as they stand.
        { "AT&T &&amp; a & b", "AT&T && a & b" },
        { "&unknown; &AMP; &amp &lt", "&unknown; &AMP; &amp &lt" },
        { "&#; &#x; &#12a; &#xG;", "&#; &#x; &#12a; &#xG;" },
        { "&#0; &#xD800; &#x110000; &#99999999999;", "&#0; &#xD800; &#x110000; &#99999999999;" },
        { "&;&", "&;&" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ns::stringByDecodingHTMLEntities(c.text), c.decoded) << c.text;
}

// Escaped text comes back whole through decoding, and leaves no markup character behind.
TEST(HTMLEntities, EscapingRoundTrips)
{
    const char* texts[] = { "", "plain 文字", "<a href=\"x\" onclick='y'>&amp;</a>", "&&<<>>\"\"''" };
    for (const char* text : texts) {
        const std::string escaped = ns::stringByEscapingHTMLEntities(text);
        // npos means none of the four markup characters is left after escaping. The ampersand is
        // checked on its own below, since escaped text still holds it in its references.
        EXPECT_EQ(escaped.find_first_of("<>\"'"), std::string::npos) << text;
        EXPECT_EQ(ns::stringByDecodingHTMLEntities(escaped), text) << text;
    }
    EXPECT_EQ(ns::stringByEscapingHTMLEntities("a&b"), "a&amp;b");
}

} // namespace
