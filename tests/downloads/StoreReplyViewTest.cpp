/*
 * Checks that StoreReplyView reads hand-built MessagePack bytes the way the platform's own decoder
 * (ns::MessagePack::decode) reads them. The checks cover scalars, containers, missing keys and
 * refused input. One edge-case map is compared field by field against the decoded ns::Value tree.
 * Other tests walk a list wrapped under "_items", feed truncated, oversized and over-deep bodies
 * that must yield no object, and check that the size and depth limits log one line. A last test
 * checks that batch lookup through StoreReplyKeys and fields() agrees with single-key indexing.
 */
#include "foundation/Log.h"
#include "foundation/MessagePack.h"
#include "foundation/Value.h"
#include "store/StoreReply.h"
#include "store/StoreReplyView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = ns::Data;

// Truncates each int to a byte, so callers can write raw header and payload bytes inline.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int value : values)
        out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

// A short string (up to 31 bytes): its length in the head byte, then the text.
Bytes fixstr(std::string_view text)
{
    Bytes out(1 + text.size());
    // The length is ORed into the low five bits, so the text must stay within 31 bytes or it
    // spills into the type bits; fixstr("ab") gives 0xa2, 'a', 'b'.
    out[0] = static_cast<std::uint8_t>(0xa0 | text.size());
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A map of every kind of key and value the platform's decoding names or reads in its own way.
Bytes edgeCaseMap()
{
    // Keys and values alternate in this list, so its size is twice the number of map entries.
    const std::initializer_list<Bytes> entries = {
        bytes({ 0x07 }), fixstr("seven"), // an integer key is named by its text
        fixstr("a"), bytes({ 0x01 }), fixstr("a"), fixstr("x"), // of a repeated key the last counts
        bytes({ 0xc3 }), bytes({ 0x02 }), // true as a key
        bytes({ 0xc0 }), bytes({ 0x03 }), // nil as a key
        bytes({ 0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0 }), bytes({ 0x04 }), // 1.5 as a key
        fixstr("u64max"), bytes({ 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }),
        fixstr("i64min"), bytes({ 0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0 }),
        fixstr("above32"), bytes({ 0xcf, 0, 0, 0, 0x01, 0, 0, 0, 0 }),
        fixstr("below32"), bytes({ 0xd3, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0 }),
        fixstr("negative"), bytes({ 0xfb }),
        fixstr("float32"), bytes({ 0xca, 0x40, 0x20, 0, 0 }),
        fixstr("real"), bytes({ 0xcb, 0x40, 0x12, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcd }),
        fixstr("hugeReal"), bytes({ 0xcb, 0x54, 0x49, 0xe0, 0, 0, 0, 0, 0 }),
        fixstr("nan"), bytes({ 0xcb, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0 }),
        fixstr("false"), bytes({ 0xc2 }),
        fixstr("lenient"), fixstr(" -12abc"),
        fixstr("yes"), fixstr("Yes"),
        fixstr("decimal"), fixstr("2.75e1x"),
        fixstr("empty"), fixstr(""),
        fixstr("bin"), bytes({ 0xc4, 0x02, '1', '2' }),
        fixstr("ext"), bytes({ 0xd4, 0x01, 0x05 }),
        fixstr("nil"), bytes({ 0xc0 }),
        fixstr("list"), bytes({ 0x92, 0x01, 0xa1, 'b' }),
        fixstr("map"), joined({ bytes({ 0x81 }), fixstr("k"), fixstr("v") }),
    };
    // Builds a map header with a two-byte count of half the list's size; the high count byte is
    // fixed at zero, so the map must stay under 256 pairs.
    Bytes map = bytes({ 0xde, 0, static_cast<int>(entries.size() / 2) });
    for (const Bytes& entry : entries)
        map.insert(map.end(), entry.begin(), entry.end());
    return map;
}

TEST(StoreReplyView, ReadsAsThePlatformsDecodingWould)
{
    const Bytes body = edgeCaseMap();
    const ns::Value tree = ns::MessagePack::decode(body);
    ASSERT_TRUE(tree.isDictionary());
    const StoreReply reply(body);
    const StoreReplyView map = reply.object();
    ASSERT_TRUE(map.isMap());
    // The keys are the names the decoded tree gives the map's non-text keys, plus "missing", which
    // is absent and checks the empty reading of every accessor.
    for (const char* key : { "7", "a", "1", "(null)", "1.5", "u64max", "i64min", "above32", "below32", "negative",
             "float32", "real", "hugeReal", "nan", "false", "lenient", "yes", "decimal", "empty", "bin", "ext", "nil",
             "list", "map", "missing" }) {
        SCOPED_TRACE(key);
        const ns::Value& expected = tree[key];
        const StoreReplyView value = map[key];
        // A view is missing exactly when the decoded dictionary has no entry under that name.
        EXPECT_EQ(value.isMissing(), tree.find(key) == nullptr);
        EXPECT_EQ(value.isText(), expected.isText());
        EXPECT_EQ(value.text(), expected.asText());
        EXPECT_EQ(value.isNumber(), expected.isNumber());
        EXPECT_EQ(value.isInteger(), expected.isInteger());
        EXPECT_EQ(value.integerValue(), expected.integerValue());
        // int32Value clamps the 64-bit reading into the 32-bit range instead of truncating it, so
        // an integer of 2^32 reads as 2147483647.
        EXPECT_EQ(value.int32Value(), std::clamp<std::int64_t>(expected.integerValue(), INT32_MIN, INT32_MAX));
        const double real = value.doubleValue();
        // NaN never compares equal to itself, so two NaN readings count as a match.
        EXPECT_TRUE(real == expected.doubleValue() || (std::isnan(real) && std::isnan(expected.doubleValue())));
        EXPECT_EQ(value.boolValue(), expected.boolValue());
        EXPECT_EQ(value.isMap(), expected.isDictionary());
        EXPECT_EQ(value.isArray(), expected.isArray());
        EXPECT_EQ(value.count(), expected.isArray() ? expected.asArray().size() : 0u);
    }
    // Indexing a map by key reaches nested entries, while a key on an array or an index on a map
    // gives a missing view.
    EXPECT_EQ(map["map"]["k"].text(), "v");
    EXPECT_TRUE(map["list"]["k"].isMissing());
    EXPECT_TRUE(map["map"].at(0).isMissing());
}

TEST(StoreReplyView, AWrappedListIsWalkedInOrder)
{
    // A two-entry map whose "_items" is a three-element array and whose "n" is a plain integer.
    const Bytes body = joined({ bytes({ 0x82 }), fixstr("_items"), bytes({ 0x93, 0x01, 0xa1, 'b', 0xc3 }), fixstr("n"),
        bytes({ 0x05 }) });
    const StoreReply reply(body);
    const StoreReplyView items = reply.object().items();
    std::vector<std::int64_t> numbers;
    // Iteration yields the list's elements in stored order; the text element reads as 0 and the
    // boolean as 1 through integerValue.
    for (const StoreReplyView item : items)
        numbers.push_back(item.integerValue());
    EXPECT_EQ(numbers, (std::vector<std::int64_t> { 1, 0, 1 }));
    EXPECT_EQ(items.at(1).text(), "b");
    // An index one past the end gives a missing view instead of failing.
    EXPECT_TRUE(items.at(3).isMissing());
    // "_items" that is not an array, and a value that is not a map, have no list.
    EXPECT_TRUE(reply.object()["n"].items().isMissing());
    // Here "_items" holds an integer, so items() finds no list even though the key exists.
    const Bytes notAListBody = joined({ bytes({ 0x81 }), fixstr("_items"), bytes({ 0x05 }) });
    const StoreReply notAList(notAListBody);
    EXPECT_TRUE(notAList.object().items().isMissing());
    EXPECT_EQ(notAList.object().items().count(), 0u);
}

TEST(StoreReplyView, HostileBytesGiveNoObject)
{
    // Produces depth one-element array headers around a single nil, so nested(3) is four bytes
    // with three container levels.
    const auto nested = [](int depth) {
        Bytes out(static_cast<std::size_t>(depth), 0x91);
        out.push_back(0xc0);
        return out;
    };
    struct Case {
        const char* what;
        Bytes body;
    };
    const Case cases[] = {
        { "no bytes", {} },
        { "an unused type byte", bytes({ 0xc1 }) },
        { "a truncated map", joined({ bytes({ 0x82 }), fixstr("a") }) },
        { "a text declared past the end", bytes({ 0xdb, 0x40, 0, 0, 0, 'a' }) },
        { "an array declaring two billion elements", bytes({ 0xdd, 0x7f, 0xff, 0xff, 0xff, 0xc0 }) },
        { "a map declaring a billion entries", bytes({ 0xdf, 0x40, 0, 0, 0, 0xc0, 0xc0 }) },
        { "containers nested one level too deep", nested(ns::MessagePack::kMaxDepth + 1) },
        // The parser's count of this ext's bytes wraps to none: it must not pass as a key of that length.
        { "a map keyed by an ext declared four gigabytes long", bytes({ 0x81, 0xc9, 0xff, 0xff, 0xff, 0xff, 0x01 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoreReply reply(c.body);
        // Every refused body must still answer indexing, text and items() with empty results,
        // never with a crash.
        EXPECT_TRUE(reply.object().isMissing());
        EXPECT_EQ(reply.object()["a"].text(), "");
        EXPECT_EQ(reply.object().items().count(), 0u);
    }
    // As deep as the platform allows still reads, down to the innermost value.
    const Bytes deepest = nested(ns::MessagePack::kMaxDepth);
    const StoreReply reply(deepest);
    StoreReplyView value = reply.object();
    // Steps one level in per pass through at(0), and each level must hold exactly one element.
    for (int level = 0; level < ns::MessagePack::kMaxDepth; ++level) {
        ASSERT_EQ(value.count(), 1u);
        value = value.at(0);
    }
    EXPECT_FALSE(value.isMissing());
    // The innermost nil is present, so it is not missing, but it is not a number.
    EXPECT_FALSE(value.isNumber());
}

// An array32 header declaring this many elements, then that many nils.
Bytes nilArray(std::size_t declared, std::size_t present)
{
    Bytes out = bytes({ 0xdd, static_cast<int>((declared >> 24) & 0xff), static_cast<int>((declared >> 16) & 0xff),
        static_cast<int>((declared >> 8) & 0xff), static_cast<int>(declared & 0xff) });
    out.resize(out.size() + present, 0xc0);
    return out;
}

TEST(StoreReply, KeepsThePlatformsBoundsOnTheUnpacking)
{
    // The most elements a reply may hold, counting the array itself.
    constexpr std::size_t kElements = ns::MessagePack::kMaxUnpackedBytes / ns::MessagePack::kBytesPerElement;
    struct Case {
        const char* what;
        Bytes body;
        std::size_t count; // 0: refused
        const char* logged;
    };
    const Case cases[] = {
        { "nils up to the ceiling", nilArray(kElements - 1, kElements - 1), kElements - 1, nullptr },
        { "one nil more", nilArray(kElements, kElements), 0, "would unpack to more than" },
        // Refused at the header, before the room for its elements is taken: had the elements been
        // unpacked, the missing last one would have made it a truncated object.
        { "a declared count past the ceiling", nilArray(kElements, kElements - 1), 0, "would unpack to more than" },
        { "a declared count past the body", nilArray(1000000, 10), 0, "more elements than the body holds" },
        { "an empty container one level too deep",
            joined({ Bytes(static_cast<std::size_t>(ns::MessagePack::kMaxDepth), 0x91), bytes({ 0x80 }) }), 0,
            "nested deeper than" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture collects log lines while it lives, so each case checks only its own output.
        ns::LogCapture capture;
        const StoreReply reply(c.body);
        // A count of 0 here stands for a refused body, since a missing object reports no elements.
        EXPECT_EQ(reply.object().count(), c.count);
        if (!c.logged) {
            EXPECT_TRUE(capture.lines().empty());
            continue;
        }
        EXPECT_TRUE(reply.object().isMissing());
        // A refused body must log exactly one line, and that line must carry the expected phrase.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(c.logged)) << capture.lines()[0];
    }
}

TEST(StoreReplyView, FieldsAreFoundAsEachKeyWouldBe)
{
    const Bytes body = edgeCaseMap();
    const StoreReply reply(body);
    const StoreReplyView map = reply.object();
    // One key list is resolved against the map in a single fields() call, and each slot must agree
    // with map[key].
    const StoreReplyKeys keys { "a", "7", "(null)", "1.5", "map", "missing", "" };
    const StoreReplyFields fields = map.fields(keys);
    for (const char* key : { "a", "7", "(null)", "1.5", "map", "missing", "" }) {
        SCOPED_TRACE(key);
        // indexOf gives the key's position in the list, and fields() answers in the same
        // positions.
        const std::size_t index = keys.indexOf(key);
        ASSERT_LT(index, keys.count());
        const StoreReplyView expected = map[key];
        EXPECT_EQ(fields[index].isMissing(), expected.isMissing());
        EXPECT_EQ(fields[index].text(), expected.text());
        EXPECT_EQ(fields[index].integerValue(), expected.integerValue());
        EXPECT_EQ(fields[index].isMap(), expected.isMap());
    }
    EXPECT_EQ(fields[0].text(), "x") << "of a repeated key the last counts";
    // An absent key's index equals count(), one past the last valid slot.
    EXPECT_EQ(keys.indexOf("absent"), keys.count());
    // Anything but a map has no fields.
    EXPECT_TRUE(map["list"].fields(keys)[0].isMissing());
}

} // namespace
