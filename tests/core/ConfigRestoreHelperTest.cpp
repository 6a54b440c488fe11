/*
 * Tests the shared store of app preferences kept in the user defaults. The tests cover the values
 * it gives when nothing is stored, the keys and forms save writes, how stored values of other
 * kinds are read, and setters, getters and save running on two threads at once. The fixture clears
 * every shared instance before and after each test. reloaded clears them mid-test, so the next
 * sharedInstance is built only from what the defaults hold.
 */
#include "core/ConfigRestoreHelper.h"

#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

class ConfigRestoreHelperTest : public testing::Test {
protected:
    // Shared instances are cleared on both sides of each test, so no test sees a helper left by
    // another.
    ConfigRestoreHelperTest() { ns::resetSharedInstancesForTesting(); }
    ~ConfigRestoreHelperTest() override { ns::resetSharedInstancesForTesting(); }

    // A helper made anew from what the user defaults hold, as at the next start of the app.
    ConfigRestoreHelper& reloaded()
    {
        ns::resetSharedInstancesForTesting();
        return ConfigRestoreHelper::sharedInstance();
    }

    // Each test reads the standard user defaults, which the helper reads from and saves to.
    ns::UserDefaults& defaults() { return ns::UserDefaults::standardUserDefaults(); }

    testing_support::TempContainer m_container;
};

TEST_F(ConfigRestoreHelperTest, EmptyDefaultsGiveTheDefaultValues)
{
    const ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    EXPECT_EQ(helper.userID(), 0);
    EXPECT_EQ(helper.channelID(), 0);
    EXPECT_FALSE(helper.userName().has_value());
    EXPECT_EQ(helper.iPadOriPhone_TopList(), 0);
    EXPECT_EQ(helper.iPadOriPhone_Recommand(), 0);
    EXPECT_EQ(helper.iPadOriPhone_Search(), 0);
    EXPECT_EQ(helper.iPadOriPhone_AuthorPage(), 0);
    // Category defaults to 6100, filterValue to 1, and showUpdateCount and breakSandBox to YES;
    // all other values start at zero or unset.
    EXPECT_EQ(helper.category(), 6100);
    EXPECT_FALSE(helper.autoDeletePack());
    EXPECT_TRUE(helper.showUpdateCount());
    EXPECT_EQ(helper.filterValue(), 1);
    EXPECT_EQ(helper.pageSize(), 0);
    EXPECT_TRUE(helper.breakSandBox());
    EXPECT_EQ(&helper, &ConfigRestoreHelper::sharedInstance()) << "one instance";
    // Reading values writes nothing: the defaults stay empty until save.
    EXPECT_TRUE(defaults().dictionaryRepresentation().empty()) << "creation writes nothing";
}

TEST_F(ConfigRestoreHelperTest, SavedValuesComeBackInAFreshInstance)
{
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    // Above the 32-bit range, to check that the id is stored as 64 bits.
    helper.setUserID(5000000000);
    helper.setChannelID(-7);
    helper.setUserName("用户");
    helper.setIPadOriPhone_TopList(1);
    helper.setIPadOriPhone_Recommand(2);
    helper.setIPadOriPhone_Search(3);
    helper.setIPadOriPhone_AuthorPage(4);
    helper.setCategory(6101);
    helper.setAutoDeletePack(true);
    helper.setShowUpdateCount(false);
    // 0 differs from filterValue's default of 1, so the reload shows that a stored zero is kept.
    helper.setFilterValue(0);
    helper.setPageSize(20);
    helper.setBreakSandBox(false);
    ASSERT_TRUE(helper.save());

    const ConfigRestoreHelper& fresh = reloaded();
    EXPECT_EQ(fresh.userID(), 5000000000) << "an id saved as 64 bits comes back whole";
    EXPECT_EQ(fresh.channelID(), -7);
    EXPECT_EQ(fresh.userName(), "用户");
    EXPECT_EQ(fresh.iPadOriPhone_TopList(), 1);
    EXPECT_EQ(fresh.iPadOriPhone_Recommand(), 2);
    EXPECT_EQ(fresh.iPadOriPhone_Search(), 3);
    EXPECT_EQ(fresh.iPadOriPhone_AuthorPage(), 4);
    EXPECT_EQ(fresh.category(), 6101);
    EXPECT_TRUE(fresh.autoDeletePack());
    EXPECT_FALSE(fresh.showUpdateCount());
    EXPECT_EQ(fresh.filterValue(), 0) << "a stored 0 is not replaced by the default";
    EXPECT_EQ(fresh.pageSize(), 20);
    EXPECT_FALSE(fresh.breakSandBox());
}

TEST_F(ConfigRestoreHelperTest, SaveWritesTheKeysTheInstallerReads)
{
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    helper.setIPadOriPhone_TopList(1);
    helper.setAutoDeletePack(true);
    ASSERT_TRUE(helper.save());

    // The TopList value is stored under the key iPadOriPhone_Application, not under its own name.
    EXPECT_EQ(defaults().objectForKey("iPadOriPhone_Application"), ns::Value(1));
    EXPECT_TRUE(defaults().objectForKey("iPadOriPhone_TopList").isNull());
    EXPECT_EQ(defaults().objectForKey("AutoDeleteInstallPackage"), ns::Value(1)) << "switches are the numbers 0 or 1";
    EXPECT_EQ(defaults().objectForKey("showUpdateCount"), ns::Value(1));
    EXPECT_EQ(defaults().objectForKey("BreakSandBox"), ns::Value(1));
    EXPECT_EQ(defaults().objectForKey("Category"), ns::Value(6100));
    EXPECT_EQ(defaults().objectForKey("filterValue"), ns::Value(1));
    EXPECT_TRUE(defaults().objectForKey("UserName").isNull());
    // Twelve keys: every value except the unset user name.
    EXPECT_EQ(defaults().dictionaryRepresentation().size(), 12u);
}

TEST_F(ConfigRestoreHelperTest, NoUserNameRemovesTheKey)
{
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    helper.setUserName("someone");
    ASSERT_TRUE(helper.save());
    EXPECT_EQ(defaults().objectForKey("UserName"), ns::Value("someone"));

    // With no name set, save removes the key instead of writing an empty text.
    helper.setUserName(std::nullopt);
    ASSERT_TRUE(helper.save());
    EXPECT_TRUE(defaults().objectForKey("UserName").isNull());
    EXPECT_FALSE(reloaded().userName().has_value());
}

TEST_F(ConfigRestoreHelperTest, StoredValuesOfOtherKindsAreReadLikeNumbers)
{
    // Each value is stored in a kind other than the one its getter returns: numeric and switch
    // reads accept texts and booleans, while a number stored under UserName is not taken as a
    // name.
    defaults().setObject("12", "pageSize");
    defaults().setObject(true, "AutoDeleteInstallPackage");
    defaults().setObject(0, "showUpdateCount");
    defaults().setObject("no", "BreakSandBox");
    defaults().setObject(42, "UserName");

    const ConfigRestoreHelper& helper = reloaded();
    EXPECT_EQ(helper.pageSize(), 12);
    EXPECT_TRUE(helper.autoDeletePack());
    EXPECT_FALSE(helper.showUpdateCount()) << "a stored 0 is NO, not the default YES";
    EXPECT_FALSE(helper.breakSandBox()) << "a text that reads as the number 0";
    EXPECT_FALSE(helper.userName().has_value()) << "a user name is a text";
}

TEST_F(ConfigRestoreHelperTest, ABackgroundPassMaySetAValueWhileTheScreensReadAndSave)
{
    ConfigRestoreHelper& helper = ConfigRestoreHelper::sharedInstance();
    std::atomic<bool> done { false };
    // One thread flips breakSandBox 200 times and ends on false, while the main thread keeps
    // reading, raising pageSize and saving.
    std::thread folderPass([&] {
        for (int i = 0; i < 200; ++i)
            helper.setBreakSandBox(i % 2 == 0);
        helper.setBreakSandBox(false);
        done = true;
    });
    // The loop runs until the writer thread finishes, and every save must succeed even while the
    // value is changing.
    while (!done) {
        (void)helper.breakSandBox();
        helper.setPageSize(helper.pageSize() + 1);
        ASSERT_TRUE(helper.save());
    }
    folderPass.join();
    // A final save after the join stores the thread's last value, false, which the reload must
    // then show.
    ASSERT_TRUE(helper.save());
    EXPECT_FALSE(reloaded().breakSandBox());
}

} // namespace
