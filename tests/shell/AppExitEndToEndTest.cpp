// The end of a run, the app run as a program through its console against the local services: the process ends
// cleanly whatever is under way (a download just started by going online, a download running, the installer's
// download and backup) and whatever ends it (`quit`, Ctrl-C, SIGTERM, a closed terminal): exit status 0 from the
// sanitized program, and no thread of the process still running when main returns. The end lets what the user
// did reach the files first: a delete just before a SIGTERM, a backup under way when the installer ends. (What
// the user did just before `quit` reaching the files: QueueEditingEndToEndTest.)

#include "AppRunFixture.h"
#include "RunningApp.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/AppFilePathHelper.h"
#include "device/ApplicationArchiver.h"
#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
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
    void expectACleanEnd(int status) { expectACleanEnd(status, shown()); }
    void expectACleanEnd(int status, const std::string& printed)
    {
        EXPECT_EQ(status, 0) << printed << appLog();
        EXPECT_EQ(appLog().find("still r"), std::string::npos) << appLog();
    }

    // The app's program and options for a run the test ends from outside: this test's container and services, the
    // log in the test's file.
    std::vector<std::string> appArguments(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> arguments { ZELVANO_APP_PROGRAM, "--home", container().home(), "--services", servicesAddress(),
            "--log", logPath() };
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    struct StoredRow {
        std::string name;
        std::uint64_t appId;
        std::string version;
    };
    // The download rows, read by a fresh database helper as the app's next start reads them.
    static std::vector<StoredRow> storedRows()
    {
        ns::resetSharedInstancesForTesting();
        std::vector<StoredRow> stored;
        EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(ns::Sandbox::documentsPath() + "/ZelvanoDB.data"));
        auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select AppName, AppID, Version from DownloadInfo order by AppName");
        while (rows && rows->next())
            stored.push_back({ rows->stringForColumn("AppName"), static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID")),
                rows->stringForColumn("Version") });
        ns::resetSharedInstancesForTesting();
        return stored;
    }

    static std::vector<std::string> namesOf(const std::vector<StoredRow>& rows)
    {
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row.name);
        return names;
    }

    // The packages and their temporaries: the download folder's files.
    static std::vector<std::string> downloadFolderFiles()
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(AppFilePathHelper::getInstance().getCacheIpaRootDirectory());
    }

    static bool isTemporary(const std::string& name) { return name.find(ns::kAtomicWriteMarker) != std::string::npos; }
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

// Ctrl-C, SIGTERM and a closed terminal end the run as `quit` does, also in the middle of a command that runs the
// loop: the script stops there, and the process ends its work and exits with status 0.
TEST_F(AppExitEndToEndTest, AnEndSignalEndsTheRunAsQuitDoes)
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(::strsignal(signal));
        auto app = shell_tests::RunningApp::onScript(
            appArguments(), container().scratch() + "/signalled.txt", { "expect " + kFilmToCache + " 20", "wait 600", "tab 2" });
        ASSERT_TRUE(app->waitForOutput("> wait 600")) << app->output();
        app->signal(signal);
        expectACleanEnd(app->waitForExit(), app->output());
        EXPECT_EQ(app->output().find("> tab 2"), std::string::npos) << "the script ended with the signal";
    }
}

// A SIGTERM as soon as a video's delete shows: the delete reaches the download database and the video's file goes,
// so the next start finds the one video left.
TEST_F(AppExitEndToEndTest, AVideoDeletedJustBeforeASigtermIsGoneAtTheNextStart)
{
    // The app reads the online configuration it fetched at its last start: a first run fetches it.
    ASSERT_EQ(runApp({ "wait 2" }), 0) << shown();
    std::vector<std::string> script;
    for (const auto& name : { kFilmToCache, kOtherFilm })
        script.insert(script.end(), { "expect " + name, "tap " + name, "expect \"] 离线缓存\"", "tap 离线缓存", "back" });
    script.insert(script.end(),
        { "tab 5", "tap 下载队列", "expect 共有2部影片", "tap \"编 辑\"", "tap ⊖", "expect \"] 删除\"", "tap 删除", "expect 共有1部影片", "wait 600" });
    auto app = shell_tests::RunningApp::onScript(appArguments(), container().scratch() + "/deleting.txt", script);
    ASSERT_TRUE(app->waitForOutput("> wait 600")) << app->output();
    app->signal(SIGTERM);
    expectACleanEnd(app->waitForExit(), app->output());

    EXPECT_EQ(namesOf(storedRows()), std::vector<std::string> { kOtherFilm }) << "the deleted video's row is gone";
    // The other film's file is there once its first bytes came.
    EXPECT_LE(downloadFolderFiles().size(), 1u) << "the deleted video's file is gone";
    ASSERT_EQ(runApp({ "tab 5", "tap 下载队列", "expect 共有1部影片", "screen" }), 0) << shown();
    const std::string queue = printedBy(shown(), "screen");
    EXPECT_EQ(queue.find(kFilmToCache), std::string::npos) << queue;
    EXPECT_NE(queue.find(kOtherFilm), std::string::npos) << queue;
}

// The installer ends while it backs up an application with a lot of data, by `quit` typed at its terminal or by
// Ctrl-C: the end lets the backup finish, or stop at its next piece, before the download database stops. No
// package is left without its row, no temporary is left, and no thread runs past the end.
class BackupEndToEndTest : public AppExitEndToEndTest {
protected:
    enum class Ending { Quit, CtrlC };

    static constexpr const char* kReader = "com.zelvano.sample.reader";
    static constexpr const char* kReaderFolder = "FAAEDB9E-2FBF-4968-8701-1B4EE8A8FC75";
    // Enough data that the backup takes a while, little enough that it ends well within the end's deadline.
    static constexpr std::size_t kReaderDataBytes = 40u << 20;

    // The phone has the reader, with its bundle and a lot of data that does not compress.
    static void installReaderWithData()
    {
        ASSERT_TRUE(device::InstalledApplications::write({ { kReader,
            ns::Value(ns::Dictionary { { device::InstalledApplications::kNameKey, ns::Value("星澜阅读") },
                { device::InstalledApplications::kVersionKey, ns::Value("1.0") },
                { device::InstalledApplications::kPathKey,
                    ns::Value(std::string(device::InstalledApplications::kApplicationsPath) + "/" + kReaderFolder) } }) } }));
        const std::string folder = device::InstalledApplications::applicationsFolder() + "/" + kReaderFolder;
        auto& files = ns::FileManager::defaultManager();
        ASSERT_TRUE(files.createDirectoryAtPath(folder + "/Reader.app", true));
        ASSERT_TRUE(files.createDirectoryAtPath(folder + "/Documents", true));
        ASSERT_TRUE(ns::writeFileAtomically(folder + "/Reader.app/Reader", std::string_view("reader")));
        std::ofstream data(folder + "/Documents/books.data", std::ios::binary);
        std::mt19937_64 random(45);
        std::vector<std::uint64_t> piece(1u << 17);
        for (std::size_t written = 0; written < kReaderDataBytes; written += piece.size() * sizeof(std::uint64_t)) {
            for (auto& word : piece)
                word = random();
            data.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size() * sizeof(std::uint64_t)));
        }
        ASSERT_TRUE(data.good());
    }

    static std::vector<std::string> archiveFolderFiles()
    {
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(*device::PhoneMedia::localPath(device::ApplicationArchiver::kArchiveFolder));
    }

    // Waits (a watchdog limit) until the phone writes the application's archive: the backup is under way.
    static bool backupUnderWay()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < limit) {
            for (const auto& name : archiveFolderFiles()) {
                if (isTemporary(name))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    void endDuringABackup(Ending ending)
    {
        ASSERT_NO_FATAL_FAILURE(installReaderWithData());
        auto app = shell_tests::RunningApp::atTerminal(appArguments({ "--delegate", "AppInstallerDelegate" }), container().scratch() + "/terminal");
        for (const char* line : { "expect 软件管理 30", "tab 3" })
            app->type(line);
        ASSERT_TRUE(app->waitForOutput("] 星澜阅读")) << app->output();
        // The list takes a tap once the installation manager has looked at the phone and measured the applications'
        // folders; a tap before does nothing. The row is tapped until its sheet shows.
        for (int tap = 0; tap < 60; ++tap) {
            app->type("tap 星澜阅读");
            if (app->waitForOutput("sheet: 选中 星澜阅读", 2))
                break;
        }
        app->type("tap 备份");
        ASSERT_TRUE(backupUnderWay()) << app->output();
        if (ending == Ending::Quit)
            app->type("quit");
        else
            app->signal(SIGINT);
        expectACleanEnd(app->waitForExit(), app->output());

        EXPECT_EQ(appLog().find("not open; dropped"), std::string::npos) << appLog();
        std::set<std::string> recorded;
        for (const auto& row : storedRows()) {
            if (const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(row.appId, row.version))
                recorded.insert(ns::lastPathComponent(*path));
        }
        for (const auto& name : downloadFolderFiles()) {
            EXPECT_FALSE(isTemporary(name)) << name;
            EXPECT_TRUE(isTemporary(name) || recorded.contains(name)) << name << " is a package without its row";
        }
        for (const auto& name : archiveFolderFiles())
            EXPECT_FALSE(isTemporary(name)) << name;
    }
};

TEST_F(BackupEndToEndTest, AQuitDuringABackupLeavesNoPackageWithoutItsRow) { endDuringABackup(Ending::Quit); }

TEST_F(BackupEndToEndTest, ACtrlCDuringABackupLeavesNoPackageWithoutItsRow) { endDuringABackup(Ending::CtrlC); }

} // namespace
