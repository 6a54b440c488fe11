// The installer's screens run as a program (--delegate AppInstallerDelegate) against the local services, on a
// phone and on a tablet: the settings tab, whose rows a finger reaches down to the cache row, and an app's
// versions, whose download button tells on the status bar that the download started as the screen closes.
// The runs write pictures of the screens into the build's pictures/installer folder for a person to look at:
// settings-phone.png and settings-phone-end.png (the list scrolled to its end), settings-tablet.png,
// versions-phone.png, versions-tablet.png, and the installed lists installed-phone.png and installed-tablet.png.

#include "AppRunFixture.h"

#include "device/InstalledApplications.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InstallerScreensEndToEndTest : public shell_tests::AppRunFixture {
protected:
    InstallerScreensEndToEndTest()
    {
        setFirstScreen("软件管理");
        std::filesystem::create_directories(kPicturesDir);
    }

    int runInstaller(const std::vector<std::string>& commands) { return runApp(commands, {}, { "--delegate", "AppInstallerDelegate" }); }
    void useTablet() { useSettings("<key>DeviceIdiom</key><integer>1</integer>"); }

    static std::string shot(const std::string& name) { return "shot " + std::string(kPicturesDir) + "/" + name + ".png"; }

    // The phone has the store's notes app 2.0, which the store has newer, and its dictionary 3.0.1, which is
    // current.
    static void installNotesAndDictionary()
    {
        auto app = [](const char* name, const char* version) {
            return ns::Value(ns::Dictionary { { "Name", ns::Value(name) }, { "Version", ns::Value(version) } });
        };
        ASSERT_TRUE(device::InstalledApplications::write(
            { { "com.zelvano.sample.notes", app("随手笔记", "2.0") }, { "com.zelvano.sample.dictionary", app("口袋词典", "3.0.1") } }));
    }

    // The installed list, then the notes app's versions, whose fast-server button starts the download: the
    // notice of the start stands on the status bar as the screen closes, back to the list.
    void downloadFromTheVersions(const std::string& idiom)
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        installNotesAndDictionary();
        ASSERT_EQ(runInstaller({ "tab 3", "expect 口袋词典 10", shot("installed-" + idiom), "tab 1", "expect 随手笔记 10",
                      "tap 随手笔记", "expect \"版本 2.0\" 10", shot("versions-" + idiom), "tap downbuttoncdn_iphone.png",
                      "expect \"« 推荐 »\"", "tab 4", "expect 随手笔记 30" }),
            0)
            << shown();
        EXPECT_NE(printedBy(shown(), "tap downbuttoncdn_iphone.png").find("(status) 随手笔记 开始下载"), std::string::npos) << shown();
    }

    // A package folder left in the download folder, which clearing the local cache removes, beside a file,
    // which stays.
    static void leavePackageFolder()
    {
        ASSERT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(packages() + "/unpacked/Payload", true));
        ASSERT_TRUE(ns::writeFileAtomically(packages() + "/58100121.mp4", std::string_view("video")));
    }
    static std::string packages() { return ns::Sandbox::cachesPath() + "/IPA"; }
    static bool cacheCleared()
    {
        return !ns::FileManager::defaultManager().fileExistsAtPath(packages() + "/unpacked")
            && ns::FileManager::defaultManager().fileExistsAtPath(packages() + "/58100121.mp4");
    }

    static constexpr const char* kPicturesDir = ZELVANO_PICTURES_DIR "/installer";
};

TEST_F(InstallerScreensEndToEndTest, OnAPhoneTheSettingsScrollToTheCacheRow)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    leavePackageFolder();
    ASSERT_EQ(runInstaller({ "tab 5", "expect \"switch on\"", shot("settings-phone"), "scroll", shot("settings-phone-end"),
                  "tap 删除本地缓存", "wait 1" }),
        0)
        << shown();
    const std::string first = printedBy(shown(), "tab 5");
    for (const char* text : { "安装后删除软件包", "switch off", "更新气泡提示", "switch on", "星澜视界 版本 1.0" })
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    EXPECT_EQ(shown().find("nothing to tap"), std::string::npos) << shown();
    EXPECT_TRUE(cacheCleared()) << shown();
}

TEST_F(InstallerScreensEndToEndTest, OnATabletTheSettingsShowEveryRowWithoutScrolling)
{
    ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
    useTablet();
    leavePackageFolder();
    ASSERT_EQ(runInstaller({ "tab 5", "expect 删除本地缓存", shot("settings-tablet"), "tap 删除本地缓存", "wait 1" }), 0) << shown();
    EXPECT_NE(printedBy(shown(), "tab 5").find("星澜视界 版本 1.0"), std::string::npos) << shown();
    EXPECT_EQ(shown().find("nothing to tap"), std::string::npos) << shown();
    EXPECT_TRUE(cacheCleared()) << shown();
}

TEST_F(InstallerScreensEndToEndTest, OnAPhoneAVersionsDownloadTellsThatItStarted)
{
    downloadFromTheVersions("phone");
}

TEST_F(InstallerScreensEndToEndTest, OnATabletAVersionsDownloadTellsThatItStarted)
{
    useTablet();
    downloadFromTheVersions("tablet");
}

} // namespace
