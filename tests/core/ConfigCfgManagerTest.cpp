/*
 * Tests the settings store from an empty documents folder. The first start writes a property list
 * of defaults and picks the theme from the local hour. Later starts read that file back without
 * writing it. Save writes atomically, so a refused or cut-short write leaves the old file as it
 * was. Each test gets a fresh store through startAt, which drops the shared instance and runs
 * start() under a manual clock set to one moment. Other tests cover the category lists read from a
 * bundle resource, the notify mask's conversion to and from a number, the push registration form
 * posted to a local test server, reachability, and free-space reporting.
 */
#include "core/ConfigCfgManager.h"

#include "core/SettingProfile.h"
#include "core/ThemeInfo.h"
#include "models/CategoryObject.h"
#include "services/PlainQueueRegistration.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/ManualClock.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"
#include "support/TestBundle.h"
#include "support/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::HTTPTestServer;

// 2014-05-14 00:00:00 in the test's zone (UTC+8).
constexpr double kMidnight = 1399996800.0;

// Seconds since the epoch for a local time on the test day; e.g. localTime(0, 30) is kMidnight +
// 1800, which is half past midnight in the fixture's zone.
double localTime(int hour, int minute, int second = 0)
{
    return kMidnight + hour * 3600.0 + minute * 60.0 + second;
}

class ConfigCfgManagerTest : public testing_support::MainLoopFixture {
protected:
    // Every test reads and writes this one file, so a test that needs a true first start deletes
    // it first.
    std::string settingsPath() const { return ns::Sandbox::documentsPath() + "/Hub460Confige.plist"; }

    // A fresh store started with the clock at the given moment.
    ConfigCfgManager& startAt(double time)
    {
        // Dropping the shared instance makes singleton() build a new store, so each call acts as a
        // fresh app start rather than reusing an earlier store's fields.
        ns::SharedInstance<ConfigCfgManager>::reset();
        // The clock scope lasts until startAt returns, so start(), which runs inside it, reads the
        // given moment as the current time.
        ns::Clock::Scope scope(std::make_shared<ns::ManualClock>(time));
        ConfigCfgManager& manager = ConfigCfgManager::singleton();
        manager.start();
        return manager;
    }

    // Reads what is on disk, independent of the store's in-memory fields.
    ns::Value settingsFile() const { return ns::PropertyList::readFile(settingsPath()); }

    // Runs the test in a zone 8 hours east of UTC, so that the local hour differs from the UTC hour.
    testing_support::TimeZoneGuard m_zone { "CST-8" };
};

// Collects each category's key in list order, so a whole list can be compared in one assertion.
std::vector<std::string> keysOf(const std::vector<ns::Ref<CategoryObject>>& list)
{
    std::vector<std::string> keys;
    for (const auto& category : list)
        keys.push_back(category->key);
    return keys;
}

// The file and the store's fields are checked separately, because they hold values in different
// forms: e.g. the file's mask 7 is the store's three-bit mask {1,1,1}.
TEST_F(ConfigCfgManagerTest, FirstStartWritesEveryKeyWithTheFirstStartValues)
{
    ASSERT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(settingsPath()));
    ConfigCfgManager& manager = startAt(localTime(9, 15));

    EXPECT_EQ(manager.filePath, settingsPath());
    EXPECT_EQ(manager.DocumentPath, ns::Sandbox::documentsPath());
    const ns::Value file = settingsFile();
    ASSERT_TRUE(file.isDictionary());
    // Thirteen keys: ten plain values plus the three archived profiles checked below.
    EXPECT_EQ(file.count(), 13u);
    EXPECT_EQ(file["KEY_CITY"], ns::Value("101010100"));
    EXPECT_EQ(file["KEY_CITYName"], ns::Value("北京"));
    EXPECT_EQ(file["KEY_THEME"], ns::Value(1));
    EXPECT_EQ(file["KEY_UserID"], ns::Value(-1));
    EXPECT_EQ(file["KEY_UserName"], ns::Value(""));
    EXPECT_EQ(file["KEY_WIFI"], ns::Value(1));
    EXPECT_EQ(file["KEY_DeviceToken"], ns::Value(""));
    EXPECT_EQ(file["KEY_NotifySlience"], ns::Value(0));
    EXPECT_EQ(file["KEY_NotifyMask"], ns::Value(7));
    EXPECT_EQ(file["KEY_SizeMode"], ns::Value(0));
    // Each profile is stored as archived data, so it is unarchived before its fields can be
    // compared.
    for (const char* key : { "KEY_LimitProfile", "KEY_AppProfile", "KEY_GameProfile" }) {
        ASSERT_TRUE(file[key].isData()) << key;
        const ns::Ref<SettingProfile> profile = SettingProfile::unarchive(file[key].asData());
        ASSERT_TRUE(profile) << key;
        EXPECT_EQ(profile->DeviceType, "0");
        EXPECT_EQ(profile->CategoryType, "0");
        EXPECT_EQ(profile->FreeOrPaid, "0");
    }

    EXPECT_EQ(manager.currentTheme->theme, 1);
    EXPECT_EQ(manager.userID, -1);
    EXPECT_TRUE(manager.isWIFIRemind);
    EXPECT_EQ(manager.notifyMask, (ConfigCfgManager::NotifyMask { 1, 1, 1 }));
    // The empty token in the file is held as no token at all, not as an empty text.
    EXPECT_FALSE(manager.deviceToken.has_value());
    EXPECT_EQ(manager.deviceID, "");
    EXPECT_EQ(manager.appcategoryindex, 0);
    EXPECT_EQ(manager.gamecategoryindex, 0);
    EXPECT_FALSE(manager.currentWeather);
}

TEST_F(ConfigCfgManagerTest, FirstStartChoosesNightOnlyInTheHourAfterMidnight)
{
    struct Case {
        int hour, minute, second;
        int theme;
    };
    // The cases sit on both sides of 01:00: from 00:00:00 through 00:59:59 the theme is 2, and
    // from 01:00:00 to 23:59:59 it is 1.
    const Case cases[] = {
        { 0, 30, 0, 2 },
        { 0, 0, 0, 2 },
        { 0, 59, 59, 2 },
        { 1, 0, 0, 1 },
        { 12, 0, 0, 1 },
        { 23, 59, 0, 1 },
        { 23, 59, 59, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        // The file must be gone before each case, since the hour only matters when start finds no
        // file.
        std::filesystem::remove(settingsPath());
        ConfigCfgManager& manager = startAt(localTime(c.hour, c.minute, c.second));
        EXPECT_EQ(manager.currentTheme->theme, c.theme);
        EXPECT_EQ(settingsFile()["KEY_THEME"], ns::Value(c.theme));
    }
}

TEST_F(ConfigCfgManagerTest, ALaterStartKeepsTheFileAndItsThemeWhateverTheHour)
{
    struct Case {
        double firstStart, secondStart;
        int theme;
    };
    // Each case starts once in one theme's hour and again in the other's; the second start keeps
    // the first start's theme, so the hour is read only when the file is made.
    const Case cases[] = {
        { localTime(1, 0), localTime(0, 30), 1 },
        { localTime(0, 30), localTime(14, 0), 2 },
    };
    for (const Case& c : cases) {
        std::filesystem::remove(settingsPath());
        ConfigCfgManager& first = startAt(c.firstStart);
        first.currentCity = "101020100";
        first.currentCityName = "上海";
        // A value above the 32-bit range, to check that the id survives the round trip.
        first.userID = 5000000000;
        first.sizemodel = 2;
        first.notifyMask = ConfigCfgManager::NotifyMask { 1, 0, 1 };
        first.deviceToken = "token";
        first.appprofile->CategoryType = "7";
        ASSERT_TRUE(first.save());
        // The file text after save is kept, to prove below that the second start leaves it byte
        // for byte.
        const std::optional<std::string> saved = ns::readTextFile(settingsPath());

        ConfigCfgManager& second = startAt(c.secondStart);
        EXPECT_EQ(second.currentTheme->theme, c.theme);
        EXPECT_EQ(second.currentCity, "101020100");
        EXPECT_EQ(second.currentCityName, "上海");
        EXPECT_EQ(second.userID, 5000000000) << "an id written as 64 bits comes back whole";
        EXPECT_EQ(second.sizemodel, 2);
        EXPECT_EQ(second.notifyMask, (ConfigCfgManager::NotifyMask { 1, 0, 1 }));
        EXPECT_EQ(second.deviceToken, "token");
        EXPECT_EQ(second.appprofile->CategoryType, "7");
        // Only the app profile was changed, so the limit profile must still have its default
        // fields.
        EXPECT_EQ(second.limitprofile->CategoryType, "0");
        EXPECT_EQ(ns::readTextFile(settingsPath()), saved) << "a later start does not write the file";
    }
}

TEST_F(ConfigCfgManagerTest, AnUnreadableFileReadsAsEmptyAndIsNotMadeAgain)
{
    // One text that does not parse at all, and one valid property list whose root is an array
    // instead of a dictionary; both must read as an empty settings dictionary.
    const std::string contents[] = { "not a property list", R"(<?xml version="1.0"?><plist><array/></plist>)" };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(ns::writeFileAtomically(settingsPath(), content));
        ConfigCfgManager& manager = startAt(localTime(0, 30));

        // Theme 0 rather than 2 at 00:30 shows the theme came from the empty reading and not from
        // the first-start hour rule.
        EXPECT_EQ(manager.currentTheme->theme, 0);
        // Every optional text is unset rather than empty, and every number and switch is zero.
        EXPECT_FALSE(manager.currentCity.has_value());
        EXPECT_FALSE(manager.currentCityName.has_value());
        EXPECT_FALSE(manager.userName.has_value());
        EXPECT_FALSE(manager.deviceToken.has_value());
        EXPECT_EQ(manager.userID, 0);
        EXPECT_FALSE(manager.isWIFIRemind);
        EXPECT_FALSE(manager.isNotifySlience);
        EXPECT_EQ(manager.sizemodel, 0);
        EXPECT_EQ(manager.notifyMask, (ConfigCfgManager::NotifyMask { 0, 0, 0 }));
        // Even with nothing stored, each profile is present with default fields.
        ASSERT_TRUE(manager.gameprofile);
        EXPECT_EQ(manager.gameprofile->DeviceType, "0");
        // The file is left exactly as written: an existing but unreadable file is not overwritten
        // at start.
        EXPECT_EQ(ns::readTextFile(settingsPath()), content);
        EXPECT_FALSE(manager.appCategoryArray.empty()) << "the category lists do not depend on the file";
    }
}

TEST_F(ConfigCfgManagerTest, StoredValuesOutsideTheirRangeAndBadProfilesAreReadSafely)
{
    // Each stored value has the wrong kind or range for its key, to check that reading falls back
    // key by key instead of rejecting the whole file.
    ns::Dictionary settings;
    settings["KEY_CITY"] = 101010100; // not a text
    // The theme is stored as the text "2", and it is still read as theme 2, as asserted below.
    settings["KEY_THEME"] = "2";
    // 9 is above the 0 to 7 range a three-bit mask can hold.
    settings["KEY_NotifyMask"] = 9;
    // Three bytes that do not unarchive, and below them a text where data belongs; both fall back
    // to default profiles.
    settings["KEY_LimitProfile"] = ns::Data { 1, 2, 3 };
    settings["KEY_AppProfile"] = "not data";
    ASSERT_TRUE(ns::PropertyList::writeFile(ns::Value(settings), settingsPath()));

    ConfigCfgManager& manager = startAt(localTime(10, 0));
    EXPECT_FALSE(manager.currentCity.has_value());
    EXPECT_EQ(manager.currentTheme->theme, 2);
    EXPECT_FALSE(manager.notifyMask.has_value()) << "a mask above 7 is left unset";
    for (const auto& profile : { manager.limitprofile, manager.appprofile, manager.gameprofile }) {
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->DeviceType, "0");
        EXPECT_EQ(profile->FreeOrPaid, "0");
    }

    // Saving after a bad read turns unset values into their written defaults, as the checks below
    // show.
    ASSERT_TRUE(manager.save());
    const ns::Value file = settingsFile();
    EXPECT_EQ(file["KEY_NotifyMask"], ns::Value(0)) << "an unset mask is written as 0";
    EXPECT_EQ(file["KEY_CITY"], ns::Value("")) << "an unset text is written empty";
    EXPECT_EQ(file["KEY_DeviceToken"], ns::Value(""));
}

// An unset token is stored as the empty text, the same form the first start writes.
TEST_F(ConfigCfgManagerTest, NoDeviceTokenIsWrittenAsTheEmptyText)
{
    ConfigCfgManager& manager = startAt(localTime(10, 0));
    manager.deviceToken = "abc";
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(settingsFile()["KEY_DeviceToken"], ns::Value("abc"));
    manager.deviceToken.reset();
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(settingsFile()["KEY_DeviceToken"], ns::Value(""));
}

// Two ways a save can fail, each checked to leave the earlier file unchanged: a value refused
// before writing, and a write cut short by the file-size limit.
TEST_F(ConfigCfgManagerTest, AFailedSaveLeavesTheOldFileWhole)
{
    ConfigCfgManager& manager = startAt(localTime(10, 0));
    const std::optional<std::string> before = ns::readTextFile(settingsPath());
    ASSERT_TRUE(before);

    // A text a property list cannot hold: the save is refused before anything is written.
    manager.currentCityName = std::string("\xff\xfe", 2);
    {
        ns::LogCapture log;
        EXPECT_FALSE(manager.save());
        // The refusal is reported through the log, and the capture collects the text while it is
        // in scope.
        EXPECT_TRUE(log.contains("cannot write the settings"));
    }
    EXPECT_EQ(ns::readTextFile(settingsPath()), before);

    // A write that fails part-way: files may grow to 64 bytes only, far less than the settings need.
    manager.currentCityName = "上海";
    // The process file-size limit is saved so it can be put back after the failing save, whatever
    // that save returns.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the size limit raises SIGXFSZ, whose default action ends the process; ignoring the
    // signal makes the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, which lets the later setrlimit raise it back to the saved
    // value.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = true;
    {
        // The log is captured only to hold the write error; its text is not checked here.
        ns::LogCapture log;
        saved = manager.save();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ns::readTextFile(settingsPath()), before);
    // The documents folder must hold only the settings file, so the atomic write's temporary file
    // must be removed when the write fails.
    EXPECT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::documentsPath()),
        std::vector<std::string> { "Hub460Confige.plist" })
        << "no temporary file is left behind";

    // With the limit lifted, the same store saves again, which shows the failed save left it
    // usable.
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(settingsFile()["KEY_CITYName"], ns::Value("上海"));
}

TEST_F(ConfigCfgManagerTest, AFolderInTheFilesPlaceIsReadAsEmptyAndNotReplaced)
{
    // A folder with content stands where the settings file goes, so the path exists but can
    // neither be read as a property list nor replaced by a file.
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(settingsPath() + "/inner", true));
    ConfigCfgManager& manager = startAt(localTime(0, 10));
    // Theme 0 even at 00:10 shows that start treated the folder as an existing, empty file rather
    // than making a first-start file.
    EXPECT_EQ(manager.currentTheme->theme, 0);
    // The failed save's log goes to this capture.
    ns::LogCapture log;
    EXPECT_FALSE(manager.save());
    // The folder and its contents survive the failed save.
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(settingsPath() + "/inner"));
}

TEST_F(ConfigCfgManagerTest, CategoryListsComeFromTheBundleResourceInItsOrder)
{
    ConfigCfgManager& manager = startAt(localTime(10, 0));
    // All six lists follow the same rules: an entry with id 0 comes first, ids are unique, and
    // every entry has an empty icon and url and a zero count.
    const std::vector<ns::Ref<CategoryObject>>* lists[] = { &manager.appCategoryArray, &manager.tvCategoryArray,
        &manager.cartoonCategoryArray, &manager.artsCategoryArray, &manager.gameCategoryArray,
        &manager.yearCategoryArray };
    for (const auto* list : lists) {
        ASSERT_GE(list->size(), 2u);
        const CategoryObject& all = *list->front();
        EXPECT_EQ(all.cid, 0);
        EXPECT_EQ(all.key, "0");
        EXPECT_EQ(all.name, "全部");
        std::set<std::int64_t> ids;
        for (const auto& category : *list) {
            EXPECT_TRUE(ids.insert(category->cid).second) << "ids are unique in a list: " << category->cid;
            EXPECT_EQ(category->icon, "");
            EXPECT_EQ(category->url, "");
            EXPECT_EQ(category->count, 0);
            // Apart from the id-0 entry, each entry's key equals its name.
            if (category->cid != 0) {
                EXPECT_EQ(category->key, category->name);
            }
        }
    }
    // The app list is read from the resource's movieCategory array, in the resource's order.
    EXPECT_EQ(keysOf(manager.appCategoryArray),
        (std::vector<std::string> { "0", "动作", "喜剧", "爱情", "科幻", "悬疑", "战争", "剧情", "恐怖" }));
    // The game list is read from the resource's regionCategory array.
    EXPECT_EQ(keysOf(manager.gameCategoryArray),
        (std::vector<std::string> { "0", "内地", "港台", "欧美", "日韩", "其他" }));
    // Seventeen entries: the id-0 entry, then years running down from 2013 to 1998.
    ASSERT_EQ(manager.yearCategoryArray.size(), 17u);
    EXPECT_EQ(manager.yearCategoryArray[1]->key, "2013");
    EXPECT_EQ(manager.yearCategoryArray.back()->key, "1998");
}

TEST_F(ConfigCfgManagerTest, CategoryListsFollowTheResourceAndAreBuiltAnewAtEveryStart)
{
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", "test.settings" } });
    // The resource mixes an integer id, a text id and an entry that is not a dictionary; the text
    // id is read as the number 12 and the non-dictionary entry is dropped.
    bundle.addFile("category.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>movieCategory</key><array>
    <dict><key>id</key><integer>0</integer><key>key</key><string>0</string><key>name</key><string>全部</string></dict>
    <dict><key>id</key><string>12</string><key>key</key><string>动作</string><key>name</key><string>动作片</string></dict>
    <string>not an entry</string>
  </array>
  <key>tvCategory</key><array><dict><key>id</key><integer>3</integer><key>key</key><string>都市</string><key>name</key><string>都市</string></dict></array>
  <key>cartoonCategory</key><array/>
  <key>artsCategory</key><array/>
  <key>regionCategory</key><array><dict><key>id</key><integer>1</integer><key>key</key><string>内地</string><key>name</key><string>内地</string></dict></array>
  <key>yearCategory</key><array/>
</dict></plist>)");

    ConfigCfgManager& manager = startAt(localTime(10, 0));
    // Both indexes are set and start is called a second time on the same store, to check that
    // start rebuilds the lists and resets the indexes to 0.
    manager.appcategoryindex = 1;
    manager.gamecategoryindex = 1;
    manager.start();
    // If the second start had appended to the first start's list, the size would be over 2.
    ASSERT_EQ(manager.appCategoryArray.size(), 2u) << "entries that are not dictionaries are skipped, once";
    EXPECT_EQ(manager.appCategoryArray[1]->cid, 12);
    EXPECT_EQ(manager.appCategoryArray[1]->name, "动作片");
    EXPECT_EQ(manager.tvCategoryArray.size(), 1u);
    EXPECT_EQ(manager.gameCategoryArray.size(), 1u);
    EXPECT_TRUE(manager.cartoonCategoryArray.empty());
    EXPECT_TRUE(manager.yearCategoryArray.empty());
    EXPECT_EQ(manager.appcategoryindex, 0);
    EXPECT_EQ(manager.gamecategoryindex, 0);
}

TEST_F(ConfigCfgManagerTest, NoCategoryResourceGivesSixEmptyLists)
{
    // A bundle with no category resource: the lists are empty, but start still makes the settings
    // file.
    testing_support::TestBundle bundle(container().scratch(), { { "CFBundleIdentifier", "test.settings" } });
    ConfigCfgManager& manager = startAt(localTime(10, 0));
    EXPECT_TRUE(manager.appCategoryArray.empty());
    EXPECT_TRUE(manager.tvCategoryArray.empty());
    EXPECT_TRUE(manager.cartoonCategoryArray.empty());
    EXPECT_TRUE(manager.artsCategoryArray.empty());
    EXPECT_TRUE(manager.gameCategoryArray.empty());
    EXPECT_TRUE(manager.yearCategoryArray.empty());
    EXPECT_EQ(manager.currentTheme->theme, 1) << "the settings file is made all the same";
}

TEST_F(ConfigCfgManagerTest, NotifyMaskConvertsBothWays)
{
    using Mask = ConfigCfgManager::NotifyMask;
    struct Case {
        std::int32_t value;
        std::optional<Mask> mask;
    };
    // Values 0 to 7 map to three bits, highest bit first; e.g. 5 is binary 101 and becomes
    // {1,0,1}. A negative value reads as all zero, and a value above 7 reads as no mask.
    const Case cases[] = {
        { -1, Mask { 0, 0, 0 } },
        { 0, Mask { 0, 0, 0 } },
        { 1, Mask { 0, 0, 1 } },
        { 2, Mask { 0, 1, 0 } },
        { 3, Mask { 0, 1, 1 } },
        { 4, Mask { 1, 0, 0 } },
        { 5, Mask { 1, 0, 1 } },
        { 6, Mask { 1, 1, 0 } },
        { 7, Mask { 1, 1, 1 } },
        { 8, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ConfigCfgManager::Convert10To2(c.value), c.mask);
        if (c.value >= 0 && c.value <= 7) {
            // Only the valid range round-trips; -1 turns into 0 and would not come back unchanged.
            EXPECT_EQ(ConfigCfgManager::Convert2To10(ConfigCfgManager::Convert10To2(c.value)), c.value);
        }
    }
    // No mask at all converts to 0, which is also how save writes an unset mask.
    EXPECT_EQ(ConfigCfgManager::Convert2To10(std::nullopt), 0);
}

TEST_F(ConfigCfgManagerTest, PushRegistrationPostsTheEscapedFormToTheConfiguredAddress)
{
    HTTPTestServer server;
    // The server answers each registration with a plain ok and counts the requests, so the loop
    // can wait for each post.
    server.post("/push/register.ashx", [](const HTTPTestServer::Request&) { return HTTPTestServer::reply("ok"); });
    // The registration address is taken from device settings, so pointing it at the local server
    // keeps the test off the network.
    device::Settings::shared().setValue("PushRegistrationAddress", server.url("/push/register.ashx"));

    struct Case {
        ns::Value idiom;
        const char* deviceType;
    };
    // The device type follows the idiom: an unset idiom or 0 sends type 1, and idiom 1 sends type
    // 0.
    const Case cases[] = { { ns::Value(), "1" }, { ns::Value(0), "1" }, { ns::Value(1), "0" } };
    registerPlainRequestQueue();
    ConfigCfgManager& manager = startAt(localTime(10, 0));
    // The token holds a space, an & and an = to check that the form escapes them; unescaped, the &
    // and = would split the token into extra fields, one of them a second DeviceType.
    const std::string token = "a1 b2&DeviceType=9";
    manager.deviceToken = token;
    manager.notifyMask = ConfigCfgManager::NotifyMask { 1, 0, 1 };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idiom.description());
        device::Settings::shared().setValue("DeviceIdiom", c.idiom);
        ns::LogCapture log;
        manager.SendAPNSInfo();
        ++sent;
        // The post runs asynchronously, so the main loop is spun until the server has seen this
        // case's request.
        ASSERT_TRUE(spinUntil([&] { return server.requestCount("/push/register.ashx") == sent; }, "the registration"));
        const std::optional<HTTPTestServer::Request> request = server.lastRequest("/push/register.ashx");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "POST");
        // The target must start with the path and a random query parameter; the parameter's value
        // varies and is not checked.
        EXPECT_EQ(request->target.rfind("/push/register.ashx?random=", 0), 0u) << request->target;
        // The expected body: the empty device id, the percent-escaped token, TimeMask 5 from the
        // mask {1,0,1}, and the type for this idiom.
        const std::string body =
            std::string("DeviceID=&DeviceToken=a1%20b2%26DeviceType%3D9&TimeMask=5&DeviceType=") + c.deviceType;
        EXPECT_EQ(request->body, body);
        EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request->header("Content-Length"), std::to_string(body.size()));
        // Every captured log line is searched for the raw token text.
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("a1 b2"), std::string::npos) << "the token is never logged: " << line;
    }
}

TEST_F(ConfigCfgManagerTest, NetRemindReadsTheReachabilityOfTheConfiguredHost)
{
    ConfigCfgManager& manager = ConfigCfgManager::singleton();
    struct Case {
        device::NetworkKind kind;
        std::int32_t code;
    };
    // WiFi gives 1, cellular gives 2 and no network gives 0.
    const Case cases[] = {
        { device::NetworkKind::WiFi, 1 }, { device::NetworkKind::Cellular, 2 }, { device::NetworkKind::None, 0 } };
    for (const Case& c : cases) {
        device::Network::setKind(c.kind);
        EXPECT_EQ(manager.GetNetRemind(), c.code) << device::Network::textForKind(c.kind);
    }
    device::Network::setKind(device::NetworkKind::WiFi);
    // Names under the reserved .invalid domain never resolve, so even with WiFi set the answer is
    // 0.
    device::Settings::shared().setValue("ReachabilityHost", "probe.invalid");
    EXPECT_EQ(manager.GetNetRemind(), 0) << "a host that cannot be asked is not reachable";
}

TEST_F(ConfigCfgManagerTest, FreeSpaceIsScaledToItsUnit)
{
    // The store returns the free space of the home directory scaled to one unit, together with
    // that unit's name.
    const auto [size, unit] = ConfigCfgManager::singleton().getTotalDiskSpace();
    const double bytes = static_cast<double>(ns::FileManager::defaultManager().freeSpaceAtPath(ns::Sandbox::homeDirectory()));
    const std::pair<const char*, double> units[] = {
        { " B", 1.0 }, { " KB", 1024.0 }, { " MB", 1024.0 * 1024 }, { " GB", 1024.0 * 1024 * 1024 } };
    bool known = false;
    for (const auto& [name, scale] : units) {
        if (unit != name)
            continue;
        known = true;
        // Below gigabytes the size never exceeds 1024, or the next larger unit would have been
        // chosen; e.g. 1536 KB is reported as 1.5 MB.
        if (unit != " GB") {
            EXPECT_LE(size, 1024.0f);
        }
        // Any unit larger than bytes is chosen only when the size is over 1 in that unit.
        if (scale > 1) {
            EXPECT_GT(size, 1.0f);
        }
        // Other programs write meanwhile: the two readings agree to a few per cent.
        EXPECT_NEAR(size * scale, bytes, bytes * 0.05 + 1);
    }
    // The unit must be one of the four names, each written with a leading space.
    EXPECT_TRUE(known) << unit;
}

} // namespace
