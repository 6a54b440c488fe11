/*
 * Exercises the MessagePack decoder and encoder through Value: each wire form's decoded value and
 * kind, reading only the first object of a buffer, refusing malformed, too deep or too large
 * input, and round trips. decode reports the bytes it used through an optional pointer. Every
 * failure answers a null Value, sets that count to 0 and logs one line prefixed "MessagePack: ". A
 * LogCapture around each decode checks that successes log nothing and failures log once.
 */
#include "foundation/Log.h"
#include "foundation/MessagePack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ns::Array;
using ns::Data;
using ns::Dictionary;
using ns::Value;

// Joins byte pieces in order, to build frames from headers and payload texts.
Data concat(std::initializer_list<Data> parts)
{
    Data out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The string's bytes as Data, with no terminating zero.
Data text(std::string_view s)
{
    return Data(s.begin(), s.end());
}

TEST(MessagePack, DecodesEveryWireForm)
{
    struct Case {
        const char* what;
        Data bytes;
        Value expected;
        Value::Type type;
    };
    // An unsigned 64-bit value too large for int64 comes back as Real. The extension forms drop
    // their type byte and keep only the payload. In the map case the true key reads as "1".
    const Case cases[] = {
        { "nil", { 0xc0 }, Value(), Value::Type::Null },
        { "true", { 0xc3 }, Value(true), Value::Type::Bool },
        { "positive fixint", { 0x7f }, Value(127), Value::Type::Integer },
        { "negative fixint", { 0xe0 }, Value(-32), Value::Type::Integer },
        { "uint32", { 0xce, 0xff, 0xff, 0xff, 0xff }, Value(INT64_C(4294967295)), Value::Type::Integer },
        { "int64 min", { 0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0 }, Value(INT64_MIN), Value::Type::Integer },
        { "uint64 above int64", { 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }, Value(1.8446744073709552e19),
            Value::Type::Real },
        { "float32", { 0xca, 0x3f, 0xc0, 0, 0 }, Value(1.5), Value::Type::Real },
        { "float64", { 0xcb, 0x40, 0x09, 0x21, 0xfb, 0x54, 0x44, 0x2d, 0x18 }, Value(3.141592653589793), Value::Type::Real },
        { "fixstr", concat({ { 0xa6 }, text("星澜") }), Value("星澜"), Value::Type::Text },
        { "str8", concat({ { 0xd9, 3 }, text("abc") }), Value("abc"), Value::Type::Text },
        { "bin8", { 0xc4, 2, 0xde, 0xad }, Value(Data { 0xde, 0xad }), Value::Type::Data },
        { "fixext1 gives its payload", { 0xd4, 0x05, 0x2a }, Value(Data { 0x2a }), Value::Type::Data },
        { "ext8 gives its payload", { 0xc7, 2, 0x01, 0xaa, 0xbb }, Value(Data { 0xaa, 0xbb }), Value::Type::Data },
        { "empty array", { 0x90 }, Value(Array {}), Value::Type::Array },
        { "array16", { 0xdc, 0, 2, 0x01, 0xc2 }, Value(Array { 1, false }), Value::Type::Array },
        // Keys that are not texts take their text form; a repeated key keeps its last value.
        { "map with odd keys", { 0x84, 0x07, 0xa1, 'a', 0xc3, 0x01, 0xa1, 'k', 0x01, 0xa1, 'k', 0x02 },
            Value(Dictionary { { "7", "a" }, { "1", 1 }, { "k", 2 } }), Value::Type::Dictionary },
        { "list wrapped under _items",
            concat({ { 0x81, 0xa6 }, text("_items"), { 0x92, 0x81, 0xa2 }, text("ID"), { 0x05, 0x80 } }),
            Value(Dictionary { { "_items", Array { Dictionary { { "ID", 5 } }, Dictionary {} } } }), Value::Type::Dictionary },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        std::size_t consumed = 0;
        // consumed must equal the whole frame in every case: nothing is left over and nothing is
        // read past it.
        const Value value = ns::MessagePack::decode(c.bytes, &consumed);
        EXPECT_EQ(value, c.expected) << c.what;
        EXPECT_EQ(value.type(), c.type) << c.what;
        EXPECT_EQ(consumed, c.bytes.size()) << c.what;
        EXPECT_TRUE(capture.lines().empty()) << c.what;
    }
}

TEST(MessagePack, ReadsTheFirstObjectAndIgnoresWhatFollows)
{
    // A top-list reply: page index, page count, then the list object, each decoded on its own.
    const Data reply = concat({ { 0x03, 0x0a, 0x81, 0xa6 }, text("_items"), { 0x90 } });
    std::size_t consumed = 0;
    // Without the pointer only the value is returned; each span here holds exactly one complete
    // object.
    EXPECT_EQ(ns::MessagePack::decode(std::span(reply).first(1)), Value(3));
    EXPECT_EQ(ns::MessagePack::decode(std::span(reply).subspan(1, 1)), Value(10));
    EXPECT_EQ(ns::MessagePack::decode(std::span(reply).subspan(2), &consumed)["_items"], Value(Array {}));
    EXPECT_EQ(consumed, reply.size() - 2);

    ns::LogCapture capture;
    // Decoding the whole reply stops after the first object, the single byte of the page index.
    // The trailing bytes are neither an error nor logged.
    EXPECT_EQ(ns::MessagePack::decode(reply, &consumed), Value(3));
    EXPECT_EQ(consumed, 1u);
    EXPECT_TRUE(capture.lines().empty());
}

Data msgpackNestedArrays(std::size_t depth)
{
    // Each 0x91 opens an array of one item, and the final 0x01 is the innermost item. Depth 2
    // gives 91 91 01, the integer 1 inside two arrays.
    Data bytes(depth, 0x91);
    bytes.push_back(0x01);
    return bytes;
}

TEST(MessagePack, BadInputAnswersNullWithOneLogLine)
{
    struct Case {
        const char* what;
        Data bytes;
    };
    // Counts and lengths that the remaining bytes cannot hold fail just as a plain truncation
    // does. This covers the 4 GiB headers with only a byte or two behind them and a huge count
    // nested inside an otherwise valid list.
    const Case cases[] = {
        { "empty", {} },
        { "unused type byte", { 0xc1 } },
        { "truncated str", { 0xa5, 'a', 'b' } },
        { "truncated length", { 0xda, 0x01 } },
        { "truncated integer", { 0xcf, 0x01, 0x02 } },
        { "truncated map", { 0x82, 0xa1, 'a', 0x01 } },
        { "str32 of 4 GiB", { 0xdb, 0xff, 0xff, 0xff, 0xff, 'x' } },
        { "bin32 of 4 GiB", { 0xc6, 0xff, 0xff, 0xff, 0xf0, 0x00 } },
        { "ext32 of 4 GiB", { 0xc9, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00 } },
        { "array32 of 4 billion", { 0xdd, 0xff, 0xff, 0xff, 0xff, 0x01, 0x02, 0x03 } },
        { "map32 of 4 billion", { 0xdf, 0xff, 0xff, 0xff, 0xff, 0xa1, 'k', 0x01 } },
        { "map16 counting more pairs than bytes", { 0xde, 0x00, 0x03, 0x01, 0x02, 0x03, 0x04 } },
        { "huge array inside a list", { 0x92, 0x01, 0xdd, 0x7f, 0xff, 0xff, 0xff, 0x00 } },
        { "100000 levels", msgpackNestedArrays(100000) },
        { "one level too deep", msgpackNestedArrays(ns::MessagePack::kMaxDepth + 1) },
        { "empty map one level too deep", [] {
              // kMaxDepth arrays around an empty map make kMaxDepth + 1 containers, one too many.
              // The same arrays around an integer decode below, so a container at the bottom
              // counts as a level and a scalar does not.
              Data bytes(ns::MessagePack::kMaxDepth, 0x91);
              bytes.push_back(0x80);
              return bytes;
          }() },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        // Starts at 99 so that the check below proves a failure writes 0 rather than leaving the
        // count alone.
        std::size_t consumed = 99;
        EXPECT_TRUE(ns::MessagePack::decode(c.bytes, &consumed).isNull()) << c.what;
        EXPECT_EQ(consumed, 0u) << c.what;
        // One line even for 100000 levels: the failure is reported once, not once per level.
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        EXPECT_EQ(capture.lines()[0].rfind("MessagePack: ", 0), 0u) << capture.lines()[0];
    }

    ns::LogCapture capture;
    // Exactly kMaxDepth nested arrays is the deepest tree accepted; the loop unwraps one level per
    // pass down to the integer.
    Value deepest = ns::MessagePack::decode(msgpackNestedArrays(ns::MessagePack::kMaxDepth));
    for (int level = 0; level < ns::MessagePack::kMaxDepth; ++level) {
        ASSERT_TRUE(deepest.isArray()) << level;
        // The copy is made before the assignment, so the tree being replaced is not the source
        // while it is torn down.
        deepest = Value(deepest[0]);
    }
    EXPECT_EQ(deepest, Value(1));
    EXPECT_TRUE(capture.lines().empty());
}

// An array32 of this many nils, then the extra items' bytes.
Data msgpackNilArray(std::size_t nils, const Data& extra = {}, std::size_t extraItems = 0)
{
    // The count includes the extra items, so the header announces them although their bytes come
    // from extra. For example, 3 nils and one extra item write a count of 4.
    const std::size_t count = nils + extraItems;
    // The count goes out big-endian over four bytes after the array32 type byte; each cast keeps
    // the low byte of its shift.
    Data bytes { 0xdd, static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
        static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count) };
    bytes.resize(bytes.size() + nils, 0xc0);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    return bytes;
}

TEST(MessagePack, ReplyThatWouldUnpackPastTheCeilingIsRefused)
{
    // The most elements a reply may hold, counting the array itself.
    constexpr std::size_t kElements = ns::MessagePack::kMaxUnpackedBytes / ns::MessagePack::kBytesPerElement;
    const Data text100 = concat({ { 0xd9, 100 }, Data(100, 'x') });
    struct Case {
        const char* what;
        Data bytes;
        bool decodes;
    };
    // The array itself is one element, so kElements - 1 nils reach exactly kElements and decode,
    // while kElements nils make one too many. The text adds one element plus its 100 bytes. With
    // kElements - 2 nils the element count is already at the ceiling and the bytes push it over;
    // one nil fewer leaves room for them.
    const Case cases[] = {
        { "nils up to the ceiling", msgpackNilArray(kElements - 1), true },
        { "one nil more", msgpackNilArray(kElements), false },
        { "a text's bytes count too", msgpackNilArray(kElements - 2, text100, 1), false },
        { "the same text with room for it", msgpackNilArray(kElements - 3, text100, 1), true },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        std::size_t consumed = 0;
        const Value value = ns::MessagePack::decode(c.bytes, &consumed);
        if (c.decodes) {
            EXPECT_TRUE(value.isArray()) << c.what;
            EXPECT_EQ(consumed, c.bytes.size()) << c.what;
            EXPECT_TRUE(capture.lines().empty()) << c.what;
            continue;
        }
        EXPECT_TRUE(value.isNull()) << c.what;
        EXPECT_EQ(consumed, 0u) << c.what;
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        // The refusal has its own message, so this checks that the size ceiling rejected the input
        // and not some other check.
        EXPECT_NE(capture.lines()[0].find("MessagePack: would unpack to more than"), std::string::npos)
            << capture.lines()[0];
    }
}

TEST(MessagePack, RoundTripKeepsValuesAndKinds)
{
    // Covers integers beyond 32 bits, a real with no fractional part, nil inside a map, multibyte
    // text with quotes, backslash and newline, and a text longer than 65535 bytes. It also covers
    // binary data, empty containers and an empty key.
    const Value original = Dictionary {
        { "_items",
            Array {
                Dictionary { { "AppID", INT64_C(5000000000) }, { "BundleName", "com.example.星澜" }, { "Price", 0.99 } },
                Dictionary { { "AppID", INT64_C(-5000000000) }, { "Whole", 2.0 }, { "Flag", false }, { "None", Value() } },
            } },
        { "extremes", Array { INT64_MAX, INT64_MIN, 0, -1, 255, 65536 } },
        { "text", "星澜视界 😀 \"\\\n" },
        { "long text", std::string(70000, 'x') },
        { "data", Data { 0, 1, 2, 0xff } },
        { "empty", Dictionary { { "list", Array {} }, { "map", Dictionary {} }, { "", "" } } },
    };
    const Data bytes = ns::MessagePack::encode(original);
    std::size_t consumed = 0;
    const Value back = ns::MessagePack::decode(bytes, &consumed);
    EXPECT_EQ(back, original);
    EXPECT_EQ(consumed, bytes.size());
    // 2.0 must stay Real and not shrink to an integer form on the wire, or its kind would change
    // across the trip.
    EXPECT_TRUE(back["_items"][1]["Whole"].isReal());
    EXPECT_TRUE(back["_items"][0]["AppID"].isInteger());

    // The smallest forms go on the wire.
    EXPECT_EQ(ns::MessagePack::encode(Value(5)), (Data { 0x05 }));
    EXPECT_EQ(ns::MessagePack::encode(Value(-1)), (Data { 0xff }));
    EXPECT_EQ(ns::MessagePack::encode(Value("ab")), (Data { 0xa2, 'a', 'b' }));
    // A Date encodes as its number in float64 form.
    EXPECT_EQ(ns::MessagePack::encode(Value(ns::Date { 0.5 })), (Data { 0xcb, 0x3f, 0xe0, 0, 0, 0, 0, 0, 0 }));
    // A plain Object has no wire form and is written as nil.
    EXPECT_EQ(ns::MessagePack::encode(Value(ns::alloc<ns::Object>())), (Data { 0xc0 }));
}

TEST(MessagePack, TooDeepATreeIsNotEncoded)
{
    // kMaxDepth arrays around the integer make the deepest tree decode accepts, and encode accepts
    // it too.
    Value deep = 1;
    for (int i = 0; i < ns::MessagePack::kMaxDepth; ++i)
        deep = Array { std::move(deep) };
    {
        ns::LogCapture capture;
        EXPECT_EQ(ns::MessagePack::decode(ns::MessagePack::encode(deep)), deep);
        EXPECT_TRUE(capture.lines().empty());
    }
    // The dictionary adds one container past kMaxDepth, so encode returns no bytes and logs one
    // line.
    deep = Dictionary { { "k", std::move(deep) } };
    ns::LogCapture capture;
    EXPECT_TRUE(ns::MessagePack::encode(deep).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
