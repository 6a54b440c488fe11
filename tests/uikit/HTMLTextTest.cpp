// The text a reader sees of the simple HTML a mail's body is written in.

#include "uikit/HTMLText.h"

#include <gtest/gtest.h>

namespace {

TEST(HTMLTextTest, BlocksStartLinesTagsGoAndReferencesAreDecoded)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // Block tags and br in any letter case become line breaks, other tags vanish, a '>' in a
    // quoted attribute does not end its tag, whitespace runs collapse and ends are trimmed, a '<'
    // before a space stays text, comments vanish with their contents, and empty blocks or an
    // unfinished tag leave nothing.
    const Case cases[] = {
        { "<p>一</p><p>二</p>", "一\n二" },
        { "a<br>b<BR/>c", "a\nb\nc" },
        { "<P>Upper</P><DIV>case</DIV><li>item</li>", "Upper\ncase\nitem" },
        { "<p>看 <a href=\"http://127.0.0.1/?a=1&amp;b=2\">这里</a> 吧</p>", "看 这里 吧" },
        { "<a title='x>y'>t</a>", "t" },
        { "  many   spaces\n and\tlines  ", "many spaces and lines" },
        { "&lt;p&gt; &amp; &#9733;", "<p> & \u2605" },
        { "1 < 2 <!-- not shown <p> --> ok", "1 < 2 ok" },
        { "<p></p><p>   </p><br>", "" },
        { "cut <a href=", "cut" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(ui::readableTextOfHTML(c.html), c.text);
    }
}

} // namespace
