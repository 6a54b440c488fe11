// The folder sizes of the installed applications: the size text, the walk, and the pass over the installed
// list that sorts it or finds that other applications' folders cannot be read. The pass runs here on lists
// of its own, apart from the installation manager.

#include "InstallTestSupport.h"

#include "core/ConfigRestoreHelper.h"
#include "downloads/FolderSizeText.h"
#include "downloads/InstalledAppLists.h"
#include "downloads/InstalledFolderSizes.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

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
    InstallFolderSizeTest()
        : m_lists(ns::alloc<InstalledAppLists>())
        , m_pass(ns::alloc<InstalledFolderSizes>()->initWithLists(m_lists))
    {
    }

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

    // Records the entries as installed, in order; each recording sorts the installed list, largest
    // totalSize first.
    void recordInstalled(const InstalledAppLists::AppList& entries)
    {
        for (const auto& entry : entries)
            m_lists->recordInstallation(entry);
    }

    ns::Ref<InstalledAppLists> m_lists;
    ns::Ref<InstalledFolderSizes> m_pass;
};

TEST_F(InstallFolderSizeTest, TheWalkAddsTheFilesBelowTheFolderAndFollowsNoLinks)
{
    const std::string folder = folderWithFiles("walked", { 1000, 24, 1024 });
    const std::string outside = folderWithFiles("outside", { 5000 });
    std::filesystem::create_symlink(outside + "/file0", folder + "/linked-file");
    std::filesystem::create_directory_symlink(outside, folder + "/linked-folder");

    auto item = installed(1, folder);
    m_pass->getApplicationSize(item);
    EXPECT_EQ(item->totalSize, 2048u);
    EXPECT_EQ(item->folderSize, "2.00KB");

    for (const std::string& unreadable : { std::string(), container().scratch() + "/no-such-folder" }) {
        auto none = installed(2, unreadable, 77);
        m_pass->getApplicationSize(none);
        EXPECT_EQ(none->totalSize, 0u) << unreadable;
        EXPECT_EQ(none->folderSize, "0.00B") << unreadable;
    }
}

TEST_F(InstallFolderSizeTest, ThePassMeasuresWhatHasNoSizeAndSortsLargestFirst)
{
    NoticeRecorder notices({ notice::kInstalledAppListFinished });
    ConfigRestoreHelper::sharedInstance().setBreakSandBox(false);
    auto small = installed(0, folderWithFiles("small", { 10 }));
    auto large = installed(12, folderWithFiles("large", { 4096, 4096 }));
    // Its installation gave it the package's size: kept as it is, and sorted by the size it has.
    auto known = installed(13, "", 5000);
    known->setAppSize("4.88KB");
    recordInstalled({ small, known, large });
    ASSERT_EQ(m_lists->installedArray(), (InstalledAppLists::AppList { known, small, large }));

    m_pass->setAppInfoFolderSize();
    EXPECT_EQ(small->folderSize, "10.00B");
    EXPECT_EQ(large->folderSize, "8.00KB");
    EXPECT_EQ(known->folderSize, "4.88KB");
    EXPECT_EQ(m_lists->installedArray(), (InstalledAppLists::AppList { large, known, small }));
    // An id of 0 stays 0.
    EXPECT_EQ(small->appId, 0u);
    EXPECT_TRUE(ConfigRestoreHelper::sharedInstance().breakSandBox());
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults().boolForKey(ConfigRestoreHelper::kKeyBreakSandBox));
    ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kInstalledAppListFinished) == 1; }, "the list notice"));
    EXPECT_TRUE(notices.notices()[0].object == ns::Value(1));
}

TEST_F(InstallFolderSizeTest, AnUnreadableFirstFolderClosesTheSandboxAndKeepsTheOrder)
{
    NoticeRecorder notices({ notice::kInstalledAppListFinished });
    // The first entry's size comes from before its folder became unreadable.
    auto first = installed(21, container().scratch() + "/not-readable", 5000);
    auto second = installed(22, folderWithFiles("second", { 3000 }), 3000);
    recordInstalled({ first, second });

    m_pass->setAppInfoFolderSize();
    EXPECT_EQ(first->folderSize, "0.00B");
    // The walk stopped at the first entry.
    EXPECT_EQ(second->folderSize, "");
    EXPECT_EQ(m_lists->installedArray(), (InstalledAppLists::AppList { first, second }));
    EXPECT_FALSE(ConfigRestoreHelper::sharedInstance().breakSandBox());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().boolForKey(ConfigRestoreHelper::kKeyBreakSandBox));
    ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kInstalledAppListFinished) == 1; }, "the list notice"));
}

} // namespace install_tests
