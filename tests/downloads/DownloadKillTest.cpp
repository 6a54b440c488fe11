// Offline caching survives the app being killed: a program on the download engine caches three 30 MB videos
// from the local services at a set rate and is killed with SIGKILL at ten random moments, started again after
// each; in the end every file's digest is the served file's, every row is in its final state and none is
// doubled.

#include "support/ChildProcess.h"
#include "support/MainLoopFixture.h"

#include "core/FileSHA1Hash.h"
#include "foundation/FileIO.h"
#include "localservices/DownloadContent.h"
#include "localservices/LocalServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

// The host program, built beside the tests (not in the ThreadSanitizer build, which leaves this test out).
#ifndef ZELVANO_DOWNLOAD_HOST
#define ZELVANO_DOWNLOAD_HOST ""
#endif

namespace {

constexpr std::uint64_t kVideoBytes = 30ull << 20;
constexpr std::uint64_t kRateBytesPerSecond = 12ull << 20;
constexpr int kKills = 10;

class DownloadKillTest : public testing_support::MainLoopFixture {
protected:
    DownloadKillTest()
        : m_services(localservices::LocalServices::Options { {}, {}, kRateBytesPerSecond })
    {
        EXPECT_TRUE(m_services.start(0));
        m_home = container().scratch() + "/Application/host";
        m_settings = container().scratch() + "/host-settings.plist";
        // The scheduler ticks and the install step waits as in the app, only sooner.
        EXPECT_TRUE(ns::writeFileAtomically(m_settings, std::string_view(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>SchedulerTickSeconds</key><real>0.3</real>"
            "<key>InstallCheckDelaySeconds</key><real>0.3</real>"
            "</dict></plist>\n")));
        for (const char* name : { "kill-a.mp4", "kill-b.mp4", "kill-c.mp4" }) {
            m_names.push_back(name);
            m_addresses.push_back(m_services.baseAddress() + "/downloads/ok/" + std::to_string(kVideoBytes) + "/" + name);
        }
    }

    ~DownloadKillTest() override { m_services.stop(); }

    std::vector<std::string> hostArguments() const
    {
        std::vector<std::string> arguments { ZELVANO_DOWNLOAD_HOST, "--home", m_home, "--services", m_services.baseAddress(),
            "--settings", m_settings };
        arguments.insert(arguments.end(), m_addresses.begin(), m_addresses.end());
        return arguments;
    }

    struct StoredRow {
        std::int64_t appId;
        std::string version;
        int state;
        int copies;
    };

    // The host's download database, read directly.
    std::vector<StoredRow> storedRows() const
    {
        std::vector<StoredRow> rows;
        sqlite3* database = nullptr;
        const std::string path = m_home + "/Documents/ZelvanoDB.data";
        if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(database);
            return rows;
        }
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database,
            "select AppID, Version, max(UpdateState), count(*) from DownloadInfo group by AppID, Version order by AppID", -1,
            &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            rows.push_back({ sqlite3_column_int64(statement, 0), reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                sqlite3_column_int(statement, 2), sqlite3_column_int(statement, 3) });
        }
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return rows;
    }

    localservices::LocalServices m_services;
    std::string m_home;
    std::string m_settings;
    std::vector<std::string> m_names;
    std::vector<std::string> m_addresses;
};

TEST_F(DownloadKillTest, CachedVideosAreWholeAfterTenKills)
{
    if (std::string_view(ZELVANO_DOWNLOAD_HOST).empty())
        GTEST_SKIP() << "this build has no host program";
    const unsigned seed = std::random_device {}();
    SCOPED_TRACE("kill moments from seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMilliseconds(200, 2200);
    for (int kill = 0; kill < kKills; ++kill) {
        testing_support::ChildProcess host(hostArguments());
        ASSERT_TRUE(host.started());
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMilliseconds(random)));
        if (host.hasExited())
            break; // all cached before this kill
        ::kill(host.pid(), SIGKILL);
        ASSERT_TRUE(host.waitForExit(10));
    }
    testing_support::ChildProcess last(hostArguments());
    ASSERT_TRUE(last.waitForExit(60)) << last.output();
    EXPECT_EQ(last.exitStatus(), 0) << last.output();

    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::string file = m_home + "/Library/Caches/IPA/" + std::to_string(i + 1) + "-1.0.mp4";
        EXPECT_EQ(FileSHA1HashCreateWithPath(file).value_or("unreadable"),
            localservices::DownloadContent::sha1Hex(m_names[i], kVideoBytes)) << m_names[i];
    }
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), m_names.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].appId, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].version, "1.0");
        EXPECT_EQ(rows[i].state, 8) << "the final state of a cached video";
        EXPECT_EQ(rows[i].copies, 1) << "one row per item";
    }
}

} // namespace
