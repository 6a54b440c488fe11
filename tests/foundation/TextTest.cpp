/*
 * Table-driven checks of the ns text helpers. They cover lenient number and yes/no readings,
 * compare with numeric and case-insensitive options, prefix/suffix/contains, split/join,
 * replaceAll, trimming and case mapping. They also cover UTF-8 validation and repair, and
 * substrings counted by code point. SCOPED_TRACE tags each row, so a failure names its input.
 */
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Text, LenientNumberReadings)
{
    struct Case {
        const char* text;
        std::int32_t intValue;
        std::int64_t longLongValue;
        double doubleValue;
        bool boolValue;
    };
    // Readings skip leading whitespace, take an optional sign, then digits up to the first other
    // character; text with no leading digits reads as 0, as "abc", "- 5" and "inf" show. Integers
    // clamp, so "99999999999" gives INT_MAX as int but is exact as 64-bit. Only the double reading
    // takes a fraction and an exponent: "3.75e2xyz" gives 375 but 3 as an integer, and "1e" stops
    // at 1. Per these rows, boolValue holds for a leading y/t in either case or a nonzero integer
    // digit: ".5" and "000" are false, "-0009" true.
    const Case cases[] = {
        { "", 0, 0, 0, false },
        { "  42abc", 42, 42, 42, true },
        { "\t\n-17 ", -17, -17, -17, true },
        { "+8", 8, 8, 8, true },
        { "abc", 0, 0, 0, false },
        { "- 5", 0, 0, 0, false },
        { "0x1A", 0, 0, 0, false },
        { "inf", 0, 0, 0, false },
        { "99999999999", INT_MAX, 99999999999, 99999999999.0, true },
        { "-99999999999", INT_MIN, -99999999999, -99999999999.0, true },
        { "123456789012345678901234", INT_MAX, LLONG_MAX, 1.2345678901234568e23, true },
        { "-9223372036854775808", INT_MIN, LLONG_MIN, -9223372036854775808.0, true },
        { "3.75e2xyz", 3, 3, 375, true },
        { ".5", 0, 0, 0.5, false },
        { "5.", 5, 5, 5, true },
        { "1e", 1, 1, 1, true },
        { "2E-3", 2, 2, 0.002, true },
        { "-.", 0, 0, 0, false },
        { "  yes", 0, 0, 0, true },
        { "True", 0, 0, 0, true },
        { "no", 0, 0, 0, false },
        { "-0009", -9, -9, -9, true },
        { "000", 0, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ns::intValue(c.text), c.intValue);
        EXPECT_EQ(ns::longLongValue(c.text), c.longLongValue);
        // integerValue reads the same as longLongValue on every row.
        EXPECT_EQ(ns::integerValue(c.text), c.longLongValue);
        EXPECT_DOUBLE_EQ(ns::doubleValue(c.text), c.doubleValue);
        // The float reading must equal the double result rounded to float.
        EXPECT_FLOAT_EQ(ns::floatValue(c.text), static_cast<float>(c.doubleValue));
        EXPECT_EQ(ns::boolValue(c.text), c.boolValue);
    }
}

TEST(Text, RealReadingsBeyondTheirRangeBecomeInfinityOrZero)
{
    // Overflow gives a signed HUGE_VAL and underflow gives 0. 1e39 overflows a float but is an
    // ordinary double.
    EXPECT_EQ(ns::doubleValue("1e400"), HUGE_VAL);
    EXPECT_EQ(ns::doubleValue("-123.4e400"), -HUGE_VAL);
    EXPECT_EQ(ns::doubleValue("0.0001e-400"), 0.0);
    EXPECT_EQ(ns::floatValue("1e39"), HUGE_VALF);
    EXPECT_EQ(ns::floatValue("1e-50"), 0.0f);
    EXPECT_DOUBLE_EQ(ns::doubleValue("1e39"), 1e39);
}

TEST(Text, Compare)
{
    using ns::CaseInsensitiveSearch;
    using ns::NumericSearch;
    struct Case {
        const char* a;
        const char* b;
        unsigned options;
        ns::ComparisonResult expected;
    };
    // NumericSearch compares runs of digits by value, so "file2" < "file10", "1.10" > "1.9" and
    // "007" == "7", even past 64 bits. Without it bytes compare directly: '2' > '1' and 'a' > 'B'.
    // "中" sorts after "z" because its first UTF-8 byte is above ASCII.
    const Case cases[] = {
        { "file2", "file10", NumericSearch, ns::OrderedAscending },
        { "file2", "file10", 0, ns::OrderedDescending },
        { "1.10", "1.9", NumericSearch, ns::OrderedDescending },
        { "1.2.10", "1.2.10", NumericSearch, ns::OrderedSame },
        { "007", "7", NumericSearch, ns::OrderedSame },
        { "2a", "10", NumericSearch, ns::OrderedAscending },
        { "v12345678901234567890", "v12345678901234567891", NumericSearch, ns::OrderedAscending },
        { "a", "B", CaseInsensitiveSearch, ns::OrderedAscending },
        { "a", "B", 0, ns::OrderedDescending },
        { "ABC", "abc", CaseInsensitiveSearch, ns::OrderedSame },
        { "Item9", "item10", CaseInsensitiveSearch | NumericSearch, ns::OrderedAscending },
        { "abc", "ab", 0, ns::OrderedDescending },
        { "", "a", 0, ns::OrderedAscending },
        { "", "", NumericSearch, ns::OrderedSame },
        { "中", "z", 0, ns::OrderedDescending },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(ns::compare(c.a, c.b, c.options), c.expected);
        // Swapping the arguments must negate the result, which for OrderedSame means it equals its
        // own negation, that is, zero.
        EXPECT_EQ(ns::compare(c.b, c.a, c.options), -c.expected);
    }
    EXPECT_EQ(ns::caseInsensitiveCompare("Hello", "hELLO"), ns::OrderedSame);
}

TEST(Text, PrefixSuffixAndContainsNeverFindTheEmptyText)
{
    EXPECT_TRUE(ns::hasPrefix("http://a", "http"));
    EXPECT_FALSE(ns::hasPrefix("ftp://a", "http"));
    EXPECT_FALSE(ns::hasPrefix("ht", "http"));
    EXPECT_TRUE(ns::hasSuffix("app.ipa", ".ipa"));
    EXPECT_TRUE(ns::contains("游戏王卡", "游戏"));
    // An empty needle is never found, even though it trivially occurs in every text.
    EXPECT_FALSE(ns::hasPrefix("abc", ""));
    EXPECT_FALSE(ns::hasSuffix("abc", ""));
    EXPECT_FALSE(ns::contains("abc", ""));
}

TEST(Text, SplitKeepsEmptyPiecesAndJoinRestores)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // Split keeps empty pieces at the start, in the middle and at the end. Empty text gives one
    // empty piece, an empty separator gives the whole text, and join restores the text for any
    // non-empty separator.
    const Case cases[] = {
        { "a,,b", ",", { "a", "", "b" } },
        { "", ",", { "" } },
        { ",", ",", { "", "" } },
        { "kw1;kw2;", ";", { "kw1", "kw2", "" } },
        { "a##b##c", "##", { "a", "b", "c" } },
        { "a#b", "##", { "a#b" } },
        { "abc", "", { "abc" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ns::split(c.text, c.separator), c.pieces);
        if (*c.separator) {
            EXPECT_EQ(ns::join(c.pieces, c.separator), c.text);
        }
    }
    EXPECT_EQ(ns::join({}, ","), "");
}

TEST(Text, ReplaceAll)
{
    // Matches are taken left to right without overlap ("aaa" gives "ba"), inserted text is not
    // scanned again, and an empty target changes nothing.
    EXPECT_EQ(ns::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ns::replaceAll("a.b.c", ".", ".."), "a..b..c");
    EXPECT_EQ(ns::replaceAll("x", "", "y"), "x");
    EXPECT_EQ(ns::replaceAll("&amp;lt;", "&amp;", "&"), "&lt;");
}

TEST(Text, TrimAndCase)
{
    // trim also removes U+3000, U+00A0 and U+2028, but keeps the invalid byte 0xFF. trimWhitespace
    // keeps the newline. Case mapping changes only ASCII letters, leaving À, à and 中 as they are.
    EXPECT_EQ(ns::trim(" \t\r\n 中 文 \n\v\f"), "中 文");
    EXPECT_EQ(ns::trim("\u3000标题\u00A0\u2028"), "标题");
    EXPECT_EQ(ns::trim(" \n "), "");
    EXPECT_EQ(ns::trim("\xFF "), "\xFF");
    EXPECT_EQ(ns::trimWhitespace(" \tkw\n "), "kw\n");
    EXPECT_EQ(ns::lowercase("ÀBC中Z"), "Àbc中z");
    EXPECT_EQ(ns::uppercase("àbc-9z"), "àBC-9Z");
}

TEST(Text, UTF8Validity)
{
    struct Case {
        std::string text;
        bool valid;
        std::string safe;
    };
    const std::string bad = "\xEF\xBF\xBD";
    // Each invalid byte becomes one copy of the three-byte sequence named bad. Because the code
    // point counts before and after repair must match, each invalid byte also counts as one code
    // point.
    const Case cases[] = {
        { "", true, "" },
        { "a中😀", true, "a中😀" },
        { "\xC0\xAF", false, bad + bad }, // overlong "/"
        { "\xED\xA0\x80", false, bad + bad + bad }, // surrogate
        { "\xF4\x90\x80\x80", false, bad + bad + bad + bad }, // beyond U+10FFFF
        { "a\xE4\xB8", false, "a" + bad + bad }, // cut off
        { "a\xFF" "b", false, "a" + bad + "b" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ns::isValidUTF8(c.text), c.valid) << c.safe;
        EXPECT_EQ(ns::makeValidUTF8(c.text), c.safe);
        EXPECT_EQ(ns::codePointCount(c.text), ns::codePointCount(c.safe));
        EXPECT_TRUE(ns::isValidUTF8(ns::makeValidUTF8(c.text)));
    }
    // A surrogate has no UTF-8 form, so utf8FromCodePoint answers bad.
    EXPECT_EQ(ns::utf8FromCodePoint(0xD800), bad);
    EXPECT_EQ(ns::utf8FromCodePoint(0x1F600), "😀");
}

TEST(Text, SubstringsByCodePoint)
{
    const std::string text = "a中😀b";
    // The four code points take 1 + 3 + 4 + 1 = 8 bytes, and indexes count code points, not bytes.
    EXPECT_EQ(ns::codePointCount(text), 4u);
    EXPECT_EQ(ns::substringToIndex(text, 2), "a中");
    EXPECT_EQ(ns::substringFromIndex(text, 2), "😀b");
    EXPECT_EQ(ns::substringWithRange(text, 1, 2), "中😀");
    // Indexes past the end clamp to the end, and a range that starts past the end is empty.
    EXPECT_EQ(ns::substringToIndex(text, 99), text);
    EXPECT_EQ(ns::substringFromIndex(text, 99), "");
    EXPECT_EQ(ns::substringWithRange(text, 3, 99), "b");
    EXPECT_EQ(ns::substringWithRange(text, 9, 1), "");
    // A broken sequence counts byte by byte and is never cut into something new.
    EXPECT_EQ(ns::substringToIndex("\xE4\xB8z", 1), "\xE4");
}

} // namespace
