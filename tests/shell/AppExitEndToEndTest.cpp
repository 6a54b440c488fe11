// The end of a run, the app run as a program through its console against the local services: the process ends
// cleanly whatever is under way (a download just started by going online, a download running, the installer's
// download and backup): exit status 0 from the sanitized program, and no thread of the process still running
// when main returns. (What the user did just before `quit` reaching the files: QueueEditingEndToEndTest.)

#include "AppRunFixture.h"

#include "device/InstalledApplications.h"
#include "foundation/FileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFilmToCache = "碧海追踪";
const std::string kOtherFilm = "星光之歌";

class AppExitEndToEndTest : public shell_tests::AppRunFixture {
protected:
    // A film is still downloading at every quit.
    AppExitEndToEndTest() : AppRunFixture(writtenOnlineConfig(kPacedDownloadsConfig)) {}

    void SetUp() override
    {
        ASSERT_FALSE(servicesAddress().empty()) << "the services did not start";
        useSettings(kQuickEngineSettings);
    }

    // Runs the app with its log lines in a file of the test's, and answers its exit status.
    int runLogged(const std::vector<std::string>& commands, std::vector<std::string> options = {})
    {
        options.insert(options.end(), { "--log", logPath() });
        return runApp(commands, {}, options);
    }

    std::string logPath() { return container().scratch() + "/app.log"; }
    std::string appLog()
    {
        const auto bytes = ns::readFile(logPath());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // Exit status 0, and the log does not say that a thread outlived the app's work.
    void expectACleanEnd(int status)
    {
        EXPECT_EQ(status, 0) << shown() << appLog();
        EXPECT_EQ(appLog().find("still r"), std::string::npos) << appLog();
    }
};

TEST_F(AppExitEndToEndTest, QuittingEndsCleanlyWhateverIsUnderWay)
{
    ASSERT_EQ(runApp({ "wait 2" }), 0) << shown();
    // A video queued offline starts downloading as the network comes back, and the installation manager starts
    // its first scan of the phone's applications: quit at once.
    expectACleanEnd(runLogged({ "expect " + kFilmToCache + " 5", "tap " + kFilmToCache, "expect \"[5] 离线缓存\" 5", "net none",
        "tap 离线缓存", "net wifi" }));
    // A download running (the video queued offline may not have reached the queue: its address is asked for as
    // the network comes back, and the run may end first).
    expectACleanEnd(runLogged({ "expect " + kOtherFilm, "tap " + kOtherFilm, "expect \"] 离线缓存\"", "tap 离线缓存", "back", "tab 5",
        "tap 下载队列", "expect \"] " + kOtherFilm + "\" 20", "wait 1" }));
    // The installer with a download just started and a backup under way; the phone has the store's notes app.
    ASSERT_TRUE(device::InstalledApplications::write({ { "com.zelvano.sample.notes",
        ns::Value(ns::Dictionary { { "Name", ns::Value("随手笔记") }, { "Version", ns::Value("2.0") } }) } }));
    setFirstScreen("软件管理");
    expectACleanEnd(runLogged({ "tab 3", "expect \"] 随手笔记\" 10", "tap 随手笔记", "tap 备份", "tab 1", "expect \"随手笔记  版本\" 10",
                                  "tap 随手笔记", "expect \"版本 2.0\" 10", "tap downbuttoncdn_iphone.png" },
        { "--delegate", "AppInstallerDelegate" }));
}

} // namespace
