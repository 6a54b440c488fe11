/*
 * Tests ns::format, a printf-style formatter that also accepts "%@" for objects, values, text and
 * null, and ns::logFormat, which writes one formatted line to the log. Most tests build a list of
 * Case pairs, each holding produced and expected text, and check them through expectAll. The log
 * tests wrap their calls in an ns::LogCapture so the lines the formatter writes can be counted.
 * The cases show that arguments of the wrong kind are converted to what the conversion asks for
 * rather than refused. They also show that a missing argument prints as nothing with one log line,
 * and that text which forms no conversion is copied unchanged.
 */
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

namespace {

// A minimal ns::Object whose description is a fixed text, so "%@" and "%s" on an object can be
// checked against "<Movie 7>".
class Movie : public ns::Object {
public:
    std::string description() const override { return "<Movie 7>"; }
};

// An unscoped enum with explicit values, showing that enumerators pass through "%d" as their
// integer values.
enum Quality { Low = 1, High = 2 };

struct Case {
    std::string actual;
    std::string expected;
};

// Streams the case index k into each failure message so a failing entry in a long list can be
// found. Every case is checked even after a failure, because EXPECT_EQ does not stop the test.
void expectAll(const std::vector<Case>& cases)
{
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(cases[k].actual, cases[k].expected) << "case " << k;
}

// Precision on an integer is a minimum digit count: "%.2llu" pads 5 to "05" but leaves 1023 whole.
// Under "%u", -1 reads as its 32-bit unsigned pattern, 4294967295.
TEST(Format, TheSystemsFormatStrings)
{
    expectAll({
        { ns::format("%.2lluGB", 5ull), "05GB" },
        { ns::format("%.2lluKB", std::uint64_t(1023)), "1023KB" },
        { ns::format("%2.1f", 12.34), "12.3" },
        { ns::format("%0.2f", 1.0 / 3), "0.33" },
        { ns::format("%.2f%%", 45.678), "45.68%" },
        { ns::format("%ld##%@##%@##%@##%ld", 3L, "a", std::string("b"), ns::Value("c"), 4L), "3##a##b##c##4" },
        { ns::format("%@%@", "http://127.0.0.1:8080", std::string_view("/path")), "http://127.0.0.1:8080/path" },
        // A random 32-bit value under "%d" is written signed, as the platform does.
        { ns::format("%@?random=%d", "http://127.0.0.1/a", 0xFFFFFFFEu), "http://127.0.0.1/a?random=-2" },
        { ns::format("%u", 4000000000u), "4000000000" },
        { ns::format("%u", -1), "4294967295" },
        { ns::format("%lld", LLONG_MIN), "-9223372036854775808" },
        { ns::format("%llu", ULLONG_MAX), "18446744073709551615" },
        { ns::format("%02d:%02d", 5, 7), "05:07" },
        { ns::format("%02ld", 123L), "123" },
        { ns::format("第%i期 %@", 12, "标题"), "第12期 标题" },
        { ns::format("%02X%02x", 171, 10), "AB0a" },
        { ns::format("sqlite3_open failed(%d) with %s", 14, "/tmp/x.db"), "sqlite3_open failed(14) with /tmp/x.db" },
        { ns::format("100%%"), "100%" },
    });
}

// Length modifiers truncate: "%hhd" turns 300 into 44 (300 - 256) and "%hd" turns 70000 into 4464
// (70000 - 65536). "%2$@" picks arguments by position, so one argument can appear twice.
TEST(Format, FlagsWidthPrecisionAndOtherConversions)
{
    expectAll({
        { ns::format("[%-5d][%5d][%+d][% d]", 42, 42, 5, 5), "[42   ][   42][+5][ 5]" },
        { ns::format("[%#x][%o][%X]", 255, 8, 0xBEEF), "[0xff][10][BEEF]" },
        { ns::format("%e|%g|%G|%F", 1234.5, 0.0001, 1e20, 1.5), "1.234500e+03|0.0001|1E+20|1.500000" },
        { ns::format("%.3d", 7), "007" },
        // Text widths and precisions count characters, not bytes.
        { ns::format("[%5s][%-4@][%.1@]", "ab", "中文", "中文"), "[   ab][中文  ][中]" },
        { ns::format("%c%c%c", 'A', 0x4E2D, "文字"), "A中文" },
        { ns::format("%hhd %hd %hhu", 300, 70000, 257), "44 4464 1" },
        { ns::format("%2$@ %1$@ %2$@", "a", "b"), "b a b" },
        { ns::format("%d %d", Low, High), "1 2" },
    });
}

// A null Ref, nullptr, an unset optional, a null char pointer and an empty Value all print
// "(null)". "%s" on an object uses its description, as "%@" does.
TEST(Format, ObjectsValuesAndNullUnderPercentAt)
{
    const auto movie = ns::alloc<Movie>();
    const ns::Ref<Movie> none;
    const ns::Value list = ns::Array { 1, "two" };
    const std::optional<std::string> unset;
    const char* nullText = nullptr;
    expectAll({
        { ns::format("%@", movie), "<Movie 7>" },
        { ns::format("%@", std::static_pointer_cast<ns::Object>(movie)), "<Movie 7>" },
        { ns::format("%@|%@|%@|%@|%@", none, nullptr, unset, nullText, ns::Value()),
            "(null)|(null)|(null)|(null)|(null)" },
        { ns::format("%@", list), list.description() },
        { ns::format("%@", ns::Value(2.5)), "2.5" },
        { ns::format("%@", std::optional<std::string>("set")), "set" },
        { ns::format("%s", movie), "<Movie 7>" },
    });
}

// Text under "%d" is read up to its first non-number ("12abc" gives 12, "  -7" gives -7), and a
// real is cut toward zero (3.9 gives 3). Under "%lu", -2.5 becomes -2 taken modulo 2^64, which is
// 18446744073709551614. Under "%lld", 1e300 is held at the largest 64-bit value. An object or null
// under a numeric conversion gives zero.
TEST(Format, WrongKindsAreConvertedLeniently)
{
    expectAll({
        { ns::format("%d", "12abc"), "12" },
        { ns::format("%d", std::string("  -7")), "-7" },
        { ns::format("%d|%lu", 3.9, -2.5), "3|18446744073709551614" },
        { ns::format("%lld", 1e300), "9223372036854775807" },
        { ns::format("%.1f", "2.25xyz"), "2.2" },
        { ns::format("%f", ns::Value("1.5")), "1.500000" },
        { ns::format("%d|%x", ns::Value(42), ns::Value(true)), "42|1" },
        { ns::format("%@|%@|%@|%@", 42, 4000000000u, 2.5, true), "42|4000000000|2.5|1" },
        { ns::format("%d|%f", ns::alloc<Movie>(), nullptr), "0|0.000000" },
        { ns::format("%x|%lx", -1, -1L), "ffffffff|ffffffffffffffff" },
    });
}

// Each missing argument prints as empty text, yet only one log line is written per call, and that
// line quotes the whole format. Extra arguments are ignored and log nothing.
TEST(Format, MissingArgumentsFormatAsNothingWithOneLogLine)
{
    ns::LogCapture capture;
    EXPECT_EQ(ns::format("%@ and %@ then %d", "a"), "a and  then ");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("%@ and %@ then %d"));

    capture.clear();
    // "%3$@" asks for a third argument when only one is given, so the output is empty and one line
    // is logged.
    EXPECT_EQ(ns::format("%3$@", "a"), "");
    EXPECT_EQ(capture.lines().size(), 1u);

    capture.clear();
    EXPECT_EQ(ns::format("extra %d", 1, 2, "three"), "extra 1");
    EXPECT_TRUE(capture.lines().empty());
}

// A trailing percent, an unknown letter, a width with no conversion, a "*" width, a bare length
// modifier and a non-ASCII byte after "%" are all copied as written. Unlike missing arguments,
// these write no log line, and the arguments passed go unused.
TEST(Format, WhatIsNoConversionStandsAsWritten)
{
    ns::LogCapture capture;
    expectAll({
        { ns::format("50%"), "50%" },
        { ns::format("%k %5", 1), "%k %5" },
        { ns::format("%*d", 1), "%*d" },
        { ns::format("a%ll"), "a%ll" },
        { ns::format("%中", 1), "%中" },
    });
    EXPECT_TRUE(capture.lines().empty());
}

// The formatted text becomes exactly one captured line, with nothing added around it.
TEST(Format, LogFormatWritesOneLine)
{
    ns::LogCapture capture;
    ns::logFormat("parseError:%@", "bad token");
    EXPECT_EQ(capture.lines(), std::vector<std::string> { "parseError:bad token" });
}

} // namespace
