/*
 * Tests ns::KeyedArchiver and ns::KeyedUnarchiver, which turn a graph of ns::Coding objects into a
 * property-list Value or binary bytes and back. Each class writes its fields under keys in
 * encodeWithCoder and reads them back by the same keys in initWithCoder, and a subclass handles
 * its base part first. Classes must be registered by name before they are archived or unarchived,
 * which SetUpTestSuite does once. The tests check round trips of fields, shared objects and plain
 * values, and defaults for absent keys. They also check that unknown classes, damaged archives and
 * unregistered classes give null or failure with one log line.
 */
#include "foundation/Coding.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A profile record of three texts, archived under its own keys.
class Profile : public ns::Object, public ns::Coding {
public:
    // Defaults are archived like any other value, so an untouched field, such as categoryType in
    // the first test, decodes back as "0".
    std::string deviceType = "0";
    std::string categoryType = "0";
    std::string freeOrPaid = "0";

    void encodeWithCoder(ns::Coder& coder) override
    {
        coder.encodeObject(deviceType, "KEY_DeviceType");
        coder.encodeObject(categoryType, "KEY_CategoryType");
        coder.encodeObject(freeOrPaid, "KEY_FreeOrPaid");
    }
    // Returns self to hand this object back as the decoded one. Folder below returns null instead
    // to report failure.
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override
    {
        deviceType = coder.decodeObjectForKey("KEY_DeviceType").asText();
        categoryType = coder.decodeObjectForKey("KEY_CategoryType").asText();
        freeOrPaid = coder.decodeObjectForKey("KEY_FreeOrPaid").asText();
        return self();
    }
};

// A base item and a subclass that archives its base first, as table items do.
class Item : public ns::Object, public ns::Coding {
public:
    std::optional<std::string> title;
    bool canDelete = false;
    std::int32_t style = 0;

    // An unset title is not encoded at all, so decoding finds no text and leaves title unset.
    void encodeWithCoder(ns::Coder& coder) override
    {
        if (title)
            coder.encodeObject(*title, "title");
        coder.encodeBool(canDelete, "canDelete");
        coder.encodeInt(style, "style");
    }
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override
    {
        // Checking isText instead of assigning asText keeps title as nullopt when the key is
        // absent, which is distinct from an empty string.
        const ns::Value text = coder.decodeObjectForKey("title");
        if (text.isText())
            title = text.asText();
        canDelete = coder.decodeBoolForKey("canDelete");
        style = coder.decodeIntForKey("style");
        return self();
    }
};

class Folder : public Item {
public:
    ns::Array children;
    ns::Ref<Profile> profile;
    ns::Value extra;
    std::int64_t size = 0;
    double rating = 0;
    float ratio = 0;

    void encodeWithCoder(ns::Coder& coder) override
    {
        Item::encodeWithCoder(coder);
        coder.encodeObject(children, "children");
        coder.encodeObject(profile, "profile");
        // "$extra" begins with "$", like the archive's own "$class", "$id", "$ref" and "$top"
        // entries. The round trip shows that such a key, and a dictionary holding a "$class"
        // entry, are kept as plain data.
        coder.encodeObject(extra, "$extra");
        coder.encodeInteger(size, "size");
        coder.encodeDouble(rating, "rating");
        coder.encodeFloat(ratio, "ratio");
    }
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override
    {
        // If the base part fails, null is returned before any of Folder's own keys are read.
        if (!Item::initWithCoder(coder))
            return nullptr;
        children = coder.decodeObjectForKey("children").asArray();
        // Gives a Ref<Profile> directly rather than a Value that must be converted.
        profile = coder.decodeObjectOfClass<Profile>("profile");
        extra = coder.decodeObjectForKey("$extra");
        size = coder.decodeIntegerForKey("size");
        rating = coder.decodeDoubleForKey("rating");
        ratio = coder.decodeFloatForKey("ratio");
        return self();
    }
};

// Not registered.
class Stranger : public Profile {
};

class KeyedArchiverTest : public ::testing::Test {
protected:
    // Runs once, before any test in the suite. Profile is archived under "SettingProfile", not its
    // C++ name.
    static void SetUpTestSuite()
    {
        ns::registerClass<Profile>("SettingProfile");
        ns::registerClass<Item>("Item");
        ns::registerClass<Folder>("Folder");
    }
};

TEST_F(KeyedArchiverTest, AProfileRoundTripsThroughBinaryBytes)
{
    auto profile = ns::alloc<Profile>();
    profile->deviceType = "1";
    profile->freeOrPaid = "付费";
    const auto bytes = ns::KeyedArchiver::archivedDataWithRootObject(profile);
    ASSERT_TRUE(bytes);
    // The first eight bytes are the binary property-list header "bplist00".
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");

    const auto decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(*bytes).asObject<Profile>();
    ASSERT_TRUE(decoded);
    // The decoded profile is a new object, not the one that was archived.
    EXPECT_NE(decoded, profile);
    EXPECT_EQ(decoded->deviceType, "1");
    EXPECT_EQ(decoded->categoryType, "0");
    EXPECT_EQ(decoded->freeOrPaid, "付费");
}

TEST_F(KeyedArchiverTest, AnObjectGraphRoundTripsWithSharingAndPlainValues)
{
    auto shared = ns::alloc<Profile>();
    shared->categoryType = "7";
    auto leaf = ns::alloc<Item>();
    leaf->title = "叶子";
    leaf->canDelete = true;
    leaf->style = -3;
    auto inner = ns::alloc<Folder>();
    inner->profile = shared;
    auto root = ns::alloc<Folder>();
    root->title = "root";
    // children mixes coded objects with null, text and an integer to show that plain values pass
    // through unchanged.
    root->children = { leaf, inner, ns::Value(), "text", 5 };
    root->profile = shared;
    // extra holds a "$class" entry that must stay text, a reference to leaf that must decode as
    // the same object as children[0], and a Date.
    root->extra = ns::Dictionary { { "$class", "not an object" }, { "items", ns::Array { leaf } }, { "when", ns::Date { 1e9 } } };
    root->size = INT64_MIN;
    root->rating = 4.5;
    root->ratio = 0.9f;

    const ns::Value archive = ns::KeyedArchiver::archivedValueWithRootObject(root);
    ASSERT_TRUE(ns::PropertyList::isPropertyList(archive));
    const auto back = ns::KeyedUnarchiver::unarchiveObjectWithValue(archive).asObject<Folder>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "root");
    // root's canDelete was never set, so it comes back false.
    EXPECT_FALSE(back->canDelete);
    EXPECT_EQ(back->size, INT64_MIN);
    EXPECT_EQ(back->rating, 4.5);
    // ratio is compared exactly with 0.9f, so the float keeps float precision through the archive.
    EXPECT_EQ(back->ratio, 0.9f);
    ASSERT_EQ(back->children.size(), 5u);
    const auto backLeaf = back->children[0].asObject<Item>();
    ASSERT_TRUE(backLeaf);
    EXPECT_EQ(backLeaf->title, "叶子");
    EXPECT_TRUE(backLeaf->canDelete);
    EXPECT_EQ(backLeaf->style, -3);
    const auto backInner = back->children[1].asObject<Folder>();
    ASSERT_TRUE(backInner);
    EXPECT_FALSE(backInner->title) << "an absent text stays absent";
    EXPECT_TRUE(back->children[2].isNull());
    EXPECT_EQ(back->children[3], ns::Value("text"));
    EXPECT_EQ(back->children[4], ns::Value(5));

    ASSERT_TRUE(back->profile);
    EXPECT_EQ(back->profile->categoryType, "7");
    // shared is reached from both root and inner, yet both references decode to one object.
    EXPECT_EQ(backInner->profile, back->profile) << "an object reached twice comes back as one";
    EXPECT_EQ(back->extra["items"][0].asObject(), backLeaf);
    EXPECT_EQ(back->extra["$class"], ns::Value("not an object"));
    EXPECT_EQ(back->extra["when"].asDate().secondsSince1970, 1e9);
}

TEST_F(KeyedArchiverTest, AbsentKeysDecodeAsZeroFalseOrNull)
{
    ns::KeyedArchiver archiver;
    // Encoding a null Value stores nothing, so containsValueForKey reports false for "nothing".
    archiver.encodeObject(ns::Value(), "nothing");
    archiver.encodeObject("text", "text");
    ns::KeyedUnarchiver unarchiver(archiver.finishEncoding());
    EXPECT_FALSE(unarchiver.containsValueForKey("nothing"));
    EXPECT_TRUE(unarchiver.containsValueForKey("text"));
    EXPECT_TRUE(unarchiver.decodeObjectForKey("absent").isNull());
    EXPECT_EQ(unarchiver.decodeIntForKey("absent"), 0);
    // Number decoders give 0 for a key holding text as well as for an absent key. Neither case
    // counts as an error, so failed() stays false.
    EXPECT_EQ(unarchiver.decodeIntegerForKey("text"), 0) << "a text is not a number";
    EXPECT_FALSE(unarchiver.decodeBoolForKey("absent"));
    EXPECT_EQ(unarchiver.decodeDoubleForKey("absent"), 0.0);
    EXPECT_FALSE(unarchiver.failed());
}

TEST_F(KeyedArchiverTest, UnknownClassesAndDamagedArchivesAnswerNullWithOneLogLine)
{
    auto folder = ns::alloc<Folder>();
    folder->children = { ns::alloc<Item>() };
    folder->profile = ns::alloc<Profile>();
    const ns::Value good = ns::KeyedArchiver::archivedValueWithRootObject(folder);
    const auto goodBytes = ns::PropertyList::write(good, ns::PropertyList::Format::Binary);
    ASSERT_TRUE(goodBytes);

    // Copies the good archive and edits the root object's dictionary, found under "$top" and then
    // "root", so each case damages one spot only.
    auto edited = [&](auto change) {
        ns::Value archive = good;
        ns::Value& root = archive.mutableDictionary()["$top"].mutableDictionary()["root"];
        change(root.mutableDictionary());
        return archive;
    };
    struct Case {
        const char* what;
        ns::Value archive;
    };
    // Each case must give null with one log line. This includes a failure inside a child, a "$ref"
    // to an id that does not exist, children replaced by a dictionary, a missing "$id", and a
    // dictionary with no archive structure at all.
    const Case cases[] = {
        { "unknown class", edited([](ns::Dictionary& root) { root["$class"] = "Nope"; }) },
        { "unknown nested class", edited([](ns::Dictionary& root) {
             root["children"].mutableArray()[0].mutableDictionary()["$class"] = "Nope";
         }) },
        { "dangling reference", edited([](ns::Dictionary& root) { root["profile"] = ns::Dictionary { { "$ref", 99 } }; }) },
        { "malformed node", edited([](ns::Dictionary& root) { root["children"] = ns::Dictionary { { "odd", 1 } }; }) },
        { "object without an id", edited([](ns::Dictionary& root) { root.erase("$id"); }) },
        { "not an archive", ns::Dictionary { { "root", 1 } } },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        EXPECT_TRUE(ns::KeyedUnarchiver::unarchiveObjectWithValue(c.archive).isNull()) << c.what;
        EXPECT_EQ(capture.lines().size(), 1u) << c.what;
    }

    // Byte-level damage covers cutting 40 bytes, inverting the middle byte, and three bytes that
    // are no property list. A flipped byte may land where the change goes unnoticed, so the test
    // accepts either a Folder with no log line or null with exactly one.
    ns::Data truncated(goodBytes->begin(), goodBytes->end() - 40);
    ns::Data flipped = *goodBytes;
    flipped[flipped.size() / 2] ^= 0xFF;
    for (const ns::Data& bytes : { truncated, flipped, ns::Data { 1, 2, 3 } }) {
        ns::LogCapture capture;
        const ns::Value decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(bytes);
        EXPECT_TRUE(decoded.isNull() || decoded.asObject<Folder>());
        EXPECT_EQ(capture.lines().size(), decoded.isNull() ? 1u : 0u);
    }
}

TEST_F(KeyedArchiverTest, ArchivingAnUnregisteredClassFails)
{
    auto folder = ns::alloc<Folder>();
    // Stranger is unregistered and a bare ns::Object is not Coding. Only one log line is written,
    // and it names Stranger, the first child that cannot be archived.
    folder->children = { ns::alloc<Stranger>(), ns::alloc<ns::Object>() };
    ns::LogCapture capture;
    EXPECT_FALSE(ns::KeyedArchiver::archivedDataWithRootObject(folder));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Stranger"), std::string::npos);
}

} // namespace
