/*
 * Tests the shared UserDefaults store inside a temporary container; each test starts and ends with
 * resetSharedInstancesForTesting(), and calling it mid-test drops the instance in memory so the
 * next defaults() call loads from the plist file again. The tests cover persistence of each value
 * kind, registered defaults that are never written, typed getters converting between kinds,
 * refusal of values and keys a plist cannot hold, cleanup of temporary files from an interrupted
 * atomic write, recovery from a corrupt file or a failed write, and concurrent writers.
 */
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ns::resetSharedInstancesForTesting(); }
    void TearDown() override { ns::resetSharedInstancesForTesting(); }

    ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }

    testing_support::TempContainer m_container;
};

TEST_F(UserDefaultsTest, ValuesPersistAcrossAReload)
{
    const ns::Value pages = ns::Array { ns::Array { ns::Dictionary { { "title", "星澜视界" } } } };
    defaults().setObject("北京", "KEY_CITYName");
    // INT64_MAX checks that the file keeps a full 64-bit integer.
    defaults().setInteger(INT64_MAX, "UserID");
    defaults().setBool(true, "follownotice");
    defaults().setDouble(12.5, "delsharevalue");
    defaults().setFloat(0.9f, "ratio");
    defaults().setObject(ns::Data { 0, 1, 2 }, "playlist_launcher");
    defaults().setObject(pages, "pages");

    // Drops the instance so every read below comes from the file.
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(defaults().filePath(), ns::Sandbox::preferencesPath() + "/com.zelvano.player.plist");
    EXPECT_EQ(defaults().stringForKey("KEY_CITYName"), "北京");
    EXPECT_EQ(defaults().integerForKey("UserID"), INT64_MAX);
    EXPECT_TRUE(defaults().boolForKey("follownotice"));
    EXPECT_EQ(defaults().doubleForKey("delsharevalue"), 12.5);
    // Exact float comparison: the file keeps enough precision to give back the same float.
    EXPECT_EQ(defaults().floatForKey("ratio"), 0.9f);
    EXPECT_EQ(defaults().dataForKey("playlist_launcher"), (ns::Data { 0, 1, 2 }));
    EXPECT_EQ(ns::Value(*defaults().arrayForKey("pages")), pages);

    defaults().removeObjectForKey("KEY_CITYName");
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(defaults().objectForKey("KEY_CITYName").isNull());
}

TEST_F(UserDefaultsTest, RegisteredDefaultsFillAbsentKeysButAreNeverStored)
{
    EXPECT_TRUE(defaults().objectForKey("recommendnotice").isNull());
    EXPECT_FALSE(defaults().boolForKey("recommendnotice"));

    defaults().registerDefaults({ { "recommendnotice", true }, { "Category", 6100 } });
    EXPECT_TRUE(defaults().boolForKey("recommendnotice"));
    EXPECT_EQ(defaults().integerForKey("Category"), 6100);

    defaults().setBool(false, "recommendnotice");
    EXPECT_FALSE(defaults().boolForKey("recommendnotice")) << "a stored value wins over the registered one";
    // The representation merges registered and stored keys, with recommendnotice counted once
    // alongside Category.
    EXPECT_EQ(defaults().dictionaryRepresentation().size(), 2u);
    defaults().removeObjectForKey("recommendnotice");
    EXPECT_TRUE(defaults().boolForKey("recommendnotice")) << "removing a stored value uncovers the registered one";

    defaults().setInteger(3, "stored");
    const ns::Value file = ns::PropertyList::readFile(defaults().filePath());
    // Only the stored key is in the file; registered values never reach it.
    EXPECT_EQ(file, ns::Value(ns::Dictionary { { "stored", 3 } }));
    ns::resetSharedInstancesForTesting();
    // Registrations are not kept across a reload.
    EXPECT_TRUE(defaults().objectForKey("Category").isNull());
    EXPECT_EQ(defaults().integerForKey("stored"), 3);
}

TEST_F(UserDefaultsTest, TypedGettersReadOtherKindsLikeThePlatform)
{
    struct Case {
        ns::Value stored;
        std::optional<std::string> text;
        std::int64_t integer;
        bool flag;
        double real;
    };
    // Strings parse their leading digits for numbers, so "12abc" gives 12 and "YES" gives 0 but
    // true; doubles truncate for integerForKey; true reads as "1"; Data and arrays give no string
    // and zero or false.
    const Case cases[] = {
        { "YES", "YES", 0, true, 0.0 },
        { "NO", "NO", 0, false, 0.0 },
        { "1", "1", 1, true, 1.0 },
        { "12abc", "12abc", 12, true, 12.0 },
        { 42, "42", 42, true, 42.0 },
        { 3.75, "3.75", 3, true, 3.75 },
        { true, "1", 1, true, 1.0 },
        { ns::Data { 1 }, std::nullopt, 0, false, 0.0 },
        { ns::Array { 1 }, std::nullopt, 0, false, 0.0 },
    };
    for (const auto& c : cases) {
        defaults().setObject(c.stored, "key");
        EXPECT_EQ(defaults().stringForKey("key"), c.text) << c.stored.description();
        EXPECT_EQ(defaults().integerForKey("key"), c.integer) << c.stored.description();
        EXPECT_EQ(defaults().boolForKey("key"), c.flag) << c.stored.description();
        EXPECT_EQ(defaults().doubleForKey("key"), c.real) << c.stored.description();
    }
    // After the loop the key holds an array, so only arrayForKey finds it.
    EXPECT_FALSE(defaults().dataForKey("key"));
    EXPECT_FALSE(defaults().dictionaryForKey("key"));
    EXPECT_TRUE(defaults().arrayForKey("key"));
}

TEST_F(UserDefaultsTest, RefusesWhatAPlistCannotHoldAndNullRemoves)
{
    defaults().setInteger(1, "kept");
    {
        ns::LogCapture capture;
        // An arbitrary Object and an array holding null cannot go in a plist; each refusal logs
        // one line and leaves the stored value alone.
        defaults().setObject(ns::Value(ns::alloc<ns::Object>()), "kept");
        defaults().setObject(ns::Array { ns::Value() }, "other");
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    EXPECT_EQ(defaults().integerForKey("kept"), 1);
    EXPECT_TRUE(defaults().objectForKey("other").isNull());

    // Setting null removes the key, and the removal is saved.
    defaults().setObject(ns::Value(), "kept");
    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(defaults().objectForKey("kept").isNull());
}

TEST_F(UserDefaultsTest, AKeyThatIsNotTextIsRefusedAndTheOtherKeysKeepBeingSaved)
{
    // Byte strings that are not valid text, and a key with an embedded nul kept by the explicit
    // length of 7.
    const std::string badKeys[] = { "\xff\xfe", "caf\xc3", "\xc0\x80", std::string("nul\0key", 7) };
    for (const auto& badKey : badKeys) {
        ns::LogCapture capture;
        defaults().setObject("lost", badKey);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(defaults().objectForKey(badKey).isNull());
    }
    defaults().setInteger(7, "saved");
    // synchronize still succeeds, so the refused keys did not block saving the rest.
    EXPECT_TRUE(defaults().synchronize());
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(defaults().integerForKey("saved"), 7);
    EXPECT_EQ(defaults().dictionaryRepresentation().size(), 1u);
}

TEST_F(UserDefaultsTest, TemporaryFilesOfAKilledWriteAreRemovedAtTheNextLoad)
{
    defaults().setObject("kept", "key");
    const std::string path = defaults().filePath();
    ns::resetSharedInstancesForTesting();

    // A write killed before its rename leaves its temporary file, named as the atomic writer names it, half
    // written; files that merely look alike stay.
    std::vector<std::string> leftovers;
    for (int i = 0; i < 2; ++i) {
        std::string temporary;
        // Uses the atomic writer's own function, so the leftovers carry exactly the names it
        // gives, and only the binary plist header is written.
        const int fd = ns::createAtomicWriteTemporary(path, temporary);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(ns::writeAllToDescriptor(fd, "bplist00", 8));
        ::close(fd);
        leftovers.push_back(temporary);
    }
    const std::string folder = ns::Sandbox::preferencesPath();
    // Names that only resemble the writer's: plain suffixes, and a real temporary name made for a
    // different file.
    const std::string lookalikes[] = { path + ".backup1", path + ".bak", path + ".Ab12Cd",
        ns::atomicWriteTemporaryPath(folder + "/other.plist", "Ab12Cd") };
    for (const auto& lookalike : lookalikes)
        std::ofstream(lookalike) << "x";

    // This first read triggers the load, which removes the leftovers.
    EXPECT_EQ(defaults().stringForKey("key"), "kept");
    for (const auto& leftover : leftovers)
        EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    for (const auto& lookalike : lookalikes)
        EXPECT_TRUE(std::filesystem::exists(lookalike)) << lookalike;
}

TEST_F(UserDefaultsTest, ACorruptFileStartsEmptyAndAFailedWriteIsRetriedBySynchronize)
{
    const std::string path = defaults().filePath();
    ns::resetSharedInstancesForTesting();
    // A file that starts with the binary header and is broken after it: loading logs one line and
    // starts empty.
    ASSERT_TRUE(ns::writeFileAtomically(path, std::string_view("bplist00 broken")));
    {
        ns::LogCapture capture;
        EXPECT_TRUE(defaults().dictionaryRepresentation().empty());
        EXPECT_EQ(capture.lines().size(), 1u);
    }

    // The preferences folder turns into a file: writes fail, the values stay in memory.
    const std::string folder = ns::Sandbox::preferencesPath();
    std::filesystem::remove_all(folder);
    // A file in place of the folder makes every write fail.
    ASSERT_TRUE(ns::writeFileAtomically(folder, std::string_view("in the way")));
    {
        ns::LogCapture capture;
        defaults().setObject("pending", "key");
        EXPECT_FALSE(defaults().synchronize());
        EXPECT_FALSE(capture.lines().empty());
    }
    // The value stays in memory after the failed write.
    EXPECT_EQ(defaults().stringForKey("key"), "pending");

    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    // synchronize retries the pending write now that the folder exists again.
    EXPECT_TRUE(defaults().synchronize());
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(defaults().stringForKey("key"), "pending");
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                defaults().setInteger(i, "w" + std::to_string(t) + "-" + std::to_string(i));
                (void)defaults().integerForKey("w0-0");
            }
        });
    for (auto& writer : writers)
        writer.join();
    ns::resetSharedInstancesForTesting();
    EXPECT_EQ(defaults().dictionaryRepresentation().size(), 40u);
    EXPECT_EQ(defaults().integerForKey("w3-9"), 9);
}

} // namespace
