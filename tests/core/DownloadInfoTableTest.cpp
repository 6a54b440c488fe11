#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "support/MainLoopFixture.h"
#include "DownloadDatabaseSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A named namespace: the unity build puts this file beside others that have helpers of the same names.
namespace download_info_table_tests {

constexpr std::uint64_t kBigId = (1ull << 63) + 5;

// The columns the change operations write.
struct ChangedColumns {
    std::int32_t state = 0;
    std::uint64_t downloadSize = 0;
    std::uint64_t totalSize = 0;
    std::string appSize;
    std::string downloadUrl;

    bool operator==(const ChangedColumns&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ChangedColumns& c)
{
    return out << "{state " << c.state << ", size " << c.downloadSize << "/" << c.totalSize << ", \"" << c.appSize
               << "\", \"" << c.downloadUrl << "\"}";
}

DownloadInfoRow makeRow(std::uint64_t appId, const std::string& version, const ChangedColumns& columns)
{
    DownloadInfoRow row;
    row.appId = appId;
    row.version = version;
    row.updateState = columns.state;
    row.downloadSize = columns.downloadSize;
    row.totalSize = columns.totalSize;
    row.appSize = columns.appSize;
    row.downloadUrl = columns.downloadUrl;
    return row;
}

class DownloadInfoTableTest : public testing_support::MainLoopFixture {
protected:
    // The (AppID, Version) addresses of the rows.
    using Keys = std::set<std::pair<std::uint64_t, std::string>>;

    DownloadInfoTableTest()
    {
        EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(download_database_support::copySeedDatabase()));
    }

    // The stored columns of the row (appId, version) as the table's select reads them; nothing when the
    // row is not there. The waited select runs after every change queued before it.
    static std::optional<ChangedColumns> storedColumns(std::uint64_t appId, const std::string& version)
    {
        const auto rows = DownloadInfoTable::selectAll();
        EXPECT_NE(rows, nullptr);
        while (rows && rows->next()) {
            if (static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID")) != appId
                || rows->stringForColumn("Version") != version)
                continue;
            return ChangedColumns { rows->intForColumn("UpdateState"),
                static_cast<std::uint64_t>(rows->longLongIntForColumn("DownloadSize")),
                static_cast<std::uint64_t>(rows->longLongIntForColumn("TotleSize")), rows->stringForColumn("AppSize"),
                rows->stringForColumn("DownloadUrl") };
        }
        return std::nullopt;
    }

    static Keys storedKeys()
    {
        Keys keys;
        const auto rows = DownloadInfoTable::selectAll();
        while (rows && rows->next()) {
            const auto appId = static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID"));
            keys.insert({ appId, rows->stringForColumn("Version") });
        }
        return keys;
    }
};

// Each change reaches the one row it addresses, and only the columns it names: a row of the same id in another
// version, and a row of the same version with another id, keep what they hold.
TEST_F(DownloadInfoTableTest, EachChangeWritesOnlyItsColumnsOfItsRow)
{
    const ChangedColumns initial { 3, 50, 100, "1.00M", "http://127.0.0.1/a.mp4" };
    DownloadInfoTable::insert(makeRow(kBigId, "1.0", initial));
    DownloadInfoTable::insert(makeRow(kBigId, "2.0", initial));
    DownloadInfoTable::insert(makeRow(kBigId + 1, "1.0", initial));

    struct Case {
        const char* change;
        std::function<void()> apply;
        ChangedColumns expected;
    };
    const std::vector<Case> cases = {
        { "state", [] { DownloadInfoTable::setState(kBigId, "1.0", 4); },
            { 4, 50, 100, "1.00M", "http://127.0.0.1/a.mp4" } },
        { "state and size text", [] { DownloadInfoTable::setStateAndSizeText(kBigId, "1.0", 6, "7.25M"); },
            { 6, 50, 100, "7.25M", "http://127.0.0.1/a.mp4" } },
        { "progress", [] { DownloadInfoTable::setProgress(kBigId, "1.0", (5ull << 30) + 1, 2, (5ull << 30) + 3); },
            { 2, (5ull << 30) + 1, (5ull << 30) + 3, "7.25M", "http://127.0.0.1/a.mp4" } },
        { "progress and size text",
            [] { DownloadInfoTable::setProgressAndSizeText(kBigId, "1.0", 70, 2, 1572864, "1.50M"); },
            { 2, 70, 1572864, "1.50M", "http://127.0.0.1/a.mp4" } },
        { "address", [] { DownloadInfoTable::setDownloadUrl(kBigId, "1.0", "http://127.0.0.1/b.mp4"); },
            { 2, 70, 1572864, "1.50M", "http://127.0.0.1/b.mp4" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(storedColumns(kBigId, "1.0"), c.expected);
        EXPECT_EQ(storedColumns(kBigId, "2.0"), initial);
        EXPECT_EQ(storedColumns(kBigId + 1, "1.0"), initial);
    }

    DownloadInfoTable::remove(kBigId, "1.0");
    EXPECT_EQ(storedKeys(), (Keys { { kBigId, "2.0" }, { kBigId + 1, "1.0" } }));
}

// The start-up drop takes only the rows that have no address to resume from and are not downloaded whole.
TEST_F(DownloadInfoTableTest, TheDropOfUnaddressedRowsKeepsRowsWithAnAddressOrAWholeFile)
{
    struct Case {
        const char* downloadUrl;
        std::uint64_t downloadSize;
        std::uint64_t totalSize;
        bool kept;
    };
    const std::vector<Case> cases = {
        { "http://127.0.0.1/a.mp4", 50, 100, true },
        { "", 50, 100, false },
        { "", 100, 100, true },
        { "", 0, 0, true },
        { "", 150, 100, true },
        { "", 0, 5ull << 30, false },
    };
    Keys kept;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        DownloadInfoTable::insert(makeRow(i + 1, "1.0", { 3, c.downloadSize, c.totalSize, "", c.downloadUrl }));
        if (c.kept)
            kept.insert({ i + 1, "1.0" });
    }
    DownloadInfoTable::removeUnaddressed();
    EXPECT_EQ(storedKeys(), kept);
}

} // namespace download_info_table_tests
