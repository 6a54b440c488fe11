#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Value.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

namespace {

class Thing : public ns::Object {
public:
    std::string description() const override { return "thing"; }
};

TEST(Value, TreeAccessAnswersNullForWhatIsMissing)
{
    ns::Value root = ns::Dictionary { { "list", ns::Array { 1, "two", 3.5 } }, { "flag", true } };
    EXPECT_EQ(root["list"][1].asText(), "two");
    EXPECT_TRUE(root["missing"]["deeper"][7].isNull());
    EXPECT_TRUE(root["list"][-1].isNull());
    EXPECT_EQ(root["list"].count(), 3u);
    EXPECT_TRUE(root["flag"].boolValue());
}

TEST(Value, CopiesAreDeep)
{
    ns::Value original = ns::Dictionary { { "a", ns::Array { 1 } } };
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
        ns::Value taken = std::move(original);
        EXPECT_TRUE(original.isNull());
        EXPECT_TRUE(original.asDictionary().empty());
        EXPECT_TRUE(original.asArray().empty());
        ns::Value copy = original;
        EXPECT_TRUE(copy.isNull());
        original = std::move(taken);
        EXPECT_TRUE(taken.isNull());
        EXPECT_EQ(original.count(), original.isArray() ? 2u : 1u);
    }
}

TEST(Value, LenientReadingsAcrossKinds)
{
    struct Case {
        ns::Value value;
        std::int64_t integer;
        double real;
        bool flag;
    };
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
    EXPECT_FALSE(ns::writeFileAtomically(container.scratch() + "/missing-folder/x", std::string_view("y")));
    EXPECT_FALSE(ns::readFile(container.scratch()).has_value());
}

TEST(Log, CaptureRecordsLines)
{
    ns::LogCapture capture;
    ns::log("parseError:bad");
    EXPECT_TRUE(capture.contains("parseError"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
