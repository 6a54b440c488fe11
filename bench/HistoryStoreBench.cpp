// Writing 1,000 play-history rows through DBPlayerObjectHistoryStat::addStat (each with its 57x57 PNG icon)
// and reading them all back with getStat, against the same work done with bare SQLite statements on the
// same schema and the same SQL texts (one prepared statement each, reset between rows; every column read
// into a copy). Each iteration writes the same 1,000 keys, so after the first the table holds 1,000 rows and
// every write replaces one. Both sides use their own file in one folder, on a memory file system when there
// is one, so that the measure is the work of the layer rather than of the disk. After the table it prints
// the ratio store / bare of the run's median times.

#include "BenchmarkRatio.h"

#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kRepetitions = 5;

const ns::Data& iconBytes()
{
    static const ns::Data kIcon = ui::PNGWriter::opaque(57, 57, 200, 120, 40);
    return kIcon;
}

// The texts of one row, in the order of the replace statement (the icon goes between iconurl and photourl).
std::vector<std::string> rowTexts(int index)
{
    const std::string n = std::to_string(index);
    return { "key-" + n, "视频 " + n, "10" + n, "1", "20" + n, "演员 甲,演员 乙", "导演", "大陆", "shipin" + n,
        "/icon/" + n + ".png", "/photo/" + n + ".jpg", "2014-05-01 12:00:00", "一段不太长的剧情简介。", "11", "12345",
        "剧情", "8.5", "1", "2014" };
}

ns::Ref<PlayerObjectHistoryStat> record(int index, const ns::Ref<ui::Image>& icon)
{
    const std::vector<std::string> t = rowTexts(index);
    auto stat = ns::alloc<PlayerObjectHistoryStat>();
    stat->assetKey = t[0];
    stat->assetName = t[1];
    stat->assetId = t[2];
    stat->assetIdx = t[3];
    stat->assetIdt = t[4];
    stat->assetActor = t[5];
    stat->assetDirector = t[6];
    stat->assetRegion = t[7];
    stat->assetPinyin = t[8];
    stat->iconUrl = t[9];
    stat->iconImage = icon;
    stat->photoUrl = t[10];
    stat->lastDatetime = t[11];
    stat->descriptionText = t[12];
    stat->assetType = t[13];
    stat->clickTotal = t[14];
    stat->categoryName = t[15];
    stat->assetVote = t[16];
    stat->assetHD = t[17];
    stat->assetYear = t[18];
    return stat;
}

// The folder both files live in: a fresh one under /dev/shm when that exists, else under the temporary folder.
const std::string& benchFolder()
{
    static const std::string kFolder = [] {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        std::string pattern = (base / "zelvano-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return std::string();
        return pattern;
    }();
    return kFolder;
}

void BM_HistoryStore(benchmark::State& state)
{
    ns::Sandbox::setHomeDirectory(benchFolder() + "/store");
    ns::resetSharedInstancesForTesting();
    DBPlayerObjectHistoryStat& store = DBPlayerObjectHistoryStat::instance();
    const auto icon = ui::Image::imageWithData(iconBytes());
    std::vector<ns::Ref<PlayerObjectHistoryStat>> records;
    for (int i = 0; i < kRows; ++i)
        records.push_back(record(i, icon));

    std::int32_t rowsRead = 0;
    for (auto _ : state) {
        for (const auto& stat : records)
            store.addStat(stat);
        const auto rows = store.getStat();
        rowsRead = rows ? rows->rowCount() : 0;
        benchmark::DoNotOptimize(rows);
    }
    if (rowsRead != kRows)
        state.SkipWithError("the store did not read back every row");
    state.counters["rows"] = rowsRead;
    ns::resetSharedInstancesForTesting();
}
BENCHMARK(BM_HistoryStore)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_BareSQLite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    const std::string path = benchFolder() + "/bare.sqlite";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        state.SkipWithError("cannot open the bare file");
        return;
    }
    sqlite3_exec(db, "drop table if exists playerobjecthistorystat;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, DBPlayerObjectHistoryStat::kCreateText, nullptr, nullptr, nullptr);
    sqlite3_stmt* replace = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, DBPlayerObjectHistoryStat::kReplaceText, -1, &replace, nullptr);
    sqlite3_prepare_v2(db, DBPlayerObjectHistoryStat::kSelectText, -1, &select, nullptr);
    std::vector<std::vector<std::string>> texts;
    for (int i = 0; i < kRows; ++i)
        texts.push_back(rowTexts(i));
    const ns::Data& icon = iconBytes();

    int rowsRead = 0;
    for (auto _ : state) {
        for (const auto& row : texts) {
            int position = 1;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int length = static_cast<int>(row[i].size());
                sqlite3_bind_text(replace, position++, row[i].data(), length, SQLITE_TRANSIENT);
                if (i == 9)
                    sqlite3_bind_blob(
                        replace, position++, icon.data(), static_cast<int>(icon.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(replace) != SQLITE_DONE)
                state.SkipWithError("a bare write failed");
            sqlite3_reset(replace);
        }
        std::vector<std::vector<std::string>> read;
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<std::string> columns;
            const int count = sqlite3_column_count(select);
            for (int c = 0; c < count; ++c) {
                const void* bytes = sqlite3_column_blob(select, c);
                const int length = sqlite3_column_bytes(select, c);
                columns.emplace_back(bytes ? static_cast<const char*>(bytes) : "", static_cast<std::size_t>(length));
            }
            read.push_back(std::move(columns));
        }
        sqlite3_reset(select);
        rowsRead = static_cast<int>(read.size());
        benchmark::DoNotOptimize(read);
    }
    if (rowsRead != kRows)
        state.SkipWithError("the bare side did not read back every row");
    state.counters["rows"] = rowsRead;
    sqlite3_finalize(replace);
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSQLite)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (benchFolder().empty()) {
        std::fprintf(stderr, "cannot make a folder for the databases\n");
        return 1;
    }
    std::printf("databases in %s; %d rows with a %zu-byte PNG icon each\n", benchFolder().c_str(), kRows,
        iconBytes().size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(benchFolder(), ignored);
    reporter.printRatio("ratio history store / bare SQLite", "BM_HistoryStore", "BM_BareSQLite", " (target: at most 3)");
    return 0;
}
