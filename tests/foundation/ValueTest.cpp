/*
 * Checks ns::Value and ns::Dictionary, then two small helpers: atomic file writes and log capture.
 * A Value is a tree of dictionaries, arrays, texts, numbers, flags and objects. A Dictionary keeps
 * its keys in byte order. The Value tests cover lookups that answer null, deep copies, moves,
 * assigning a part of a value to it, and lenient number and flag readings. The Dictionary tests
 * grow past kFlatLimit and erase back down, checking the result against one built small.
 */
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Value.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A minimal ns::Object with a fixed description, so two instances describe alike yet are distinct
// objects.
class Thing : public ns::Object {
public:
    std::string description() const override { return "thing"; }
};

TEST(Value, TreeAccessAnswersNullForWhatIsMissing)
{
    ns::Value root = ns::Dictionary { { "list", ns::Array { 1, "two", 3.5 } }, { "flag", true } };
    EXPECT_EQ(root["list"][1].asText(), "two");
    // Indexing a missing key, or indexing null, answers null again, so a chain of lookups needs no
    // checks between steps.
    EXPECT_TRUE(root["missing"]["deeper"][7].isNull());
    EXPECT_TRUE(root["list"][-1].isNull());
    EXPECT_EQ(root["list"].count(), 3u);
    EXPECT_TRUE(root["flag"].boolValue());
}

TEST(Value, CopiesAreDeep)
{
    ns::Value original = ns::Dictionary { { "a", ns::Array { 1 } } };
    // Only the copy's inner array grows from 1 to 2 entries; the original keeping 1 shows the
    // nested array was not shared.
    ns::Value copy = original;
    copy.mutableDictionary()["a"].append(2);
    EXPECT_EQ(original["a"].count(), 1u);
    EXPECT_EQ(copy["a"].count(), 2u);
    EXPECT_FALSE(original == copy);
}

TEST(Value, AMovedFromValueIsNullAndSafeToUse)
{
    ns::Value containers[] = { ns::Dictionary { { "k", 1 } }, ns::Array { 1, 2 } };
    for (auto& original : containers) {
        // Moving out leaves the source a null value that still answers reads, can be copied and
        // can be assigned back into.
        ns::Value taken = std::move(original);
        EXPECT_TRUE(original.isNull());
        EXPECT_TRUE(original.asDictionary().empty());
        EXPECT_TRUE(original.asArray().empty());
        ns::Value copy = original;
        EXPECT_TRUE(copy.isNull());
        original = std::move(taken);
        EXPECT_TRUE(taken.isNull());
        // The dictionary has one entry and the array two, so the count shows each restored value
        // is the one moved out.
        EXPECT_EQ(original.count(), original.isArray() ? 2u : 1u);
    }
}

TEST(Value, DictionaryKeepsKeysInByteOrderAndTheFirstOfEqualKeys)
{
    // The repeated "b" keeps 1 from the first pair, not 99.
    ns::Dictionary dictionary { { "b", 1 }, { "_x", 2 }, { "b", 99 }, { "B", 3 } };
    dictionary.try_emplace("a", 4);
    dictionary.emplace("é", 5);
    dictionary.insert({ "ab", 6 });
    // Insertions keep an existing entry, whatever form the key takes.
    EXPECT_FALSE(dictionary.try_emplace(std::string("b"), 100).second);
    EXPECT_FALSE(dictionary.emplace("a", 100).second);
    EXPECT_FALSE(dictionary.insert({ "_x", 100 }).second);

    std::string order;
    for (const auto& [key, value] : dictionary)
        order += key + "=" + value.description() + " ";
    // Keys sort by their bytes: "B" (0x42) before "_" (0x5F) before lower case, and "é", whose
    // UTF-8 form starts above ASCII, comes last.
    EXPECT_EQ(order, "B=3 _x=2 a=4 ab=6 b=1 é=5 ");

    // Assignment replaces; lookups take any form of text.
    dictionary.insert_or_assign("b", "two");
    dictionary[std::string("new")] = 7;
    EXPECT_EQ(dictionary.at("b").asText(), "two");
    EXPECT_EQ(dictionary.find(std::string("new"))->second, ns::Value(7));
    EXPECT_EQ(dictionary.count("missing"), 0u);
    // "a" < "aa" < "ab", so lower_bound("aa") lands on "ab"; upper_bound("ab") skips the equal key
    // to "b".
    EXPECT_EQ(dictionary.lower_bound("aa")->first, "ab");
    EXPECT_EQ(dictionary.upper_bound("ab")->first, "b");
    EXPECT_THROW((void)dictionary.at("missing"), std::out_of_range);

    EXPECT_EQ(dictionary.erase("a"), 1u);
    EXPECT_EQ(dictionary.erase("a"), 0u);
    // Erasing by iterator returns the next entry. The loop drops every key longer than one byte,
    // "é" included because it takes two bytes, leaving "B" and "b".
    for (auto it = dictionary.begin(); it != dictionary.end();)
        it = it->first.size() > 1 ? dictionary.erase(it) : std::next(it);
    EXPECT_EQ(ns::Value(dictionary), (ns::Value(ns::Dictionary { { "b", "two" }, { "B", 3 } })));
    EXPECT_EQ(ns::Value(dictionary).description(), "{\n    B = 3;\n    b = two;\n}");
}

TEST(Value, DictionaryOfManyKeysInAnyOrderKeepsOrderAndEveryKey)
{
    // Past the size kept as one vector; erasing down to that size, it still equals one built as a vector.
    constexpr int kKeys = static_cast<int>(ns::Dictionary::kFlatLimit) * 3;
    ns::Dictionary many;
    std::vector<std::string> keys;
    // Multiplying by a constant modulo kKeys scatters the keys so they arrive out of sorted order;
    // the size assertion below holds only if they are distinct.
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("k" + std::to_string((i * 7919) % kKeys));
    for (const auto& key : keys)
        many[key] = static_cast<int>(key.size());
    many.insert_or_assign(keys.front(), "replaced");
    EXPECT_FALSE(many.try_emplace(keys.back(), "kept").second);

    ASSERT_EQ(many.size(), keys.size());
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> seen;
    for (const auto& [key, value] : many)
        seen.push_back(key);
    EXPECT_EQ(seen, keys);
    std::vector<std::string> backwards;
    for (auto it = many.rbegin(); it != many.rend(); ++it)
        backwards.push_back(it->first);
    EXPECT_TRUE(std::equal(backwards.begin(), backwards.end(), keys.rbegin()));
    for (const auto& key : keys)
        EXPECT_TRUE(many.contains(key)) << key;

    const ns::Dictionary copy = many;
    EXPECT_EQ(copy, many);
    // Keeping indices 1, 4, 7, … leaves a third of 3 × kFlatLimit keys, exactly kFlatLimit, and
    // the smallest survivor is keys[1].
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 3 != 1) {
            EXPECT_EQ(many.erase(keys[i]), 1u);
        }
    }
    EXPECT_EQ(many.size(), ns::Dictionary::kFlatLimit);
    EXPECT_EQ(many.begin()->first, keys[1]);
    ns::Dictionary rebuilt;
    for (std::size_t i = 1; i < keys.size(); i += 3)
        rebuilt.emplace(keys[i], copy.at(keys[i]));
    // A dictionary shrunk by erasing must equal one that never grew; the untouched copy, three
    // times larger, must not.
    EXPECT_EQ(rebuilt, many);
    EXPECT_FALSE(copy == many);
}

TEST(Value, InsertionsMayTakeTheDictionarysOwnEntries)
{
    // Four entries fill the dictionary's room, so each insertion below moves all entries elsewhere.
    const auto full = [] {
        return ns::Dictionary { { "a", "first text, long enough to live apart" }, { "b", ns::Array { 1, 2 } },
            { "c", 3 }, { "d", ns::Dictionary { { "k", "v" } } } };
    };
    ns::Dictionary dictionary = full();
    // The value argument refers into the same dictionary, so it has to stay readable while the
    // insertion moves the entries.
    dictionary.try_emplace("e", dictionary.at("a"));
    EXPECT_EQ(dictionary["e"], dictionary["a"]);

    dictionary = full();
    dictionary.insert_or_assign("0", dictionary.at("b"));
    EXPECT_EQ(dictionary["0"], (ns::Value(ns::Array { 1, 2 })));

    dictionary = full();
    // begin() is "a", so the new key is "az"; both key and value are taken from the dictionary
    // being grown.
    dictionary.emplace(dictionary.begin()->first + "z", dictionary.at("d"));
    EXPECT_EQ(dictionary["az"]["k"].asText(), "v");
}

TEST(Value, AssigningAPartOfAValueToItKeepsThatPart)
{
    const ns::Value tree = ns::Dictionary { { "reply", ns::Dictionary { { "items", ns::Array { "x", "y" } } } } };
    ns::Value moved = tree;
    // The source lives inside the target, so the part must be taken before the old tree is
    // released.
    moved = std::move(moved.mutableDictionary()["reply"]);
    EXPECT_EQ(moved, tree["reply"]);

    ns::Value copied = tree;
    copied = copied["reply"]["items"];
    EXPECT_EQ(copied, (ns::Value(ns::Array { "x", "y" })));

    ns::Value list = ns::Array { ns::Array { 1 }, 2 };
    list = std::move(list.mutableArray()[0]);
    EXPECT_EQ(list, (ns::Value(ns::Array { 1 })));
}

TEST(Value, LenientReadingsAcrossKinds)
{
    struct Case {
        ns::Value value;
        std::int64_t integer;
        double real;
        bool flag;
    };
    // Texts read a leading number after spaces ("12abc" gives 12). Integer readings drop the
    // fraction (2.5 gives 2, 3.9 gives 3). A text too large for 64 bits clamps to INT64_MAX while
    // the double reads 1e20. "yes" is 0 as a number but true as a flag.
    const Case cases[] = {
        { ns::Value("12abc"), 12, 12.0, true },
        { ns::Value("  -7"), -7, -7.0, true },
        { ns::Value("yes"), 0, 0.0, true },
        { ns::Value("2.5"), 2, 2.5, true },
        { ns::Value(3.9), 3, 3.9, true },
        { ns::Value(false), 0, 0.0, false },
        { ns::Value(), 0, 0.0, false },
        { ns::Value("99999999999999999999"), INT64_MAX, 1e20, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.integerValue(), c.integer) << c.value.description();
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.real) << c.value.description();
        EXPECT_EQ(c.value.boolValue(), c.flag) << c.value.description();
    }
}

TEST(Value, ObjectsCompareByIdentityAndDescribeThemselves)
{
    auto thing = ns::alloc<Thing>();
    // a and b share one object and compare equal; c has the same description but is another
    // object, so it does not.
    ns::Value a = thing, b = thing, c = ns::alloc<Thing>();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.asObject<Thing>(), thing);
    EXPECT_EQ(a.description(), "thing");
}

TEST(FileIO, AtomicWriteReplacesWholeOrLeavesOldFile)
{
    testing_support::TempContainer container;
    const std::string path = container.scratch() + "/settings.txt";
    ASSERT_TRUE(ns::writeFileAtomically(path, std::string_view("first")));
    ASSERT_TRUE(ns::writeFileAtomically(path, std::string_view("second")));
    EXPECT_EQ(ns::readTextFile(path).value_or(""), "second");
    // A path into a folder that does not exist fails, and reading a directory gives no value.
    EXPECT_FALSE(ns::writeFileAtomically(container.scratch() + "/missing-folder/x", std::string_view("y")));
    EXPECT_FALSE(ns::readFile(container.scratch()).has_value());
}

TEST(Log, CaptureRecordsLines)
{
    // The capture collects lines logged while it lives; one log call gives exactly one line.
    ns::LogCapture capture;
    ns::log("parseError:bad");
    EXPECT_TRUE(capture.contains("parseError"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
