// The installer and the video app started as a person starts them (scripts/launch.sh): each in a container of
// its own, with its own port and services log; the installer from a new container, whose sample phone's
// applications have folders, lists them with their sizes, backs one up and asks before backing it up again,
// and offers wireless sharing; the store lists show their icons from the services on the phone and on the
// tablet (their pictures are written into the build's pictures/installer folder); and the video app's
// microblog and more-apps links open the services' real pages.

#include "AppRunFixture.h"
#include "LaunchedRun.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using shell_tests::LaunchedRun;
using shell_tests::LoopbackListener;

class InstallerContainerEndToEndTest : public shell_tests::AppRunFixture {
protected:
    static constexpr const char* kInstaller = "AppInstallerDelegate";

    // Writes a free port into the container's port file, so that the run's services take it.
    static void givePort(const std::string& home)
    {
        LoopbackListener free;
        ASSERT_NE(free.port(), 0);
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(std::filesystem::path(home).parent_path().string(), true));
        ASSERT_TRUE(ns::writeFileAtomically(home + ".port", std::to_string(free.port()) + "\n"));
    }

    // Runs the launcher with the build folder given and, unless empty, the container.
    LaunchedRun launch(const std::string& build, const std::string& home, const std::vector<std::string>& commands,
        const std::vector<std::string>& options = {})
    {
        std::vector<std::string> environment { "ZELVANO_BUILD=" + build, "ZELVANO_SERVICES_CONFIG=" ZELVANO_DEFAULT_ONLINE_CONFIG };
        if (!home.empty())
            environment.push_back("ZELVANO_HOME=" + home);
        return shell_tests::launchApp(environment, commands, container().scratch() + "/launch-script.txt", options);
    }

    // A build folder of links to the app and the services under test, whose default containers the test owns.
    std::string linkedBuildFolder()
    {
        const std::filesystem::path build = std::filesystem::path(container().scratch()) / "build";
        std::filesystem::create_directories(build / "testing" / "localservices");
        std::filesystem::create_symlink(ZELVANO_APP_PROGRAM, build / "zelvano");
        std::filesystem::create_symlink(ZELVANO_SERVICES_PROGRAM, build / "testing" / "localservices" / "zelvano-services");
        return build.string();
    }

    static bool exists(const std::string& path) { return ns::FileManager::defaultManager().fileExistsAtPath(path); }
};

TEST_F(InstallerContainerEndToEndTest, TheInstallerAndTheVideoAppKeepContainersOfTheirOwn)
{
    const std::string build = linkedBuildFolder();
    const std::string installer = build + "/home/Application/installer";
    const std::string video = build + "/home/Application/zelvano";
    givePort(installer);
    const LaunchedRun installerRun = launch(build, "", { "expect 软件管理 30" }, { "--delegate", kInstaller });
    ASSERT_EQ(installerRun.status, 0) << installerRun.printed;
    EXPECT_TRUE(exists(installer + "/Documents/ZelvanoDB.data")) << installerRun.printed;
    EXPECT_TRUE(exists(installer + "/Device/InstalledApplications.plist"));
    EXPECT_TRUE(exists(installer + ".services.log"));
    EXPECT_FALSE(exists(video)) << "the installer did not use the video app's container";

    givePort(video);
    const LaunchedRun videoRun = launch(build, "", { "expect tabbar_download.png 30" });
    ASSERT_EQ(videoRun.status, 0) << videoRun.printed;
    EXPECT_TRUE(exists(video + "/Documents/ZelvanoDB.data")) << videoRun.printed;
    EXPECT_TRUE(exists(video + ".services.log"));
    EXPECT_NE(ns::readFile(installer + ".port"), ns::readFile(video + ".port")) << "each keeps its own services' port";
}

TEST_F(InstallerContainerEndToEndTest, FromANewContainerTheSamplePhonesAppsShowTheirSizesAndBackUp)
{
    const std::string home = container().home();
    givePort(home);
    const LaunchedRun run = launch(shell_tests::appBuildFolder(), home,
        { "expect 软件管理 30", "tab 3",
            // The sizes show once the folders are measured; the larger app comes first. The installed apps take
            // taps once the measuring pass has also saved the settings and told the list, a moment later: a
            // reload in between can show the sizes first.
            "expect \"版本 1.0 | 34.80MB\" 30", "expect \"版本 3.0.1 | 22.00MB\"", "screen", "wait 1", "tap 口袋词典", "tap 备份",
            // The backup is done once the manager's cached list holds it.
            "tab 4", "tap 缓存视频", "expect \"口袋词典  选中播放\" 20", "tab 3", "tap 口袋词典", "tap 备份",
            "expect 口袋词典_v3.0.1已经备份，要覆盖吗? 10", "tap 覆盖", "tab 4", "tap 缓存视频", "expect \"口袋词典  选中播放\" 20",
            // Wireless sharing looks for devices; the simulated phone's network offers none.
            "tab 3", "tap 星澜阅读", "tap 无线分享", "expect 选择设备 10", "tap 取消" },
        { "--delegate", kInstaller });
    ASSERT_EQ(run.status, 0) << run.printed;
    const std::string installed = shell_tests::AppRunFixture::printedBy(run.printed, "screen");
    for (const char* app : { "随手笔记", "天气速览", "口袋词典", "星澜阅读" })
        EXPECT_NE(installed.find(app), std::string::npos) << app << installed;
    EXPECT_EQ(installed.find("计算器"), std::string::npos) << "the store does not know it" << installed;
    EXPECT_LT(installed.find("星澜阅读"), installed.find("口袋词典")) << "largest first" << installed;
    EXPECT_EQ(run.printed.find("此功能暂不支持您的固件"), std::string::npos) << run.printed;
    EXPECT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(home + "/Library/Caches/IPA").size(), 1u)
        << "the second backup replaced the first";
}

TEST_F(InstallerContainerEndToEndTest, TheStoreListsShowTheirIconsOnPhoneAndTablet)
{
    const std::string pictures = std::string(ZELVANO_PICTURES_DIR) + "/installer";
    std::filesystem::create_directories(pictures);
    struct Device {
        const char* name;
        const char* settings;
    } devices[] = { { "phone", "" }, { "tablet", "<key>DeviceIdiom</key><integer>1</integer>" } };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        const std::string home = container().scratch() + "/" + device.name + "/Application/installer";
        givePort(home);
        useSettings(device.settings);
        const std::string shot = pictures + "/store-" + device.name;
        const LaunchedRun run = launch(shell_tests::appBuildFolder(), home,
            { "expect 软件管理 30", "tab 1", "expect 随手笔记 20", "wait 2", "shot " + shot + "-recommand.png", "tab 2",
                "expect 快拍相机 20", "wait 2", "shot " + shot + "-toplist.png" },
            { "--delegate", kInstaller });
        ASSERT_EQ(run.status, 0) << run.printed;
        EXPECT_EQ(run.printed.find("not an image"), std::string::npos) << run.printed;
        EXPECT_TRUE(exists(shot + "-recommand.png") && exists(shot + "-toplist.png"));
    }
}

TEST_F(InstallerContainerEndToEndTest, TheMicroblogAndMoreAppsLinksOpenRealPages)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    ASSERT_EQ(runApp({ "route tt://settingView", "expect 官方微博", "tap 官方微博", "expect 星澜视界的微博 20", "back",
                  "route tt://accountView", "expect 更多应用", "tap 更多应用", "expect 星澜工作室的应用 20", "screen" }),
        0)
        << shown();
    const std::string page = printedBy(shown(), "screen");
    EXPECT_NE(page.find("随手笔记 效率"), std::string::npos) << "the page lists the maker's apps" << page;
    EXPECT_EQ(shown().find("not found"), std::string::npos) << shown();
}

} // namespace
