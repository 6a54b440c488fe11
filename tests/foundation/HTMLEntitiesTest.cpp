#include "foundation/HTMLEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLEntities, Decoding)
{
    struct Case {
        const char* text;
        const char* decoded;
    };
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

} // namespace
