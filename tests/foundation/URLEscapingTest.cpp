/*
 * Tests the percent-escaping helpers: the whole-address form that keeps URL structure characters,
 * the component form that escapes everything but unreserved characters, and unescaping that
 * reverses either form and leaves anything that is not a valid escape as it is.
 */
#include "foundation/URLEscaping.h"

#include <gtest/gtest.h>

namespace {

TEST(URLEscaping, WholeAddressFormKeepsTheAddressStructure)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    // Reserved and unreserved characters pass through in the whole-address form; '%', quotes,
    // angle brackets and control bytes become two uppercase hex digits, and non-ASCII text is
    // escaped byte by byte. The nul case is built with an explicit length of 3 so the nul is kept.
    const Case cases[] = {
        { "a b&c=d/e?f", "a%20b&c=d/e?f" },
        { "/s?ie=utf-8&wd=刘德华 电影", "/s?ie=utf-8&wd=%E5%88%98%E5%BE%B7%E5%8D%8E%20%E7%94%B5%E5%BD%B1" },
        { "(assetName:x)^7 OR (pinyin:x*)^6", "(assetName:x)%5E7%20OR%20(pinyin:x*)%5E6" },
        { "100%", "100%25" },
        { ":/?#[]@!$&'()*+,;=-._~AZaz09", ":/?#[]@!$&'()*+,;=-._~AZaz09" },
        { "\"<>\\`{|}", "%22%3C%3E%5C%60%7B%7C%7D" },
        { std::string("\n\x7F\0", 3), "%0A%7F%00" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ns::stringByAddingPercentEscapesUsingEncoding(c.text), c.escaped);
}

TEST(URLEscaping, ComponentFormEscapesAllButUnreserved)
{
    EXPECT_EQ(ns::stringByAddingPercentEscapesForComponent("a b&c=d/e?f"), "a%20b%26c%3Dd%2Fe%3Ff");
    EXPECT_EQ(ns::stringByAddingPercentEscapesForComponent("刘德华 电影"),
        "%E5%88%98%E5%BE%B7%E5%8D%8E%20%E7%94%B5%E5%BD%B1");
    EXPECT_EQ(ns::stringByAddingPercentEscapesForComponent("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(ns::stringByAddingPercentEscapesForComponent("+#%"), "%2B%23%25");
}

TEST(URLEscaping, UnescapingRoundTripsBothForms)
{
    std::string everyPrintable;
    // Builds every printable ASCII character from space through tilde.
    for (char c = ' '; c <= '~'; ++c)
        everyPrintable += c;
    // The stray "%zz" has to survive the round trip, which works because escaping turns each '%'
    // into %25.
    for (const std::string& text : { everyPrintable, std::string("刘德华 电影?a=1&b=%zz"), std::string("\t\n") }) {
        EXPECT_EQ(ns::stringByReplacingPercentEscapesUsingEncoding(ns::stringByAddingPercentEscapesUsingEncoding(text)), text);
        EXPECT_EQ(ns::stringByReplacingPercentEscapesUsingEncoding(ns::stringByAddingPercentEscapesForComponent(text)), text);
    }
}

TEST(URLEscaping, UnescapingLeavesWhatIsNoEscape)
{
    struct Case {
        const char* text;
        const char* unescaped;
    };
    // Lowercase hex digits are accepted, '+' is not turned into a space, and a '%' without two hex
    // digits after it stays; in "50%%41" only the second '%' starts a valid escape.
    const Case cases[] = {
        { "%4a%4A", "JJ" },
        { "a+b", "a+b" },
        { "%zz%4", "%zz%4" },
        { "%", "%" },
        { "50%%41", "50%A" },
        { "%E4%B8", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "%E4%B8%AD", "中" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ns::stringByReplacingPercentEscapesUsingEncoding(c.text), c.unescaped) << c.text;
}

} // namespace
