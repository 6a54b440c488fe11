// The end of a download, the app run through its console against the local services: a film whose transfer
// ended whole is finished even when the app quits while its install step waits ("处理中"), and one whose install
// step was cut off (a kill) is finished at the next start, with no network, instead of being downloaded again;
// in the installer, an app's update downloads although a backup of the installed version is cached.

#include "AppRunFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"

#include "device/InstalledApplications.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A film of the film list; its clip is some 88 KB.
const std::string kFilm = "银河密码";

// The clips come in some 3 s, so that a film's transfer ends soon.
constexpr const char* kQuickClipsConfig = R"({"player_tab": "YES", "adverts": {"answer": "nofill"}, "videos": {"rate": 30000}})";
// The clips come at 2000 bytes a second: a tail of 20480 bytes would take 10 s, far longer than a run takes
// to go offline.
constexpr const char* kSlowClipsConfig = R"({"player_tab": "YES", "adverts": {"answer": "nofill"}, "videos": {"rate": 2000}})";

// One stored download row, read as the app's next run reads it.
struct StoredRow {
    std::string version;
    int state = 0;
    std::int64_t downloadSize = 0;
    std::int64_t totalSize = 0;
};

class InstallStepQuitEndToEndTest : public shell_tests::AppRunFixture {
protected:
    InstallStepQuitEndToEndTest() : AppRunFixture(writtenOnlineConfig(kQuickClipsConfig)) {}

    void SetUp() override { ASSERT_FALSE(servicesAddress().empty()) << "the services did not start"; }

    // The scheduler ticks as in the app, only sooner; the install step waits as long as given.
    void useEngineSettings(double installCheckDelaySeconds)
    {
        useSettings("<key>SchedulerTickSeconds</key><real>0.3</real><key>InstallCheckDelaySeconds</key><real>"
            + std::to_string(installCheckDelaySeconds) + "</real>");
    }

    // Caches the film and quits while the cached-video pane shows it in its install step, which waits far
    // longer than the run.
    void cacheTheFilmAndQuitWhileItIsProcessed()
    {
        // The app reads the online configuration it fetched at its last start: a first run fetches it.
        ASSERT_EQ(runApp({ "wait 2" }), 0) << shown();
        useEngineSettings(600);
        auto script = openDetailOf(kFilm);
        script.insert(script.end(), { "expect \"] 离线缓存\" 20", "tap 离线缓存", "back", "tab 5", "tap 缓存视频", "expect 处理中 60" });
        ASSERT_EQ(runApp(script), 0) << shown();
    }

    // The next start with no network: the cached-video pane lists the film as played from its file.
    void startOfflineUntilTheFilmIsCached()
    {
        writtenOnlineConfig(kSlowClipsConfig);
        useEngineSettings(1);
        ASSERT_EQ(runApp({ "net none", "tab 5", "tap 缓存视频", "expect 选中播放 30" }), 0) << shown();
    }

    // The stored download rows, read by a fresh database helper.
    static std::vector<StoredRow> storedRows()
    {
        ns::resetSharedInstancesForTesting();
        std::vector<StoredRow> rows;
        EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(databasePath()));
        auto result = SQLiteHelper::getInstance().syncExecuteQuery(
            "select Version, UpdateState, DownloadSize, TotleSize from DownloadInfo order by Version");
        while (result && result->next()) {
            rows.push_back({ result->stringForColumn("Version"), result->intForColumn("UpdateState"),
                result->longLongIntForColumn("DownloadSize"), result->longLongIntForColumn("TotleSize") });
        }
        ns::resetSharedInstancesForTesting();
        return rows;
    }

    // Stores the state into every download row, as a run that ended in the middle of their install steps
    // (killed) leaves them.
    static void storeState(int state)
    {
        ns::resetSharedInstancesForTesting();
        ASSERT_TRUE(SQLiteHelper::getInstance().openDatabase(databasePath()));
        EXPECT_TRUE(SQLiteHelper::getInstance().syncExecuteUpdate(
            "update DownloadInfo set UpdateState=?", ns::Array { ns::Value(std::int64_t(state)) }));
        ns::resetSharedInstancesForTesting();
    }

    static std::string databasePath() { return ns::Sandbox::documentsPath() + "/ZelvanoDB.data"; }

    // The bytes of the one file in the download folder; nothing when there is not exactly one.
    static std::optional<ns::Data> downloadedFile()
    {
        const std::string folder = ns::Sandbox::cachesPath() + "/IPA";
        const auto files = ns::FileManager::defaultManager().contentsOfDirectoryAtPath(folder);
        if (files.size() != 1)
            return std::nullopt;
        return ns::readFile(folder + "/" + files.front());
    }

    // The film's row is finished, and its file holds every byte the row says.
    static void expectFinishedWhole(const std::optional<ns::Data>& file)
    {
        const auto rows = storedRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].state, 8) << "finished";
        EXPECT_GT(rows[0].totalSize, 0);
        EXPECT_EQ(rows[0].downloadSize, rows[0].totalSize);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(static_cast<std::int64_t>(file->size()), rows[0].totalSize) << "the file is whole";
    }
};

TEST_F(InstallStepQuitEndToEndTest, AQuitDuringTheInstallStepLeavesTheFilmFinished)
{
    ASSERT_NO_FATAL_FAILURE(cacheTheFilmAndQuitWhileItIsProcessed());
    const auto file = downloadedFile();
    expectFinishedWhole(file);

    ASSERT_NO_FATAL_FAILURE(startOfflineUntilTheFilmIsCached());
    expectFinishedWhole(downloadedFile());
    EXPECT_TRUE(downloadedFile() == file) << "the file is the same, byte for byte";
}

TEST_F(InstallStepQuitEndToEndTest, AFilmWhoseInstallStepWasCutOffIsFinishedAtTheNextStartOffline)
{
    ASSERT_NO_FATAL_FAILURE(cacheTheFilmAndQuitWhileItIsProcessed());
    const auto file = downloadedFile();
    ASSERT_TRUE(file.has_value());
    storeState(2);

    ASSERT_NO_FATAL_FAILURE(startOfflineUntilTheFilmIsCached());
    expectFinishedWhole(downloadedFile());
    EXPECT_TRUE(downloadedFile() == file) << "the file is the same, byte for byte, not cut back";
}

// The installer: a backup of the installed notes app (version 2.0) is cached; its update 2.1 downloads beside it.
TEST_F(InstallStepQuitEndToEndTest, AnAppsUpdateDownloadsAfterABackupOfTheInstalledVersion)
{
    ASSERT_TRUE(device::InstalledApplications::write({ { "com.zelvano.sample.notes",
        ns::Value(ns::Dictionary { { "Name", ns::Value("随手笔记") }, { "Version", ns::Value("2.0") } }) } }));
    useEngineSettings(1);
    setFirstScreen("软件管理");
    // The backup is done once the manager's cached list holds it; the first download button of the app's
    // versions is the newest version's.
    ASSERT_EQ(runApp({ "tab 3", "expect 随手笔记 10", "tap 随手笔记", "tap 备份", "tab 4", "tap 缓存视频", "expect 共有1部影片 30",
                  "tab 1", "expect 随手笔记 10", "tap 随手笔记", "expect \"版本 2.0\" 10", "tap downbuttoncdn_iphone.png", "tab 4",
                  "tap 缓存视频", "expect 共有2部影片 30" },
                  {}, { "--delegate", "AppInstallerDelegate" }),
        0)
        << shown();

    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u) << "the backup and the update";
    EXPECT_EQ(rows[0].version, "2.0");
    EXPECT_EQ(rows[1].version, "2.1");
    EXPECT_EQ(rows[1].downloadSize, rows[1].totalSize) << "the update arrived whole";
    const std::string update = ns::Sandbox::cachesPath() + "/IPA/581001-2.1.mp4";
    EXPECT_EQ(static_cast<std::int64_t>(ns::FileManager::defaultManager().fileSizeAtPath(update)), rows[1].totalSize);
}

} // namespace
