/*
 * Tests reading and writing property lists in the XML and binary forms. It covers round trips of a
 * sample holding every value kind, and date and integer edge cases. It also checks malformed or
 * corrupted input, which must give a null value with exactly one log line, and values that cannot
 * be written. The file helpers must write atomically and read only the kind asked for. BinaryPlist
 * lays out hand-made binary lists so that a test can spoil one trailer field, and
 * plistNestedArrays builds chains of a given depth on it.
 */
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using ns::PropertyList;
using Bytes = std::vector<std::uint8_t>;

// A hand-made binary property list: the objects' encoded bytes (holding references of refWidth bytes),
// offsets of offsetWidth bytes, and a trailer whose fields a test may spoil.
struct BinaryPlist {
    explicit BinaryPlist(std::vector<Bytes> encoded = {}) : objects(std::move(encoded)) {}

    std::vector<Bytes> objects;
    std::uint64_t top = 0;
    // An empty field takes the computed value in bytes(): count falls back to the number of
    // objects, and tableOffset to where the offset table really starts.
    std::optional<std::uint64_t> count;
    std::optional<std::uint64_t> tableOffset;
    std::optional<std::uint8_t> spoiledOffset; // replaces the top object's offset
    // The offset width bounds what bytes() writes, since higher bits are dropped. The reference
    // width is only written to the trailer, so the object bytes must already use it.
    std::uint8_t offsetWidth = 1;
    std::uint8_t refWidth = 1;

    BinaryPlist& withTop(std::uint64_t index) { top = index; return *this; }
    BinaryPlist& withCount(std::uint64_t value) { count = value; return *this; }
    BinaryPlist& withTableOffset(std::uint64_t value) { tableOffset = value; return *this; }
    BinaryPlist& withTopOffset(std::uint8_t value) { spoiledOffset = value; return *this; }

    // Lays out the header, the objects, the offset table and a 32-byte trailer, in that order. For
    // one one-byte object: the object sits at 8, the one-byte table at 9, and the trailer at 10,
    // for 42 bytes in all.
    ns::Data bytes() const
    {
        ns::Data out { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
        std::vector<std::uint64_t> offsets;
        for (const auto& object : objects) {
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        if (spoiledOffset)
            offsets[top] = *spoiledOffset;
        const std::uint64_t table = out.size();
        // Each offset is written big-endian in offsetWidth bytes. For width 2 the shift starts at
        // 8, so 0x0108 gives 0x01, 0x08.
        for (std::uint64_t offset : offsets)
            for (int shift = 8 * (offsetWidth - 1); shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(offset >> shift));
        // Six unused bytes, then the two widths, then three 8-byte big-endian fields: object
        // count, top index and offset-table position.
        out.insert(out.end(), { 0, 0, 0, 0, 0, 0, offsetWidth, refWidth });
        for (std::uint64_t field : { count.value_or(objects.size()), top, tableOffset.value_or(table) })
            for (int shift = 56; shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(field >> shift));
        return out;
    }
};

// Arrays each holding the next, down to a boolean.
ns::Data plistNestedArrays(int levels)
{
    // Two-byte widths, because 600 levels need references up to 600 and offsets up to 1808.
    BinaryPlist chain;
    chain.offsetWidth = 2;
    chain.refWidth = 2;
    // Object i-1 refers to object i. The boolean appended after the loop sits at index levels and
    // ends the chain that object 0, the top, starts.
    for (int i = 1; i <= levels; ++i)
        chain.objects.push_back({ 0xA1, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i) });
    chain.objects.push_back({ 0x09 });
    return chain.bytes();
}

// Escaping-sensitive non-ASCII text, both int64 extremes and a fraction inexact in binary. It also
// holds data with NUL and 0xFF bytes, a date before 2001, and empty containers nested in non-empty
// ones.
ns::Value sample()
{
    return ns::Dictionary {
        { "name", "星澜视界 <&> \"quoted\"" },
        { "empty", "" },
        { "big", std::numeric_limits<std::int64_t>::max() },
        { "small", std::numeric_limits<std::int64_t>::min() },
        { "negative", -42 },
        { "ratio", 0.1 },
        { "yes", true },
        { "no", false },
        { "blob", ns::Data { 0, 1, 2, 0xFF, 0 } },
        { "when", ns::Date { 1400000000.0 } },
        { "before2001", ns::Date { 86400.0 } },
        { "nested", ns::Array { ns::Array { 1, "two", ns::Array {} }, ns::Dictionary {}, ns::Dictionary { { "k", ns::Data {} } } } },
    };
}

TEST(PropertyList, RoundTripsInBothForms)
{
    // Both forms must read back equal to the sample. Only the binary form starts with "bplist00",
    // and the head is streamed into a failure so the form shows.
    for (auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        const auto bytes = PropertyList::write(sample(), format);
        ASSERT_TRUE(bytes);
        const std::string head(bytes->begin(), bytes->begin() + 8);
        EXPECT_EQ(head == "bplist00", format == PropertyList::Format::Binary);
        EXPECT_EQ(PropertyList::read(*bytes), sample()) << head;
    }
}

TEST(PropertyList, DatesCountFrom1970AndKeepTheirPrecisionInTheBinaryForm)
{
    // 2001-01-02 01:01:01 UTC.
    const auto xml = PropertyList::write(ns::Array { ns::Date { 978307200.0 + 86400 + 3661 } }, PropertyList::Format::Xml);
    ASSERT_TRUE(xml);
    // 978307200 seconds is the start of 2001. Adding one day and 3661 s (1 h 1 min 1 s) gives the
    // commented instant, which the XML must spell in UTC.
    EXPECT_NE(std::string(xml->begin(), xml->end()).find("<date>2001-01-02T01:01:01Z</date>"), std::string::npos);

    const ns::Value epoch = PropertyList::read(std::string_view(
        "<plist version=\"1.0\"><array><date>1970-01-01T00:00:00Z</date></array></plist>"));
    EXPECT_EQ(epoch[0].asDate().secondsSince1970, 0.0);

    // A quarter second and a time before 1970 check that binary dates keep fractions and sign
    // exactly.
    const ns::Value precise = ns::Array { ns::Date { 1400000000.25 }, ns::Date { -0.5 } };
    const auto binary = PropertyList::write(precise, PropertyList::Format::Binary);
    ASSERT_TRUE(binary);
    EXPECT_EQ(PropertyList::read(*binary), precise);
}

TEST(PropertyList, IntegersBeyondSignedRangeKeepTheirBitsAndUidsReadAsIntegers)
{
    // 2^64 - 1 does not fit int64; the same 64 bits read as -1.
    const ns::Value big = PropertyList::read(std::string_view(
        "<plist version=\"1.0\"><array><integer>18446744073709551615</integer></array></plist>"));
    EXPECT_EQ(big[0].asInteger(), -1);

    const BinaryPlist archive({ { 0xA1, 1 }, { 0x80, 7 } });
    EXPECT_EQ(PropertyList::read(archive.bytes()), ns::Value(ns::Array { 7 }));
}

TEST(PropertyList, MalformedInputAnswersNullWithOneLogLine)
{
    const std::string xml = [] {
        const auto bytes = PropertyList::write(sample(), PropertyList::Format::Xml);
        return std::string(bytes->begin(), bytes->end());
    }();
    // Never-closed arrays nested 100000 deep must be refused with one log line.
    std::string deepXml = "<plist version=\"1.0\">";
    for (int i = 0; i < 100000; ++i)
        deepXml += "<array>";

    // Each array level refers twice to the next: 2^40 nodes once expanded.
    BinaryPlist expanding;
    // Forty arrays each refer twice to the next, so the table holds 41 entries while full
    // expansion gives 2^40 nodes.
    for (std::uint8_t i = 0; i < 40; ++i)
        expanding.objects.push_back({ 0xA2, static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1) });
    expanding.objects.push_back({ 0x10, 7 });
    struct Case {
        const char* what;
        ns::Data bytes;
    };
    const std::vector<Case> cases = {
        { "empty", {} },
        { "not a plist", ns::Data { 'h', 'e', 'l', 'l', 'o' } },
        { "truncated XML", ns::Data(xml.begin(), xml.begin() + static_cast<long>(xml.size() / 2)) },
        { "unbalanced XML", ns::Data(xml.begin(), xml.end() - 20) },
        { "deeply nested XML", ns::Data(deepXml.begin(), deepXml.end()) },
        { "binary magic only", ns::Data { 'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xA0 } },
        { "offset past the end", BinaryPlist({ Bytes { 0x09 } }).withTopOffset(0xF0).bytes() },
        { "offset table past the end", BinaryPlist({ Bytes { 0x09 } }).withTableOffset(0xFFFFFFFFFFFFull).bytes() },
        { "object count past the end", BinaryPlist({ Bytes { 0x09 } }).withCount(1ull << 40).bytes() },
        { "top object out of range", BinaryPlist({ Bytes { 0x09 } }).withTop(3).bytes() },
        { "reference out of range", BinaryPlist({ { 0xA1, 9 } }).bytes() },
        { "array that holds itself", BinaryPlist({ { 0xA1, 0 } }).bytes() },
        { "string running past the end", BinaryPlist({ { 0x5F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } }).bytes() },
        { "dictionary key that is a number", BinaryPlist({ { 0xD1, 1, 2 }, { 0x10, 1 }, { 0x09 } }).bytes() },
        { "dictionary key with a NUL", BinaryPlist({ { 0xD1, 1, 2 }, { 0x53, 'a', 0, 'b' }, { 0x09 } }).bytes() },
        { "unsupported object kind", BinaryPlist({ Bytes { 0x70 } }).bytes() },
        { "shared arrays expanding without bound", expanding.bytes() },
        { "arrays nested 600 deep", plistNestedArrays(600) },
    };
    // A fresh capture per case counts exactly one log line: neither silence nor a cascade.
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_TRUE(PropertyList::read(c.bytes).isNull()) << c.what;
        EXPECT_EQ(capture.lines().size(), 1u) << c.what;
    }
    // 600 levels fail and 500 pass, so the nesting limit lies between them.
    EXPECT_EQ(PropertyList::read(plistNestedArrays(500)).count(), 1u) << "500 levels are within the limit";
}

TEST(PropertyList, EveryTruncationOrSingleByteCorruptionOfABinaryIsSafe)
{
    const auto valid = PropertyList::write(sample(), PropertyList::Format::Binary);
    ASSERT_TRUE(valid);
    // Every prefix of a valid binary list, down to empty, must fail with one log line.
    for (std::size_t length = 0; length < valid->size(); ++length) {
        ns::LogCapture capture;
        EXPECT_TRUE(PropertyList::read(ns::Data(valid->begin(), valid->begin() + static_cast<long>(length))).isNull());
        EXPECT_EQ(capture.lines().size(), 1u) << length;
    }
    // Flipping each byte with four masks may still read, but a null result logs once and a success
    // logs nothing.
    for (std::size_t at = 0; at < valid->size(); ++at) {
        for (std::uint8_t mask : { 0x01, 0x10, 0x80, 0xFF }) {
            ns::Data spoiled = *valid;
            spoiled[at] ^= mask;
            ns::LogCapture capture;
            const ns::Value value = PropertyList::read(spoiled);
            EXPECT_EQ(capture.lines().size(), value.isNull() ? 1u : 0u) << at;
        }
    }
}

TEST(PropertyList, WritingRefusesWhatAPlistCannotHold)
{
    struct Case {
        const char* what;
        ns::Value value;
    };
    // Each value holds something a property list cannot carry. Writing must fail in both forms
    // with one log line, and isPropertyList must agree.
    const Case cases[] = {
        { "null", ns::Value() },
        { "object", ns::Value(ns::alloc<ns::Object>()) },
        { "null inside an array", ns::Array { 1, ns::Value() } },
        { "text with NUL", ns::Array { std::string("a\0b", 3) } },
        { "text that is not UTF-8", ns::Array { "\xE6\x98" } },
        { "key that is not UTF-8", ns::Dictionary { { "\xFF", 1 } } },
        { "date out of range", ns::Array { ns::Date { 1e12 } } },
    };
    for (const auto& c : cases) {
        for (auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
            ns::LogCapture capture;
            EXPECT_FALSE(PropertyList::write(c.value, format)) << c.what;
            EXPECT_EQ(capture.lines().size(), 1u) << c.what;
        }
        EXPECT_FALSE(PropertyList::isPropertyList(c.value)) << c.what;
    }
}

TEST(PropertyList, FailedFileWriteLeavesTheOldFileWhole)
{
    // After a good write, a failing write to the same path must leave its bytes and its contents
    // unchanged, and a write into a missing folder fails too. That gives two log lines, and a
    // single file left shows no temporary file remains.
    testing_support::TempContainer container;
    const std::string path = container.scratch() + "/settings.plist";
    ASSERT_TRUE(PropertyList::writeFile(sample(), path));
    const auto before = ns::readFile(path);

    ns::LogCapture capture;
    EXPECT_FALSE(PropertyList::writeFile(ns::Dictionary { { "bad", ns::Value(ns::alloc<ns::Object>()) } }, path));
    EXPECT_EQ(ns::readFile(path), before);
    EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(path), sample());
    EXPECT_FALSE(PropertyList::writeFile(sample(), container.scratch() + "/missing/settings.plist"));
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(container.scratch()), {}), 1) << "no temporary file is left";
}

TEST(PropertyList, FileReadersAnswerOnlyForTheirKind)
{
    testing_support::TempContainer container;
    const std::string arrayPath = container.scratch() + "/list.plist";
    const std::string garbagePath = container.scratch() + "/garbage.plist";
    ASSERT_TRUE(PropertyList::writeFile(ns::Array { "a" }, arrayPath, PropertyList::Format::Binary));
    ASSERT_TRUE(ns::writeFileAtomically(garbagePath, std::string_view("<plist><dict><key>a</key>")));

    ns::LogCapture capture;
    // An array read as an array, or as a dictionary, and an absent file log nothing. Only the
    // cut-off XML logs, with its path.
    EXPECT_EQ(PropertyList::arrayWithContentsOfFile(arrayPath), ns::Value(ns::Array { "a" }));
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfFile(arrayPath).isNull());
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfFile(container.scratch() + "/absent.plist").isNull());
    EXPECT_TRUE(capture.lines().empty()) << "a missing file or another kind is no error";
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfFile(garbagePath).isNull());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(garbagePath), std::string::npos);
}

TEST(PropertyList, DictionaryFromBytesOnlyForADictionary)
{
    const auto bytes = [](const ns::Value& value, PropertyList::Format format) { return *PropertyList::write(value, format); };
    EXPECT_EQ(PropertyList::dictionaryWithContentsOfData(bytes(sample(), PropertyList::Format::Binary)), sample());
    EXPECT_EQ(PropertyList::dictionaryWithContentsOfData(bytes(sample(), PropertyList::Format::Xml)), sample());
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfData(bytes(ns::Array { "a" }, PropertyList::Format::Xml)).isNull());
    // Empty data and a cut-off XML start give null. Their log lines are captured, not counted.
    ns::LogCapture capture;
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfData(ns::Data {}).isNull());
    EXPECT_TRUE(PropertyList::dictionaryWithContentsOfData(ns::Data { '<', 'p' }).isNull());
}

} // namespace
