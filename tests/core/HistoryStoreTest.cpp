// The play-history store: newest first, a replayed video moving to the top, rows without a key, counts,
// deletes that compact the file, the icon as PNG bytes, a file that cannot be opened or holds another
// table, and the main thread and a background thread using the store at once.

#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "storage/DBAppFavoriteStat.h"
#include "storage/DBPlayerObjectHistoryStat.h"
#include "storage/AppFavoriteStat.h"
#include "storage/PlayerObjectHistoryStat.h"
#include "storage/SQLiteQuery.h"
#include "storage/SQLiteQueryParameter.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "storage/SQLiteWrapper.h"
#include "support/MainLoopFixture.h"
#include "uikit/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The bytes of a PNG file with the given size: signature and IHDR, then `padding` bytes of payload. The image
// layer reads only the header, so the payload need not decode.
ns::Data pngBytes(std::uint32_t width, std::uint32_t height, std::size_t padding = 0)
{
    // Each side is written big-endian, most significant byte first (shifts 24, 16, 8, 0), width
    // before height: a width of 57 becomes 0, 0, 0, 57.
    ns::Data bytes = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    for (const std::uint32_t side : { width, height }) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(side >> shift));
    }
    const std::uint8_t rest[] = { 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    bytes.insert(bytes.end(), std::begin(rest), std::end(rest));
    // The payload depends only on its index, and the cast keeps the low eight bits, so two calls
    // with the same arguments give equal bytes. The tests rely on this when they compare a stored
    // icon with a fresh pngBytes call.
    for (std::size_t i = 0; i < padding; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
    return bytes;
}

// A JPEG start: SOI, an APP0 segment, then a baseline frame header with the size.
ns::Data jpegBytes(std::uint16_t width, std::uint16_t height)
{
    // Height comes before width, each high byte first, so jpegBytes(120, 90) carries 0, 90, 0, 120
    // at those places.
    return { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xC0, 0x00, 0x0B, 0x08,
        static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9 };
}

ns::Ref<PlayerObjectHistoryStat> record(std::optional<std::string> key, std::string name)
{
    // Only the key and the name differ between records. The other texts are fixed, and every field
    // not set here stays unset, which the column test reads back as null.
    auto stat = ns::alloc<PlayerObjectHistoryStat>();
    stat->assetKey = std::move(key);
    stat->assetName = std::move(name);
    stat->assetId = "1001";
    stat->assetIdx = "3";
    stat->assetType = "11";
    stat->descriptionText = "synopsis";
    return stat;
}

class HistoryStoreTest : public testing_support::MainLoopFixture {
protected:
    // The singleton the store under test is. The tests expect it to hold no rows when they begin,
    // as the first count shows.
    static DBPlayerObjectHistoryStat& store() { return DBPlayerObjectHistoryStat::instance(); }
    static std::string filePath()
    {
        // The store and every second connection open this same path, so a second connection sees
        // the store's rows and tables.
        return ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "zelvano.sqlite");
    }

    // What the statistics take on disk: the file and its write-ahead log.
    static std::uintmax_t storedBytes()
    {
        std::error_code noLog;
        // The error_code overload answers instead of throwing when the log file does not exist,
        // and that case adds 0. The main file has no such guard and must exist.
        const auto log = std::filesystem::file_size(filePath() + "-wal", noLog);
        return std::filesystem::file_size(filePath()) + (noLog ? 0 : log);
    }

    // A second connection to the statistics file, as another part of the program would open.
    static ns::Ref<SQLiteWrapper> secondConnection()
    {
        // This can answer nullptr when the file cannot be opened, so callers assert on it before
        // use.
        return ns::alloc<SQLiteWrapper>()->initWithFilepath(filePath());
    }
    static void setCreateDate(const std::string& key, const std::string& date)
    {
        // The date is set through a second connection because the store offers no setter for
        // createdate. An ASSERT failing here ends only this helper; the calling test goes on.
        auto other = secondConnection();
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->updateWithQuery(SQLiteQuery::queryWithQueryString(
            "update playerobjecthistorystat set createdate=? where assetkey=?;")
                                               ->addTextParamWithValue(date)
                                               ->addTextParamWithValue(key)));
    }

    // The column of every row of the history, in the order getStat answers them.
    static std::vector<std::string> column(const std::string& name)
    {
        std::vector<std::string> values;
        // A null result adds a failure and leaves the vector empty. A row missing the column
        // contributes "(absent)", so the vector's length still equals the row count.
        const auto rows = store().getStat();
        EXPECT_NE(rows, nullptr);
        if (rows) {
            for (const auto& row : *rows)
                values.push_back(row->textValueAtColumnWithName(name, "").value_or("(absent)"));
        }
        return values;
    }
};

TEST_F(HistoryStoreTest, RowsComeNewestFirstAndAReplayedVideoMovesToTheTop)
{
    // Each key is added once with the name "video <key>". The dates set below then decide the
    // order.
    for (const char* key : { "a", "b", "c" })
        store().addStat(record(key, std::string("video ") + key));
    // Insertions within one second tie; give the rows distinct times.
    setCreateDate("a", "2001-01-01 00:00:03");
    // With a at second 3, b at 1 and c at 2, newest first gives a, c, b.
    setCreateDate("b", "2001-01-01 00:00:01");
    setCreateDate("c", "2001-01-01 00:00:02");
    EXPECT_EQ(column("assetkey"), (std::vector<std::string> { "a", "c", "b" }));

    // Played again: every column replaced, the row stamped now, the count unchanged.
    auto again = record("b", "video b, again");
    // Only the index and the name change. Both must show the new values afterwards, so the re-add
    // replaces columns rather than keeping the old row.
    again->assetIdx = "4";
    store().addStat(again);
    EXPECT_EQ(column("assetkey"), (std::vector<std::string> { "b", "a", "c" }));
    EXPECT_EQ(store().getCount(), 3);
    const auto row = store().getStatByKey("b")->rowAtIndex(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->textValueAtColumnWithName("assetname", ""), "video b, again");
    EXPECT_EQ(row->textValueAtColumnWithName("assetidx", ""), "4");
    // The comparison is on text, which orders the same as time because the dates are written with
    // fixed-width fields, largest unit first.
    EXPECT_GT(row->textValueAtColumnWithName("createdate", "").value_or(""), "2001-01-01 00:00:03");
}

TEST_F(HistoryStoreTest, RowsCarryTheTwentyOneColumnsWithUnsetFieldsAsNull)
{
    store().addStat(record("k", "name"));
    const auto rows = store().getStatByKey("k");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 1);
    const auto row = rows->rowAtIndex(0);
    // The names and their order must match the row exactly; a reordered or added column fails the
    // count or the name at that index.
    const std::vector<std::string> names = { "assetkey", "assetname", "assetid", "assetidx", "assetidt", "assetactor",
        "assetdirector", "assetregion", "assetpinyin", "iconurl", "iconimage", "photourl", "lastdatetime", "description",
        "assettype", "clicktotal", "categoryname", "assetvote", "assethd", "assetyear", "createdate" };
    ASSERT_EQ(row->columnCount(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(row->columnAtIndex(static_cast<std::int32_t>(i))->name(), names[i]);
    EXPECT_EQ(row->textValueAtColumnWithName("description", ""), "synopsis");
    // The actor was never set, so the column is null and the lookup returns the caller's default
    // instead of an empty string.
    EXPECT_EQ(row->textValueAtColumnWithName("assetactor", "none"), "none");
    EXPECT_EQ(row->textValueAtColumnWithName("assettype", ""), "11");
}

TEST_F(HistoryStoreTest, KeysThatAreNotStoredAnswerEmptySetsAndZeroCounts)
{
    EXPECT_EQ(store().getCount(), 0);
    // A key with no rows gives an empty set, not nullptr; nullptr is kept for a failed query, as
    // the later tests show.
    const auto none = store().getStatByKey("missing");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->rowCount(), 0);
    store().addStat(record("k", "name"));
    EXPECT_EQ(store().getCountByKey("k"), 1);
    EXPECT_EQ(store().getCountByKey("missing"), 0);
}

TEST_F(HistoryStoreTest, RecordsWithoutAKeyAddRowsThatOnlyClearingRemoves)
{
    // Two rows without a key are both kept: nothing merges keyless records, so the count reaches
    // 3.
    store().addStat(record(std::nullopt, "first"));
    store().addStat(record(std::nullopt, "second"));
    store().addStat(record("k", "keyed"));
    EXPECT_EQ(store().getCount(), 3);
    // Deleting with no key removes nothing, not even the keyless rows; only delStat clears them.
    store().delStatByKey(std::nullopt);
    EXPECT_EQ(store().getCount(), 3);
    store().delStatByKey("k");
    EXPECT_EQ(store().getCount(), 2);
    store().delStat();
    EXPECT_EQ(store().getCount(), 0);
}

TEST_F(HistoryStoreTest, SetStatUpdatesTextsInPlaceAndNeverAddsARow)
{
    auto stat = record("k", "before");
    // The icon is set only on this first add. The later update carries none, and the icon must
    // survive it.
    stat->iconImage = ui::Image::imageWithData(pngBytes(2, 3));
    store().addStat(stat);
    store().addStat(record("newer", "newer"));
    // k is made the newer of the two, so the order k, newer below shows that setStat does not
    // restamp or reorder.
    setCreateDate("k", "2001-01-01 00:00:02");
    setCreateDate("newer", "2001-01-01 00:00:01");

    auto update = record("k", "after");
    // setStat rewrites the texts of the row with this key but keeps its createdate and its icon,
    // as the checks below read back.
    store().setStat(update);
    EXPECT_EQ(column("assetkey"), (std::vector<std::string> { "k", "newer" }));
    EXPECT_EQ(column("assetname"), (std::vector<std::string> { "after", "newer" }));
    const auto row = store().getStatByKey("k")->rowAtIndex(0);
    EXPECT_EQ(row->textValueAtColumnWithName("createdate", ""), "2001-01-01 00:00:02");
    EXPECT_EQ(row->blobValueAtColumnWithName("iconimage", std::nullopt), pngBytes(2, 3));

    // With no row for the key, setStat changes nothing and inserts nothing; the count stays 2.
    store().setStat(record("missing", "nothing"));
    EXPECT_EQ(store().getCount(), 2);
}

TEST_F(HistoryStoreTest, TheIconIsStoredAsPNGBytesOrNull)
{
    auto withoutImage = record("none", "no icon");
    store().addStat(withoutImage);
    const ns::Data fallback = { 1, 2, 3 };
    // No icon means a null blob, so the lookup answers the fallback bytes.
    EXPECT_EQ(store().getStatByKey("none")->rowAtIndex(0)->blobValueAtColumnWithName("iconimage", fallback), fallback);

    auto fromPNG = record("png", "png icon");
    fromPNG->iconImage = ui::Image::imageWithData(pngBytes(57, 57, 64));
    store().addStat(fromPNG);
    // A PNG icon is stored byte for byte, payload included.
    EXPECT_EQ(store().getStatByKey("png")->rowAtIndex(0)->blobValueAtColumnWithName("iconimage", std::nullopt),
        pngBytes(57, 57, 64));

    auto fromJPEG = record("jpeg", "jpeg icon");
    // A JPEG icon is converted on the way in: the stored blob decodes as PNG with the same 120 by
    // 90 size.
    fromJPEG->iconImage = ui::Image::imageWithData(jpegBytes(120, 90));
    ASSERT_NE(fromJPEG->iconImage, nullptr);
    store().addStat(fromJPEG);
    const auto stored
        = store().getStatByKey("jpeg")->rowAtIndex(0)->blobValueAtColumnWithName("iconimage", std::nullopt);
    ASSERT_TRUE(stored.has_value());
    const auto image = ui::Image::imageWithData(*stored);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->format(), ui::Image::Format::PNG);
    EXPECT_EQ(image->size(), (ui::Size { 120, 90 }));
}

TEST_F(HistoryStoreTest, DeletesCompactTheFile)
{
    // Twenty rows, each with an icon of about 64 KiB, make a file of well over a megabyte.
    for (int i = 0; i < 20; ++i) {
        auto stat = record("key" + std::to_string(i), "video");
        stat->iconImage = ui::Image::imageWithData(pngBytes(57, 57, 64 * 1024));
        store().addStat(stat);
    }
    const auto full = storedBytes();
    store().delStatByKey("key0");
    const auto afterOne = storedBytes();
    // One deleted row must give back more than 32 KiB. The freed pages are returned to the file
    // system rather than kept inside the file for reuse.
    EXPECT_LT(afterOne, full - 32 * 1024);
    EXPECT_EQ(store().getCount(), 19);
    store().delStat();
    // Once every row is cleared, the file and its log together fall under 64 KiB.
    EXPECT_LT(storedBytes(), 64u * 1024u);
    EXPECT_EQ(store().getCount(), 0);
}

TEST_F(HistoryStoreTest, DropTableRemovesTheTableOnceAndLaterStatementsFailQuietly)
{
    store().addStat(record("k", "name"));
    store().dropTable();
    auto other = secondConnection();
    ASSERT_NE(other, nullptr);
    // The second connection confirms the table is gone from the file, not just hidden from the
    // store.
    EXPECT_FALSE(other->tableExists(DBPlayerObjectHistoryStat::kTableName));

    ns::LogCapture capture;
    // A second drop on a missing table logs nothing. The count and the full read that follow do
    // log the missing table, the count answering 0 and the read nullptr.
    store().dropTable();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(store().getCount(), 0);
    EXPECT_EQ(store().getStat(), nullptr);
    EXPECT_TRUE(capture.contains("error: no such table: playerobjecthistorystat"));
}

TEST_F(HistoryStoreTest, AFileThatCannotBeOpenedLeavesAStoreThatAnswersNothing)
{
    // Documents is a plain file, so nothing can be opened inside it.
    std::filesystem::remove_all(ns::Sandbox::documentsPath());
    { std::ofstream(ns::Sandbox::documentsPath()) << "not a folder"; }
    // The documents path is now a plain file, so opening the database inside it fails.
    ns::LogCapture capture;
    store().addStat(record("k", "name"));
    // After the failed open the store has no connection, and every call below answers nullptr, 0
    // or nothing.
    EXPECT_EQ(store().sqlitewrapper(), nullptr);
    EXPECT_EQ(store().getStat(), nullptr);
    EXPECT_EQ(store().getStatByKey("k"), nullptr);
    EXPECT_EQ(store().getCount(), 0);
    store().delStat();
    store().dropTable();
    // Six calls run after the failure, yet exactly one line is logged, so the open is not retried
    // by each call.
    EXPECT_EQ(capture.lines(), std::vector<std::string> { "sqlite3_open failed(14) with " + filePath() });
}

TEST_F(HistoryStoreTest, ATableOfTheSameNameWithOtherColumnsIsLeftAsItIs)
{
    {
        // The folder is made and a one-column table of the same name is written before the store
        // first opens the file.
        std::filesystem::create_directories(ns::Sandbox::documentsPath());
        auto other = secondConnection();
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->executeQueryString("create table playerobjecthistorystat (x); insert into "
                                              "playerobjecthistorystat values (1);"));
    }
    ns::LogCapture capture;
    store().addStat(record("k", "name"));
    // The insert fails on the foreign table and logs the error instead of replacing or altering
    // the table.
    EXPECT_TRUE(capture.contains("error: table playerobjecthistorystat has no column named assetkey"));
    // Even the count orders by a column the table lacks.
    EXPECT_EQ(store().getCount(), 0);
    EXPECT_EQ(store().getStat(), nullptr);
    EXPECT_TRUE(capture.contains("error: no such column: createdate"));

    // The foreign table and its single row survive every call the store made.
    const auto kept = secondConnection()->selectWithQuery(
        SQLiteQuery::queryWithQueryString("select x from playerobjecthistorystat;"));
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->rowCount(), 1);
    EXPECT_EQ(kept->rowAtIndex(0)->intValueAtColumnWithName("x", 0), 1);
}

TEST_F(HistoryStoreTest, TheMainThreadAndBackgroundThreadsLoseNoWrite)
{
    // Each of the three writers makes 40 writes.
    constexpr int kWrites = 40;
    DBPlayerObjectHistoryStat& history = store();
    DBAppFavoriteStat& favourites = DBAppFavoriteStat::instance();
    // The background threads bump this counter when they finish, and spinUntil watches it below.
    std::atomic<int> finished { 0 };
    std::atomic<int> failedReads { 0 };

    ns::LogCapture capture;
    // A background job writing, reading and compacting the history through the same store as the main
    // thread, as the clearing jobs do...
    std::thread historyJob([&] {
        // This job shares the store object with the main thread, so both threads use its one
        // connection at once.
        for (int i = 0; i < kWrites; ++i) {
            history.addStat(record("background" + std::to_string(i), "background"));
            // A read that answers nullptr counts as a lost read.
            if (!history.getStat())
                ++failedReads;
            // A delete of a key never written matches no row but still runs the compaction while
            // other writes are under way.
            history.delStatByKey("never written");
        }
        ++finished;
    });
    // ...and another store writing to the same file through its own connection.
    std::thread favouritesJob([&] {
        // The favourites store writes to the same file through its own connection, so the two
        // stores' writes meet in the file.
        for (int i = 0; i < kWrites; ++i) {
            auto stat = ns::alloc<AppFavoriteStat>();
            stat->applicationId = "app" + std::to_string(i);
            favourites.addStat(stat);
            if (favourites.getCount() <= 0)
                ++failedReads;
        }
        ++finished;
    });
    for (int i = 0; i < kWrites; ++i) {
        history.addStat(record("main" + std::to_string(i), "main"));
        if (history.getCount() <= 0)
            ++failedReads;
    }
    // spinUntil keeps the main loop turning while the jobs run; join then only collects threads
    // that have already finished.
    spinUntil([&] { return finished == 2; }, "the background jobs");
    historyJob.join();
    favouritesJob.join();

    EXPECT_EQ(failedReads, 0);
    // Failing statements log lines, as the other tests show, so an empty log means none of the 120
    // writes or the reads failed.
    EXPECT_EQ(capture.lines(), std::vector<std::string>());
    // 40 main and 40 background rows make 80, and the favourites hold their 40: no write was lost.
    EXPECT_EQ(history.getCount(), 2 * kWrites);
    EXPECT_EQ(favourites.getCount(), kWrites);
}

} // namespace
