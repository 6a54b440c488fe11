/*
 * Checks how IconCacheHelper builds icon and category paths under the sandbox caches folder, and
 * how it refuses any name that is not exactly one path component. It also checks its path-joining
 * rules, emptying one app folder of one type, and listing direct subfolders. The purge test
 * backdates folders with utimes against ns::Clock, so that the two-day age limit can be tested to
 * the second. Folder errors are checked through LogCapture texts.
 */
#include "widgets/IconCacheHelper.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "support/MainLoopFixture.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

class IconCacheHelperTest : public testing_support::MainLoopFixture {
protected:
    // Every expected path is built on this root rather than a fixed string.
    static std::string caches() { return ns::Sandbox::cachesPath(); }

    static void makeFolder(const std::string& path)
    {
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(path, true));
    }
    // Sets the folder's modification date to the clock's time less the age.
    static void setAge(const std::string& path, double ageSeconds)
    {
        // The age is measured back from ns::Clock::now(), the test clock.
        const double when = ns::Clock::now() - ageSeconds;
        timeval times[2];
        // The access and modification times are set together. The floor drops the fraction of a
        // second, so the stamp never falls after the exact time.
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(when));
        times[0].tv_usec = times[1].tv_usec = 0;
        ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager().fileExistsAtPath(path); }
};

TEST_F(IconCacheHelperTest, IconAndCategoryPathsFollowTheLayout)
{
    struct Case {
        std::int32_t appId;
        std::string date;
        std::int32_t type;
        std::string relative;
    };
    // Slashes, spaces and colons in the date become hyphens, the app id is written as a signed
    // decimal, and the type picks SmallIcons_0 or SmallIcons_1. An empty date still yields ".jpg".
    const Case cases[] = {
        { 7, "2013/05/06 10:20:30", 0, "SmallIcons_0/7/2013-05-06-10-20-30.jpg" },
        { 7, "2013/05/06 10:20:30", 1, "SmallIcons_1/7/2013-05-06-10-20-30.jpg" },
        { -3, "2014-01-02", 0, "SmallIcons_0/-3/2014-01-02.jpg" },
        { 12, "", 1, "SmallIcons_1/12/.jpg" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconCacheHelper::appIconPath(c.appId, c.date, c.type), caches() + "/" + c.relative) << c.date;
    EXPECT_EQ(IconCacheHelper::categroyPath("games"), caches() + "/CategoryIcons/games.png");
}

TEST_F(IconCacheHelperTest, NamesThatAreNotOneComponentMakeNoPath)
{
    ns::LogCapture log;
    // The explicit length keeps the embedded NUL in "a\0b". Each of these names must give
    // std::nullopt.
    const std::string names[] = { "..", ".", "", "a/b", "../../Documents/x", std::string("a\0b", 3) };
    for (const auto& name : names)
        EXPECT_EQ(IconCacheHelper::categroyPath(name), std::nullopt) << name;
    // A NUL inside the date makes the icon path refuse as well.
    EXPECT_EQ(IconCacheHelper::appIconPath(1, std::string("2013\0", 5), 0), std::nullopt);
    // At least one refusal must be logged with this text.
    EXPECT_TRUE(log.contains("category name refused"));
}

TEST_F(IconCacheHelperTest, PathsAreJoinedWithOneSlashUnlessOneIsThere)
{
    struct Case {
        std::string a, b, joined;
    };
    // A slash is added only when neither side has one. When both do, both are kept ("a//b"), and
    // an empty first part still gets the slash.
    const Case cases[] = {
        { "a", "b", "a/b" },
        { "a/", "b", "a/b" },
        { "a", "/b", "a/b" },
        { "a/", "/b", "a//b" },
        { "", "b", "/b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconCacheHelper::CombineFilePathByNSString(c.a, c.b), c.joined) << c.a << " + " << c.b;
    // With no parts the base comes back unchanged. Parts are joined in order by the same rule, so
    // "/y" adds no extra slash.
    EXPECT_EQ(IconCacheHelper::CombinFilePath("base", {}), "base");
    EXPECT_EQ(IconCacheHelper::CombinFilePath("base", { "x", "/y", "z" }), "base/x/y/z");
    // An absent relative path gives an empty string. A present one is rooted at the caches folder.
    EXPECT_EQ(IconCacheHelper::getFileFullPathByRelativePathAT(std::nullopt, { "x" }), "");
    EXPECT_EQ(IconCacheHelper::getFileFullPathByRelativePathAT(std::string("x"), { "y" }), caches() + "/x/y");
}

TEST_F(IconCacheHelperTest, ResetFolderEmptiesTheAppFolderOfOneTypeOnly)
{
    // The same app and date under both types, so the reset can be seen to touch only one.
    const std::string old0 = *IconCacheHelper::appIconPath(7, "2013/01/01 00:00:00", 0);
    const std::string old1 = *IconCacheHelper::appIconPath(7, "2013/01/01 00:00:00", 1);
    for (const auto& path : { old0, old1 }) {
        // The parent folder is everything before the last slash.
        makeFolder(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(path, ns::Data { 1, 2, 3 }));
    }
    // Resetting type 0 removes its files but keeps the app folder itself.
    IconCacheHelper::resetFolder(7, 0);
    EXPECT_FALSE(exists(old0));
    EXPECT_TRUE(exists(caches() + "/SmallIcons_0/7"));
    EXPECT_TRUE(exists(old1));
}

TEST_F(IconCacheHelperTest, SubDirectoriesAreTheDirectEntriesWithoutADot)
{
    const std::string root = caches() + "/SmallIcons_0";
    // "a.b" has a dot and "12/inner" is not a direct entry, so only "12" and "3" are listed, "12"
    // first.
    for (const char* name : { "12", "3", "a.b", "12/inner" })
        makeFolder(root + "/" + name);
    EXPECT_EQ(IconCacheHelper::getSubDirectories(root), (std::vector<std::string> { root + "/12", root + "/3" }));

    ns::LogCapture log;
    // A missing folder gives an empty list and an error log, not a failure.
    EXPECT_TRUE(IconCacheHelper::getSubDirectories(caches() + "/missing").empty());
    EXPECT_TRUE(log.contains("Error: "));
}

TEST_F(IconCacheHelperTest, PurgeRemovesAppFoldersTwoDaysOldOrMore)
{
    struct Case {
        std::string folder;
        double age;
        bool kept;
    };
    // The limit is 172800 seconds, which is two days. Exactly that age is removed and one second
    // less is kept. A negative age dates the folder in the future, and it is kept.
    const Case cases[] = {
        { "SmallIcons_0/1", 172800, false },
        { "SmallIcons_0/2", 172799, true },
        { "SmallIcons_1/3", 10 * 86400, false },
        { "SmallIcons_1/4", 0, true },
        { "SmallIcons_1/5", -3600, true }, // dated after now
    };
    for (const auto& c : cases) {
        makeFolder(caches() + "/" + c.folder);
        setAge(caches() + "/" + c.folder, c.age);
    }
    IconCacheHelper::deleteAppFolder();
    for (const auto& c : cases)
        EXPECT_EQ(exists(caches() + "/" + c.folder), c.kept) << c.folder;
}

TEST_F(IconCacheHelperTest, CategoryFolderIsMadeOnceAndFolderErrorsAreLogged)
{
    // The second call also succeeds: an existing folder counts as made.
    EXPECT_TRUE(IconCacheHelper::createCategoryFolder());
    EXPECT_TRUE(IconCacheHelper::createCategoryFolder());
    EXPECT_TRUE(exists(caches() + "/CategoryIcons"));

    // A plain file stands where the new folder's parent would have to be, so creating below it
    // must fail.
    ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(caches() + "/plain", ns::Data { 1 }));
    ns::LogCapture log;
    EXPECT_FALSE(IconCacheHelper::createFolder(caches() + "/plain/below"));
    EXPECT_TRUE(log.contains("Error: "));
    // Deleting a folder that is not there returns false and logs its own "delete Error: " text.
    EXPECT_FALSE(IconCacheHelper::deleteFolder(caches() + "/nothing-here"));
    EXPECT_TRUE(log.contains("delete Error: "));
}

} // namespace
