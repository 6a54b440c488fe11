// The folder sizes of the installed applications: the size text, the walk, and the pass over the installed
// list that sorts it or finds that other applications' folders cannot be read.

#include "InstallTestSupport.h"

#include "core/ConfigRestoreHelper.h"
#include "downloads/FolderSizeText.h"
#include "downloads/InstallNotifications.h"
#include "downloads/InstallationManager.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"
#include "models/AppUpdateInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace install_tests {

TEST(InstallFolderSizeTextTest, TheLargestFittingUnitWithTwoDecimals)
{
    struct Case {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        { 0, "0.00B" },
        { 1023, "1023.00B" },
        { 1024, "1.00KB" },
        { 1536, "1.50KB" },
        { (1u << 20) - 1, "1024.00KB" },
        { 1u << 20, "1.00MB" },
        { 5u << 20 | 1u << 19, "5.50MB" },
        { 1ull << 30, "1.00GB" },
        { 3ull << 40, "3072.00GB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderSizeText(c.bytes), c.text) << c.bytes;
}

class InstallFolderSizeTest : public InstallFixture {
protected:
    // A folder of the scratch area holding files of the given sizes (one in a sub-folder).
    std::string folderWithFiles(const std::string& name, const std::vector<std::size_t>& sizes)
    {
        const std::string folder = container().scratch() + "/" + name;
        std::filesystem::create_directories(folder + "/sub");
        for (std::size_t index = 0; index < sizes.size(); ++index) {
            const std::string path = folder + (index == 0 ? "/" : "/sub/") + "file" + std::to_string(index);
            EXPECT_TRUE(ns::writeFileAtomically(path, std::string(sizes[index], 'x')));
        }
        return folder;
    }

    ns::Ref<AppUpdateInfo> installed(std::uint64_t appId, const std::string& path, std::uint64_t totalSize = 0)
    {
        auto item = app(appId, "com.example.size" + std::to_string(appId), "1.0");
        item->installedPath = path;
        item->totalSize = totalSize;
        return item;
    }

    void setInstalledArray(const InstallationManager::AppList& list)
    {
        InstallationManager& manager = this->manager();
        std::lock_guard guard(manager.lock());
        manager.installedArray() = list;
    }

    InstallationManager::AppList installedArray()
    {
        std::lock_guard guard(manager().lock());
        return manager().installedArray();
    }
};

TEST_F(InstallFolderSizeTest, TheWalkAddsTheFilesBelowTheFolderAndFollowsNoLinks)
{
    const std::string folder = folderWithFiles("walked", { 1000, 24, 1024 });
    const std::string outside = folderWithFiles("outside", { 5000 });
    std::filesystem::create_symlink(outside + "/file0", folder + "/linked-file");
    std::filesystem::create_directory_symlink(outside, folder + "/linked-folder");

    auto item = installed(1, folder);
    manager().getApplicationSize(item);
    EXPECT_EQ(item->totalSize, 2048u);
    EXPECT_EQ(item->folderSize, "2.00KB");

    for (const std::string& unreadable : { std::string(), container().scratch() + "/no-such-folder" }) {
        auto none = installed(2, unreadable, 77);
        manager().getApplicationSize(none);
        EXPECT_EQ(none->totalSize, 0u) << unreadable;
        EXPECT_EQ(none->folderSize, "0.00B") << unreadable;
    }
}

TEST_F(InstallFolderSizeTest, ThePassMeasuresWhatHasNoSizeAndSortsLargestFirst)
{
    NoticeRecorder notices({ install_notice::kInstalledAppListFinished });
    ConfigRestoreHelper::sharedInstance().setBreakSandBox(false);
    auto small = installed(0, folderWithFiles("small", { 10 }));
    auto large = installed(12, folderWithFiles("large", { 4096, 4096 }));
    // Measured before: kept as it is, and sorted by the size it has.
    auto known = installed(13, "", 5000);
    known->folderSize = "4.88KB";
    setInstalledArray({ small, known, large });

    manager().setAppInfoFolderSize();
    EXPECT_EQ(small->folderSize, "10.00B");
    EXPECT_EQ(large->folderSize, "8.00KB");
    EXPECT_EQ(known->folderSize, "4.88KB");
    EXPECT_EQ(installedArray(), (InstallationManager::AppList { large, known, small }));
    // An id of 0 stays 0.
    EXPECT_EQ(small->appId, 0u);
    EXPECT_TRUE(ConfigRestoreHelper::sharedInstance().breakSandBox());
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults().boolForKey(ConfigRestoreHelper::kKeyBreakSandBox));
    ASSERT_TRUE(spinUntil([&] { return notices.count(install_notice::kInstalledAppListFinished) == 1; }, "the list notice"));
    EXPECT_TRUE(notices.notices()[0].object == ns::Value(1));
}

TEST_F(InstallFolderSizeTest, AnUnreadableFirstFolderClosesTheSandboxAndKeepsTheOrder)
{
    NoticeRecorder notices({ install_notice::kInstalledAppListFinished });
    auto first = installed(21, container().scratch() + "/not-readable", 10);
    auto second = installed(22, folderWithFiles("second", { 3000 }), 3000);
    setInstalledArray({ first, second });

    manager().setAppInfoFolderSize();
    EXPECT_EQ(first->folderSize, "0.00B");
    // The walk stopped at the first entry.
    EXPECT_EQ(second->folderSize, "");
    EXPECT_EQ(installedArray(), (InstallationManager::AppList { first, second }));
    EXPECT_FALSE(ConfigRestoreHelper::sharedInstance().breakSandBox());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().boolForKey(ConfigRestoreHelper::kKeyBreakSandBox));
    ASSERT_TRUE(spinUntil([&] { return notices.count(install_notice::kInstalledAppListFinished) == 1; }, "the list notice"));
}

} // namespace install_tests
