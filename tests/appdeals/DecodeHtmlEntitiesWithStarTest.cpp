// Title entities: each one decoded everywhere, "&amp;" first so that doubly escaped ones come out whole.

#include "appdeals/DecodeHtmlEntitiesWithStar.h"

#include <gtest/gtest.h>

TEST(DecodeHtmlEntitiesWithStar, DecodesEachEntityInOrder)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "Tom &amp; Jerry", "Tom & Jerry" },
        { "it&#39;s &#34;on&#34;", "it's \"on\"" },
        { "&#169; 2026", "\u00A9 2026" },
        { "a &lt;b&gt; c", "a <b> c" },
        { "&#9733;&#9733;&#9733;", "\u2605\u2605\u2605" },
        { "&amp;lt;3", "<3" },
        { "&amp;amp;", "&amp;" }, // one pass per entity
        { "&amp;#9733;", "\u2605" },
        { "&quot; &lt", "&quot; &lt" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHtmlEntitiesWithStar(c.in), c.out) << c.in;
}
