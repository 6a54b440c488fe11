// The app started the way a person starts it (scripts/launch.sh, which scripts/run.sh calls after building):
// a video whose download was cut short by the end of one run goes on at the next run and arrives whole,
// because the services listen on the address its row keeps; a port that is taken stops the run with a
// message instead of moving the services; the app's log lines go to the log file beside the container, not
// among the screen's text; a SIGTERM to the launcher ends the app as its quit does.

#include "AppRunFixture.h"
#include "LaunchedRun.h"
#include "RunningApp.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "localservices/VideoFileService.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using shell_tests::LoopbackListener;

class RunCommandTest : public shell_tests::AppRunFixture {
protected:
    void SetUp() override
    {
        useSettings(kQuickEngineSettings);
    }

    std::string portFile() const { return m_home + ".port"; }
    // The launcher's services listen on a port that is free now.
    void keepAFreePort()
    {
        LoopbackListener free;
        ASSERT_NE(free.port(), 0);
        ASSERT_TRUE(ns::writeFileAtomically(portFile(), std::to_string(free.port()) + "\n"));
    }
    std::string appLogFile() const { return m_home + ".log"; }
    // The app's log as the last run left it.
    std::string appLog() const
    {
        const auto bytes = ns::readFile(appLogFile());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // Runs the launcher on the commands (then quit); answers its exit status and keeps what it printed,
    // its messages included.
    int launch(const std::vector<std::string>& commands)
    {
        const shell_tests::LaunchedRun run = shell_tests::launchApp(launcherEnvironment(), commands, scriptPath());
        m_printed = run.printed;
        return run.status;
    }
    // The launcher started on the commands and left running, for the test to end from outside.
    std::unique_ptr<shell_tests::RunningApp> startLauncher(const std::vector<std::string>& commands)
    {
        std::vector<std::string> program { "/usr/bin/env" };
        for (const std::string& entry : launcherEnvironment())
            program.push_back(entry);
        program.push_back(ZELVANO_LAUNCH_SCRIPT);
        return shell_tests::RunningApp::onScript(program, scriptPath(), commands);
    }

    const std::string& printed() const { return m_printed; }

    // The tab is on; the clips come at 3000 bytes a second, so the film's high-definition clip (about 88 KB)
    // takes some 30 s: the first run surely ends while it downloads, however busy the machine.
    static constexpr const char* kConfig = R"({"player_tab": "YES", "adverts": {"answer": "nofill"}, "videos": {"rate": 3000}})";

private:
    std::vector<std::string> launcherEnvironment()
    {
        return { "ZELVANO_BUILD=" + shell_tests::appBuildFolder(), "ZELVANO_HOME=" + m_home,
            "ZELVANO_SERVICES_CONFIG=" + writtenOnlineConfig(kConfig) };
    }
    std::string scriptPath() { return container().scratch() + "/launch-script.txt"; }

    // The launcher's container: the test's own container, which the sandbox of this process reads too.
    std::string m_home = container().home();
    std::string m_printed;
};

TEST_F(RunCommandTest, ADownloadCutShortByTheEndOfARunArrivesWholeAtTheNextRun)
{
    ASSERT_NO_FATAL_FAILURE(keepAFreePort());
    // The first run fetches the online configuration that turns the tab on; the second starts the download
    // and ends while it runs.
    ASSERT_EQ(launch({ "expect tabbar_download.png", "wait 2" }), 0) << printed();
    ASSERT_EQ(launch({ "expect tabbar_download.png", "expect 碧海追踪", "tap 碧海追踪", "expect \"] 离线缓存\"", "tap 离线缓存", "back", "tab 5",
                  "tap 下载队列", "expect KB/s 20", "wait 2" }),
        0)
        << printed();
    const std::string cache = ns::Sandbox::cachesPath() + "/IPA";
    ASSERT_EQ(ns::FileManager::defaultManager().contentsOfDirectoryAtPath(cache).size(), 1u);

    // The next run resumes it from the same services' address, to its end.
    ASSERT_EQ(launch({ "expect tabbar_download.png", "tab 5", "expect \"缓存视频 *\" 60", "expect 选中播放 20" }), 0) << printed();
    // Neither on the screen nor in the log.
    EXPECT_EQ((printed() + appLog()).find("Couldn't connect"), std::string::npos) << printed() << appLog();
    const auto files = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(cache);
    ASSERT_EQ(files.size(), 1u);
    const auto served = ns::readFile(localservices::VideoFileService::defaultClipsPath() + "/film-hd.mp4");
    const auto bytes = ns::readFile(cache + "/" + files.front());
    ASSERT_TRUE(served && bytes);
    EXPECT_TRUE(*bytes == *served) << "the cached file is the served one, byte for byte";
    ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"));
    auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select UpdateState from DownloadInfo");
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->intForColumn("UpdateState"), 8);
}

TEST_F(RunCommandTest, TheAppsLogLinesGoToTheFileBesideTheContainerNotToTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(keepAFreePort());
    ASSERT_TRUE(ns::writeFileAtomically(appLogFile(), std::string_view("a line of an earlier run\n")));
    // A route that is no URL opens nothing and says so in the log.
    ASSERT_EQ(launch({ "expect tabbar_download.png", "route nonsense", "screen" }), 0) << printed();
    EXPECT_NE(appLog().find("Navigator: \"nonsense\" is not a URL; nothing opened\n"), std::string::npos) << appLog();
    EXPECT_EQ(appLog().find("earlier run"), std::string::npos) << "each run starts the log afresh:\n" << appLog();
    EXPECT_EQ(printed().find("Navigator:"), std::string::npos) << "neither on the screen nor on standard error:\n" << printed();
}

// A service manager ends a run with SIGTERM to the launcher (a closed terminal with SIGHUP): the launcher hands it
// to the app, which ends its work as at its quit, and answers the app's status.
TEST_F(RunCommandTest, ASigtermToTheLauncherEndsTheAppAsItsQuitDoes)
{
    ASSERT_NO_FATAL_FAILURE(keepAFreePort());
    const auto launcher = startLauncher({ "expect tabbar_download.png", "wait 600" });
    ASSERT_TRUE(launcher->waitForOutput("> wait 600")) << launcher->output();
    launcher->signal(SIGTERM);
    EXPECT_EQ(launcher->waitForExit(), 0) << launcher->output();
    EXPECT_NE(appLog().find("EndSignals: SIGTERM asks the process to end"), std::string::npos) << appLog();
}

TEST_F(RunCommandTest, ATakenPortStopsTheRunWithAMessage)
{
    LoopbackListener taken;
    ASSERT_NE(taken.port(), 0);
    ASSERT_TRUE(ns::writeFileAtomically(portFile(), std::to_string(taken.port()) + "\n"));
    EXPECT_EQ(launch({ "expect tabbar_download.png" }), 1) << printed();
    EXPECT_NE(printed().find("port " + std::to_string(taken.port()) + " on 127.0.0.1 is taken"), std::string::npos) << printed();
    EXPECT_EQ(printed().find("tabbar_download.png"), std::string::npos) << "the app did not start" << printed();
}

} // namespace
