// The installer run as a program with its own delegate (--delegate AppInstallerDelegate) against the local
// services: its tabs and the manager screen, the update badge from the scan of the phone's applications, the
// import of a package dropped into Documents/Inbox, an app's versions with their download buttons, the backup
// of an installed app, the network alert, and its settings screen.

#include "AppRunFixture.h"
#include "support/SamplePackage.h"

#include "core/ConfigRestoreHelper.h"
#include "device/InstalledApplications.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

namespace {

class InstallerEndToEndTest : public shell_tests::AppRunFixture {
protected:
    InstallerEndToEndTest() { setFirstScreen("软件管理"); }

    int runInstaller(const std::vector<std::string>& commands)
    {
        return runApp(commands, {}, { "--delegate", "AppInstallerDelegate" });
    }

    // The phone has the store's notes app 2.0 and weather app 1.0, both of which the store has newer.
    static void installTwoOutdatedApps()
    {
        auto app = [](const char* name, const char* version) {
            return ns::Value(ns::Dictionary { { "Name", ns::Value(name) }, { "Version", ns::Value(version) } });
        };
        ASSERT_TRUE(device::InstalledApplications::write(
            { { "com.zelvano.sample.notes", app("随手笔记", "2.0") }, { "com.zelvano.sample.weather", app("天气速览", "1.0") } }));
    }

    static std::string dropPackageIntoInbox()
    {
        const std::string inbox = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "Inbox");
        EXPECT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
        const std::string path = inbox + "/notes.ipa";
        EXPECT_TRUE(ns::writeFileAtomically(path, std::string_view(testing_support::samplePackage("com.zelvano.sample.notes", "2.1", true))));
        return path;
    }

    static std::vector<std::string> packagesInDownloadFolder()
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(ns::Sandbox::cachesPath() + "/IPA");
    }
};

TEST_F(InstallerEndToEndTest, ItsTabsTheUpdateBadgeAndAPackageImportedAfterActivation)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    installTwoOutdatedApps();
    // The settings screen first; the package arrives while the user is away from the app, and coming back
    // imports it, which brings the manager tab back to the front. (Coming back also scans again, with every
    // newer version and variant in the update list, so the badge may then count more than the two apps.)
    std::string package;
    whenPrinted("> home 5", [&package] { package = dropPackageIntoInbox(); });
    ASSERT_EQ(runInstaller({ "tap 设置", "expect \"设置 *\"", "expect \"软件管理 (2)\" 10", "home 5", "expect \"« 软件管理 »\" 10" }), 0)
        << shown();
    EXPECT_NE(shown().find("DownloadManagerController"), std::string::npos) << shown();
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(package)) << shown();
    EXPECT_EQ(packagesInDownloadFolder().size(), 1u) << shown();
}

TEST_F(InstallerEndToEndTest, OnATabletAnImportKeepsTheTabAndTheUpdateCountHasNoBadge)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    useSettings("<key>DeviceIdiom</key><integer>1</integer>");
    installTwoOutdatedApps();
    const std::string package = dropPackageIntoInbox();
    ASSERT_EQ(runInstaller({ "tap 设置", "wait 3", "expect \"设置 *\"", "screen" }), 0) << shown();
    EXPECT_EQ(shown().find("软件管理 ("), std::string::npos) << shown();
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(package)) << shown();
}

TEST_F(InstallerEndToEndTest, TheNetworkAlertShowsOncePerLoss)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runInstaller({ "net none", "expect 网络连接异常", "net wifi", "net none", "tap 确定", "screen",
                  // Dismissed without a network in between: no alert; a network, then a loss: the alert again.
                  "net none", "screen", "net wifi", "net none", "expect 网络连接异常" }),
        0)
        << shown();
    const std::string afterDismissal = shown().substr(shown().find("> tap 确定"), shown().find("> net wifi", shown().find("> tap 确定")) - shown().find("> tap 确定"));
    EXPECT_EQ(afterDismissal.find("网络连接异常"), std::string::npos) << shown();
}

TEST_F(InstallerEndToEndTest, TheSettingsSwitchesPersistAndTheCacheIsClearedOnce)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    useSettings("<key>DeviceIdiom</key><integer>1</integer>");
    const std::string packages = ns::Sandbox::cachesPath() + "/IPA";
    ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(packages + "/unpacked/Payload", true));
    ASSERT_TRUE(ns::writeFileAtomically(packages + "/58100121.mp4", std::string_view("video")));
    ASSERT_EQ(runInstaller({ "tap 设置", "tap \"switch on\"", "tap \"switch off\"", "tap 删除本地缓存", "tap 删除本地缓存",
                  "tap 产品官网", "wait 1" }),
        0)
        << shown();
    EXPECT_NE(shown().find("(phone) opens " + servicesAddress() + "/pages/product.html"), std::string::npos) << shown();
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(packages + "/unpacked")) << shown();
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(packages + "/58100121.mp4"));

    ns::resetSharedInstancesForTesting();
    EXPECT_TRUE(ConfigRestoreHelper::sharedInstance().autoDeletePack());
    EXPECT_FALSE(ConfigRestoreHelper::sharedInstance().showUpdateCount());
}

TEST_F(InstallerEndToEndTest, AnAppsVersionsOpenTheWebDiskPageOrStartADownload)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    installTwoOutdatedApps();
    ASSERT_EQ(runInstaller({ "tab 1", "expect 随手笔记 10", "tap 随手笔记", "expect \"版本 2.0\" 10", "screen",
                  "tap downbuttonweb_iphone.png", "expect 网盘下载 10", "back", "tap downbuttoncdn_iphone.png",
                  "expect \"软件管理 (1)\" 10", "tab 4", "expect 随手笔记 30" }),
        0)
        << shown();
    const std::string versions = shown().substr(shown().find("> screen"));
    for (const char* text : { "版本 2.1", "版本 2.0", "版本要求未知", "高速下载", "随手笔记2.1.ipa" })
        EXPECT_NE(versions.find(text), std::string::npos) << text << "\n" << versions;
}

TEST_F(InstallerEndToEndTest, ABackupAsksBeforeOverwritingAndNeedsTheOpenSandbox)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    installTwoOutdatedApps();
    ASSERT_EQ(runInstaller({ "tab 3", "expect 随手笔记 10", "tap 随手笔记", "tap 备份",
                  // The backup is done once the manager's cached list holds it.
                  "tab 4", "tap 缓存视频", "expect \"随手笔记  选中播放\" 10", "tab 3", "tap 随手笔记", "tap 备份",
                  "expect 随手笔记_v2.0已经备份，要覆盖吗? 10", "tap 取消" }),
        0)
        << shown();
    EXPECT_EQ(packagesInDownloadFolder().size(), 1u) << shown();

    ns::resetSharedInstancesForTesting();
    ConfigRestoreHelper::sharedInstance().setBreakSandBox(false);
    ConfigRestoreHelper::sharedInstance().save();
    ns::resetSharedInstancesForTesting();
    ASSERT_EQ(runInstaller({ "tab 3", "expect 天气速览 10", "tap 天气速览", "tap 备份", "expect 此功能暂不支持您的固件。 10" }), 0)
        << shown();
}

} // namespace
