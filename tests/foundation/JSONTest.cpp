/*
 * Tests ns::JSON::parse and ns::JSON::write, which turn text or bytes into ns::Value trees and
 * back. Parsing is checked for kind as well as value, since an integer and a real are told apart
 * by type(). Every bad input must give a null Value and exactly one log line starting "JSON: ".
 * Writing is checked for compact output, escapes, the text forms of data and dates, and refusal of
 * what it cannot represent. Each LogCapture is scoped to one case, so a log line from one case
 * cannot count toward another.
 */
#include "foundation/JSON.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using ns::Array;
using ns::Dictionary;
using ns::Value;

TEST(JSON, ReadsEveryKindOfValue)
{
    struct Case {
        const char* json;
        Value expected;
        Value::Type type;
    };
    // A number that fits in 64 bits stays Integer. "92233720368547758070" is ten times INT64_MAX,
    // so it falls back to Real. A decimal point or exponent makes a Real even when the value is
    // whole, as "2.0" and "1E2" show.
    const Case cases[] = {
        { "0", Value(0), Value::Type::Integer },
        { "-17", Value(-17), Value::Type::Integer },
        { "4294967297", Value(INT64_C(4294967297)), Value::Type::Integer },
        { "9223372036854775807", Value(INT64_MAX), Value::Type::Integer },
        { "-9223372036854775808", Value(INT64_MIN), Value::Type::Integer },
        // Beyond 64 bits a number is kept as a real rather than refused.
        { "92233720368547758070", Value(9.223372036854775807e19), Value::Type::Real },
        { "2.0", Value(2.0), Value::Type::Real },
        { "-1.5e3", Value(-1500.0), Value::Type::Real },
        { "1E2", Value(100.0), Value::Type::Real },
        { "true", Value(true), Value::Type::Bool },
        { "false", Value(false), Value::Type::Bool },
        { " null ", Value(), Value::Type::Null },
        { R"("\u661f\u6f9c \ud83d\ude00 \"q\" \\ \/ \n")", Value("星澜 😀 \"q\" \\ / \n"), Value::Type::Text },
        { "\"星澜视界\"", Value("星澜视界"), Value::Type::Text },
        { "[]", Value(Array {}), Value::Type::Array },
        { "{}", Value(Dictionary {}), Value::Type::Dictionary },
        { R"([1, "a", [null], {"k": false}])", Value(Array { 1, "a", Array { Value() }, Dictionary { { "k", false } } }),
            Value::Type::Array },
        // A repeated key keeps its last value.
        { R"({"ID": 1, "ID": "2"})", Value(Dictionary { { "ID", "2" } }), Value::Type::Dictionary },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        const Value value = ns::JSON::parse(std::string_view(c.json));
        EXPECT_EQ(value, c.expected) << c.json;
        EXPECT_EQ(value.type(), c.type) << c.json;
        EXPECT_TRUE(capture.lines().empty()) << c.json;
    }
}

TEST(JSON, AppListReplyReadsAsDictionariesInAnArray)
{
    // "ID" is a number in the first element and the text "7" in the second, yet integerValue reads
    // both as integers. The second element has no "Op", which reads as null rather than failing.
    const std::string body = R"([{"ID":452186370,"Pr":0.99,"Op":1.99,"Ti":"愤怒的小鸟","Dc":"120"},{"ID":"7","Pr":0}])";
    const Value list = ns::JSON::parse(ns::Data(body.begin(), body.end()));
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0]["ID"].integerValue(), 452186370);
    EXPECT_DOUBLE_EQ(list[0]["Op"].doubleValue(), 1.99);
    EXPECT_EQ(list[0]["Ti"].asText(), "愤怒的小鸟");
    EXPECT_EQ(list[1]["ID"].integerValue(), 7);
    EXPECT_TRUE(list[1]["Op"].isNull());
}

// Gives depth opening brackets followed by as many closing ones; for example, depth 3 gives
// "[[[]]]".
std::string jsonNestedArrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// Only opens objects and never closes them, so the text is both too deep and truncated. The test
// still expects just one log line.
std::string nestedObjects(std::size_t depth)
{
    std::string json;
    for (std::size_t i = 0; i < depth; ++i)
        json += "{\"a\":";
    return json;
}

TEST(JSON, BadInputAnswersNullWithOneLogLine)
{
    struct Case {
        const char* what;
        std::string json;
    };
    // "1e999" overflows a double and is refused rather than read as infinity. Nesting of kMaxDepth
    // + 1 is refused while kMaxDepth itself is accepted below, so the limit counts levels
    // inclusively.
    const Case cases[] = {
        { "empty", "" },
        { "white space", " \n\t" },
        { "truncated object", R"({"a": [1, 2)" },
        { "truncated text", "\"abc" },
        { "missing colon", R"({"a" 1})" },
        { "bare word", "tru" },
        { "trailing garbage", "[1] x" },
        { "two values", "1 2" },
        { "trailing comma", "[1,]" },
        { "single quotes", "{'a':1}" },
        { "invalid UTF-8", "\"\xff\xfe\"" },
        { "number out of range", "1e999" },
        { "100000 levels", jsonNestedArrays(100000) },
        { "one level too deep", jsonNestedArrays(ns::JSON::kMaxDepth + 1) },
        { "100000 open objects", nestedObjects(100000) },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_TRUE(ns::JSON::parse(c.json).isNull()) << c.what;
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        // rfind with position 0 returns 0 only when the line begins with "JSON: ".
        EXPECT_EQ(capture.lines()[0].rfind("JSON: ", 0), 0u) << capture.lines()[0];
    }
    ns::LogCapture capture;
    EXPECT_EQ(ns::JSON::parse(jsonNestedArrays(ns::JSON::kMaxDepth)).type(), Value::Type::Array);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(JSON, WritesCompactEscapedText)
{
    const Value value = Dictionary {
        { "b", Array { 1, 2.5, -3.0, INT64_C(1) << 40, true, Value() } },
        { "a", "say \"hi\"\\\n\t\x01/星" },
    };
    EXPECT_EQ(ns::JSON::write(value),
        R"({"a":"say \"hi\"\\\n\t\u0001/星","b":[1,2.5,-3.0,1099511627776,true,null]})");

    struct Case {
        Value value;
        const char* json;
    };
    // Data is written as base64 text, and a Date as second-precision UTC text, so the .75 fraction
    // is dropped. Infinity, NaN and a plain object have no JSON form and are written as null
    // rather than refused.
    const Case cases[] = {
        { Value(ns::Data { 1, 2, 3, 4 }), "\"AQIDBA==\"" },
        { Value(ns::Data {}), "\"\"" },
        { Value(ns::Date { 1367397000.75 }), "\"2013-05-01T08:30:00Z\"" },
        { Value(ns::Date { 0 }), "\"1970-01-01T00:00:00Z\"" },
        { Value(std::numeric_limits<double>::infinity()), "null" },
        { Value(std::nan("")), "null" },
        { Value(ns::alloc<ns::Object>()), "null" },
        { Value(0.1), "0.1" },
        { Value(1e300), "1e+300" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ns::JSON::write(c.value), c.json) << c.json;
}

TEST(JSON, RoundTripKeepsValuesAndKinds)
{
    // Covers both 64-bit extremes, reals of several magnitudes, text with a quote, a backslash and
    // a control character, empty containers, and an empty key.
    const Value original = Dictionary {
        { "big", INT64_C(5000000000) },
        { "negative", INT64_C(-5000000000) },
        { "extremes", Array { INT64_MAX, INT64_MIN } },
        { "reals", Array { 0.1, 2.0, -0.5, 1e-300, 123456789.125 } },
        { "text", "星澜视界 😀 \"quoted\" \\ \x07" },
        { "nested", Dictionary { { "list", Array { Array {}, Dictionary {}, Value(), false } }, { "", "empty key" } } },
    };
    const std::string text = ns::JSON::write(original);
    const Value back = ns::JSON::parse(text);
    EXPECT_EQ(back, original) << text;
    // 2.0 must come back as Real and 5000000000 as Integer. This holds only because the writer
    // keeps the ".0" on whole reals.
    EXPECT_TRUE(back["reals"][1].isReal());
    EXPECT_TRUE(back["big"].isInteger());
}

TEST(JSON, UnwritableValuesAnswerEmptyTextWithOneLogLine)
{
    // Wrapping 1 in kMaxWriteDepth arrays makes a value one level past what write accepts. The
    // value below, with one fewer wrap, round-trips.
    Value deep = 1;
    for (int i = 0; i < ns::JSON::kMaxWriteDepth; ++i)
        deep = Array { std::move(deep) };
    // Invalid UTF-8 is refused both as a value, where 0xC3 is followed by "(" rather than a
    // continuation byte, and as a key.
    const Value cases[] = {
        Value(Dictionary { { "bad", std::string("\xc3\x28") } }),
        Value(Dictionary { { std::string("\xff"), 1 } }),
        deep,
    };
    for (const auto& value : cases) {
        ns::LogCapture capture;
        EXPECT_EQ(ns::JSON::write(value), "");
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    Value allowed = 1;
    for (int i = 0; i < ns::JSON::kMaxWriteDepth - 1; ++i)
        allowed = Array { std::move(allowed) };
    EXPECT_EQ(ns::JSON::parse(ns::JSON::write(allowed)), allowed);
}

} // namespace
