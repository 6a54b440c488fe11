#include "SDK/SQLiteHelper/DBConnection.h"
#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "support/MainLoopFixture.h"
#include "DownloadDatabaseSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using download_database_support::copySeedDatabase;
using download_database_support::StatementRecorder;

// Tests SQLiteHelper, the shared front of one database connection, over a copy of the seed
// database. Waited calls (sync) and queued calls (asyn) both run on the thread behind dbMoniter,
// in the order they arrive from a thread; StatementRecorder checks this by recording each
// statement's text, arguments and thread. Other tests cover failing statements, having no open
// database, a second open, 64-bit values, unique keys, reading result sets, transactions, closing
// and several writing threads. The last test drives DBConnection directly, without the helper or
// its thread.
constexpr const char* kInsertDownloadInfo
    = "insert into DownloadInfo (AppID,AppName,Indentifier,Version,CmpVersion,IconUrl,UpdateInfo,DownloadUrl,TotleSize,"
      "AppSize,DownloadSize,UpdateState,UpdateDate,IpaSha,CategoryID,IsCDN,SubCategory,RankType,Rank) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The nineteen arguments of a DownloadInfo insert, with the given id, version and sizes.
ns::Array downloadRow(std::int64_t appId, const std::string& version, std::int64_t totalSize = 0, std::int64_t downloadSize = 0)
{
    // The order follows kInsertDownloadInfo. Position 0 is AppID, 3 and 4 are Version and
    // CmpVersion, 8 is TotleSize and 10 is DownloadSize; every other value is fixed. The
    // DownloadUrl is not empty, so these rows survive the start-up clean-up delete.
    return { appId, "name", "com.example.app", version, version, "http://127.0.0.1/icon.png", "notes",
        "http://127.0.0.1/file.mp4", totalSize, "1.00M", downloadSize, 3, "2014-05-13", "", 5004, 1, 0, 0, 0 };
}

class SQLiteHelperTest : public testing_support::MainLoopFixture {
protected:
    static SQLiteHelper& helper() { return SQLiteHelper::getInstance(); }
    static void openSeed() { ASSERT_TRUE(helper().openDatabase(copySeedDatabase())); }
    // Returns -1 when the query fails or yields no row, so a failure is never mistaken for an
    // empty table.
    static int downloadRowCount()
    {
        const auto rows = helper().syncExecuteQuery("select count(*) as n from DownloadInfo");
        // Being a waited query, the count runs after every statement this thread queued before it.
        // Several tests rely on this to see their queued writes.
        return rows && rows->next() ? rows->intForColumn("n") : -1;
    }
    static std::thread::id databaseThreadId()
    {
        std::thread::id id;
        // With Wait::Yes the closure runs on the database thread and the call returns only
        // afterwards, so id is set before it is read.
        ns::performOn(helper().dbMoniter(), [&id] { id = std::this_thread::get_id(); }, ns::Wait::Yes);
        return id;
    }
};

TEST_F(SQLiteHelperTest, WaitedAndQueuedStatementsRunOnTheDatabaseThreadInArrivalOrder)
{
    openSeed();
    StatementRecorder recorder;
    helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(1, "1.0"));
    helper().asynExecuteUpdate("update DownloadInfo set UpdateState=? where AppID=? and Version=?", ns::Array { 4, 1, "1.0" });
    // The waited insert sits between queued statements. The recorder still sees it in that
    // position, so waited and queued calls share one queue.
    EXPECT_TRUE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(2, "1.0")));
    helper().asynExecuteUpdate("delete from DownloadInfo where AppID=? and Version=?", ns::Array { 2, "1.0" });

    // The waited query comes after the queued statements from this thread, so it sees all of them.
    const auto rows = helper().syncExecuteQuery("select * from DownloadInfo");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->next());
    // Row 1 was inserted and then updated to state 4. Row 2 was inserted and then deleted, so
    // exactly one row is left.
    EXPECT_EQ(rows->longLongIntForColumn("AppID"), 1);
    EXPECT_EQ(rows->intForColumn("UpdateState"), 4);
    EXPECT_FALSE(rows->next());

    const auto statements = recorder.statements();
    // Four writes plus the query; databaseThreadId runs a closure, not a statement, and it is
    // called after this list is taken.
    ASSERT_EQ(statements.size(), 5u);
    const std::vector<std::string> expectedOrder = { kInsertDownloadInfo,
        "update DownloadInfo set UpdateState=? where AppID=? and Version=?", kInsertDownloadInfo,
        "delete from DownloadInfo where AppID=? and Version=?", "select * from DownloadInfo" };
    const std::thread::id databaseThread = databaseThreadId();
    EXPECT_NE(databaseThread, std::this_thread::get_id());
    for (std::size_t i = 0; i < statements.size(); ++i) {
        EXPECT_EQ(statements[i].sql, expectedOrder[i]) << "statement " << i;
        EXPECT_EQ(statements[i].thread, databaseThread) << "statement " << i;
    }
    // A statement without arguments records none, rather than an empty list.
    EXPECT_FALSE(statements[4].arguments.has_value()) << "a statement without arguments carries none";
}

TEST_F(SQLiteHelperTest, AQueuedFailureIsLoggedWithoutItsArgumentsAndTheQueueGoesOn)
{
    openSeed();
    ns::LogCapture log;
    // The failing statement's argument must not appear in the log, only SQLite's message.
    helper().asynExecuteUpdate("insert into NoSuchTable (a) values(?)", ns::Array { "private-value-4711" });
    helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(7, "2.0"));
    // (AppID, Version) is recorded already: this one fails.
    helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(7, "2.0"));
    helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(8, "2.0"));

    // The count query runs after all four queued statements. It sees rows 7 and 8 only: the two
    // failures stopped neither later statement.
    EXPECT_EQ(downloadRowCount(), 2);
    EXPECT_TRUE(log.contains("no such table: NoSuchTable"));
    EXPECT_TRUE(log.contains("UNIQUE constraint failed"));
    EXPECT_FALSE(log.contains("private-value-4711"));
}

TEST_F(SQLiteHelperTest, AFailingStatementAnswersNoResult)
{
    openSeed();
    struct Case {
        const char* name;
        std::string sql;
        ns::Array arguments;
    };
    const std::vector<Case> cases = {
        { "missing table", "select * from NoSuchTable", {} },
        { "syntax error", "selec * from DownloadInfo", {} },
        { "missing column", "select NoSuchColumn from DownloadInfo", {} },
        { "fewer arguments than placeholders", "select * from DownloadInfo where AppID=? and Version=?", { 1 } },
        { "more arguments than placeholders", "select * from DownloadInfo where AppID=?", { 1, "1.0" } },
        { "empty text", "", {} },
    };
    ns::LogCapture log;
    for (const Case& c : cases) {
        // In every case both kinds of call fail the same way, with no result rather than an empty
        // one.
        EXPECT_EQ(helper().syncExecuteQuery(c.sql, c.arguments), nullptr) << c.name;
        EXPECT_FALSE(helper().syncExecuteUpdate(c.sql, c.arguments)) << c.name;
    }
    EXPECT_EQ(helper().syncExecuteQuery("select * from NoSuchTable"), nullptr);
    EXPECT_FALSE(helper().syncExecuteUpdate("delete from NoSuchTable"));
    // A query is not a change statement.
    EXPECT_FALSE(helper().syncExecuteUpdate("select * from DownloadInfo where 1"));
    EXPECT_TRUE(log.contains("DB Error:"));

    // The connection is still good afterwards.
    const auto rows = helper().syncExecuteQuery("select * from DownloadInfo where AppID=?", ns::Array { 1 });
    // After six failures the same connection still answers a good query, here with no rows.
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->next());
}

TEST_F(SQLiteHelperTest, WithoutAnOpenDatabaseNothingRunsAndNothingBlocks)
{
    struct Case {
        const char* name;
        bool tryToOpen;
    };
    for (const Case& c : { Case { "never opened", false }, Case { "failed open", true } }) {
        // Each case starts from a fresh shared instance, so the first case has never seen an open,
        // and the second sees only a failed one.
        ns::resetSharedInstancesForTesting();
        if (c.tryToOpen) {
            const std::string missingFolder = ns::stringByAppendingPathComponent(container().scratch(), "no/such/folder");
            EXPECT_FALSE(helper().openDatabase(ns::stringByAppendingPathComponent(missingFolder, "ZelvanoDB.data")));
        }
        // Neither case has a database thread, yet no call below blocks.
        EXPECT_EQ(helper().dbMoniter(), nullptr) << c.name;
        StatementRecorder recorder;
        ns::LogCapture log;
        EXPECT_EQ(helper().syncExecuteQuery("select * from DownloadInfo"), nullptr) << c.name;
        EXPECT_EQ(helper().syncExecuteQuery("select * from DownloadInfo where AppID=?", ns::Array { 1 }), nullptr) << c.name;
        EXPECT_FALSE(helper().syncExecuteUpdate("delete from DownloadInfo")) << c.name;
        EXPECT_FALSE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(1, "1.0"))) << c.name;
        helper().asynExecuteUpdate("delete from DownloadInfo");
        helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(1, "1.0"));
        // A queued statement without a database is dropped with a log line naming its text.
        EXPECT_TRUE(log.contains("dropped \"delete from DownloadInfo\"")) << c.name;
        EXPECT_FALSE(helper().beginTransaction()) << c.name;
        EXPECT_FALSE(helper().commitTransaction()) << c.name;
        EXPECT_FALSE(helper().rollbackTransaction()) << c.name;
        // The recorder stays empty: no statement reached a connection.
        EXPECT_TRUE(recorder.statements().empty()) << c.name;
    }
}

TEST_F(SQLiteHelperTest, OpeningASecondTimeStopsTheProcess)
{
    // The "threadsafe" style re-executes the test program to run each death statement, rather than
    // forking the current process with its threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = copySeedDatabase();
    EXPECT_DEATH(
        {
            SQLiteHelper::getInstance().openDatabase(path);
            container().remove();
            SQLiteHelper::getInstance().openDatabase(path);
        },
        "Assertion failure in SQLiteHelper::openDatabase.*db == nil");
    // A failed open keeps its unopened connection: the file is opened once per process.
    const std::string unreachable = ns::stringByAppendingPathComponent(container().scratch(), "no/such/ZelvanoDB.data");
    // The first open fails on a missing folder. A later open of a good file still dies on the db
    // == nil assertion, because the failed connection was kept.
    EXPECT_DEATH(
        {
            SQLiteHelper::getInstance().openDatabase(unreachable);
            container().remove();
            SQLiteHelper::getInstance().openDatabase(path);
        },
        "db == nil");
}

TEST_F(SQLiteHelperTest, IdsAndSizesBeyond32BitsRoundTrip)
{
    openSeed();
    struct Case {
        const char* name;
        std::uint64_t appId;
        std::uint64_t totalSize;
        std::uint64_t downloadSize;
    };
    const std::vector<Case> cases = {
        { "just above 2^31", (1ull << 31) + 1, (1ull << 31) + 5, (1ull << 31) },
        { "above 2^32", (1ull << 32) + 7, 5ull << 30, (4ull << 30) + 1 },
        { "unsigned above 2^63", (1ull << 63) + 5, UINT64_MAX, UINT64_MAX - 1 },
    };
    for (const Case& c : cases) {
        // Unsigned values are bound through int64, so UINT64_MAX is stored as -1 and cast back to
        // UINT64_MAX when it is read.
        EXPECT_TRUE(helper().syncExecuteUpdate(kInsertDownloadInfo,
            downloadRow(static_cast<std::int64_t>(c.appId), "1.0", static_cast<std::int64_t>(c.totalSize),
                static_cast<std::int64_t>(c.downloadSize))))
            << c.name;
        const auto rows = helper().syncExecuteQuery(
            "select * from DownloadInfo where AppID=? and Version=?", ns::Array { static_cast<std::int64_t>(c.appId), "1.0" });
        ASSERT_NE(rows, nullptr) << c.name;
        ASSERT_TRUE(rows->next()) << c.name;
        EXPECT_EQ(static_cast<std::uint64_t>(rows->longLongIntForColumn("AppID")), c.appId) << c.name;
        EXPECT_EQ(static_cast<std::uint64_t>(rows->longLongIntForColumn("TotleSize")), c.totalSize) << c.name;
        EXPECT_EQ(static_cast<std::uint64_t>(rows->longLongIntForColumn("DownloadSize")), c.downloadSize) << c.name;
        // The 32-bit reader keeps only the low 32 bits: why 64-bit columns must be read with the 64-bit one.
        EXPECT_EQ(rows->intForColumn("AppID"), static_cast<std::int32_t>(static_cast<std::uint32_t>(c.appId))) << c.name;
    }
}

TEST_F(SQLiteHelperTest, EveryStatementOfTheDownloadDatabaseRunsOnTheSeedFile)
{
    openSeed();
    // Every statement below assumes an empty DownloadInfo at the start.
    EXPECT_EQ(downloadRowCount(), 0) << "the seed holds no rows";
    struct Statement {
        std::string sql;
        ns::Array arguments;
        bool query;
    };
    const std::vector<Statement> statements = {
        { kInsertDownloadInfo, downloadRow(1, "1.0", 100, 50), false },
        { kInsertDownloadInfo, { 2, "", "", "", "", "", "", "", 100, "", 10, 3, "", "", 0, 0, 0, 0, 0 }, false },
        { "update DownloadInfo set UpdateState=? where AppID=? and Version=?", { 2, 1, "1.0" }, false },
        { "update DownloadInfo set UpdateState=?, AppSize=? where AppID=? and Version=?", { 6, "2.00M", 1, "1.0" }, false },
        { "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?, AppSize=? where AppID=? and Version=?",
            { 60, 2, 100, "3.00M", 1, "1.0" }, false },
        { "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?where AppID=? and Version=?",
            { 70, 2, 100, 1, "1.0" }, false },
        { "delete from DownloadInfo where DownloadUrl = '' and DownloadSize < TotleSize", {}, false },
        { "select * from DownloadInfo", {}, true },
        { "delete from DownloadInfo where AppID=? and Version=?", { 1, "1.0" }, false },
        { "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion)  select ?,?,?,?,? ",
            { "com.example.a", 11, "A", "1.0", "1.0" }, false },
        { "select AppID,AppName,Version,CmpVersion,Indentifier,UpdateDate from InstalledInfo", {}, true },
        { "update InstalledInfo set AppID = ? where Indentifier=?", { 12, "com.example.a" }, false },
        { "update InstalledInfo set AppName = ?,Version = ?,CmpVersion = ?,UpdateDate = ? where Indentifier = ?",
            { "A2", "1.1", "1.1", "2014-05-13", "com.example.a" }, false },
        { "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion,UpdateDate) values(?,?,?,?,?,?)",
            { "com.example.b", 13, "B", "2.0", "2.0", "2014-05-14" }, false },
        { "delete from InstalledInfo", {}, false },
    };
    for (const Statement& s : statements) {
        if (s.query)
            EXPECT_NE(helper().syncExecuteQuery(s.sql, s.arguments), nullptr) << s.sql;
        else
            EXPECT_TRUE(helper().syncExecuteUpdate(s.sql, s.arguments)) << s.sql;
    }
    // The start-up clean-up took the row without an address; the single-row delete took the other.
    EXPECT_EQ(downloadRowCount(), 0);
}

TEST_F(SQLiteHelperTest, AnItemOrAnInstalledAppCannotBeRecordedTwice)
{
    openSeed();
    EXPECT_TRUE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(5, "1.0")));
    // The same (AppID, Version) pair is refused, while the same AppID with another version is
    // accepted.
    EXPECT_FALSE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(5, "1.0")));
    EXPECT_TRUE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(5, "1.1"))) << "another version is another row";
    EXPECT_EQ(downloadRowCount(), 2);

    const std::string insertInstalled
        = "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion,UpdateDate) values(?,?,?,?,?,?)";
    EXPECT_TRUE(helper().syncExecuteUpdate(insertInstalled, ns::Array { "com.example.a", 1, "A", "1.0", "1.0", "" }));
    // InstalledInfo refuses a second row with the same Indentifier, even with a different AppID
    // and version.
    EXPECT_FALSE(helper().syncExecuteUpdate(insertInstalled, ns::Array { "com.example.a", 2, "A", "2.0", "2.0", "" }));
}

TEST_F(SQLiteHelperTest, ResultSetsReadColumnsByNameAndMissingTextsAsEmpty)
{
    openSeed();
    // Only the key columns: the others take the seed's defaults.
    ASSERT_TRUE(helper().syncExecuteUpdate("insert into DownloadInfo (AppID, Version) values(?, ?)", ns::Array { 9, "" }));
    ASSERT_TRUE(helper().syncExecuteUpdate("insert into InstalledInfo (Indentifier) values(?)", ns::Array { "com.example.a" }));

    auto rows = helper().syncExecuteQuery("select * from DownloadInfo");
    ASSERT_NE(rows, nullptr);
    // Before the first next() there is no current row, so reading a text gives "".
    EXPECT_EQ(rows->stringForColumn("AppName"), "") << "no row yet";
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->longLongIntForColumn("appid"), 9) << "names are matched without letter case";
    EXPECT_EQ(rows->stringForColumn("AppID"), "9");
    for (const char* column : { "AppName", "Indentifier", "Version", "CmpVersion", "IconUrl", "UpdateInfo", "DownloadUrl",
             "AppSize", "UpdateDate", "IpaSha" })
        EXPECT_EQ(rows->stringForColumn(column), "") << column;
    {
        ns::LogCapture log;
        // Reading an unknown column gives 0 or "", and the name is logged.
        EXPECT_EQ(rows->intForColumn("NoSuchColumn"), 0);
        EXPECT_EQ(rows->stringForColumn("NoSuchColumn"), "");
        EXPECT_TRUE(log.contains("no column named NoSuchColumn"));
    }
    EXPECT_FALSE(rows->next());
    // Once the rows are exhausted, next() stays false, and reading gives 0.
    EXPECT_FALSE(rows->next());
    EXPECT_EQ(rows->longLongIntForColumn("AppID"), 0) << "no row after the last";

    rows = helper().syncExecuteQuery("select AppID, UpdateDate, NULL as Absent from InstalledInfo");
    ASSERT_NE(rows, nullptr);
    // close() ends the result set early: next() is false even though the query had a row.
    rows->close();
    EXPECT_FALSE(rows->next()) << "a closed result set has no rows";
    rows = helper().syncExecuteQuery("select AppID, UpdateDate, NULL as Absent from InstalledInfo");
    ASSERT_TRUE(rows->next());
    // A NULL value reads as "" as a text and as 0 as a number.
    EXPECT_EQ(rows->stringForColumn("Absent"), "");
    EXPECT_EQ(rows->intForColumn("Absent"), 0);
}

TEST_F(SQLiteHelperTest, TransactionsRunOnTheCallersThreadOverTheSameConnection)
{
    openSeed();
    ASSERT_TRUE(helper().beginTransaction());
    helper().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(1, "1.0"));
    // The count is a waited query, so it runs after the queued insert; that insert already sees
    // the row inside the open transaction.
    EXPECT_EQ(downloadRowCount(), 1);
    ASSERT_TRUE(helper().rollbackTransaction());
    // The rollback removes the queued insert too, so it ran on the same connection inside the
    // caller's transaction.
    EXPECT_EQ(downloadRowCount(), 0);

    ASSERT_TRUE(helper().beginTransaction());
    EXPECT_TRUE(helper().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(2, "1.0")));
    ASSERT_TRUE(helper().commitTransaction());
    // A commit with no open transaction is answered false.
    EXPECT_FALSE(helper().commitTransaction()) << "no transaction is open any more";
    EXPECT_EQ(downloadRowCount(), 1);
}

TEST_F(SQLiteHelperTest, ClosingDropsTheConnectionAndLaterStatementsAreSkipped)
{
    openSeed();
    helper().closeDatabase();
    // After closing, db() is null, and the queued statement is skipped and logged as "skipped",
    // not dropped.
    EXPECT_EQ(helper().db(), nullptr);
    ns::LogCapture log;
    EXPECT_EQ(helper().syncExecuteQuery("select * from DownloadInfo"), nullptr);
    EXPECT_FALSE(helper().syncExecuteUpdate("delete from DownloadInfo"));
    helper().asynExecuteUpdate("delete from DownloadInfo");
    EXPECT_EQ(helper().syncExecuteQuery("select 1"), nullptr);
    EXPECT_TRUE(log.contains("skipped \"delete from DownloadInfo\""));
    // closeDatabase is called a second time on the already closed helper.
    helper().closeDatabase();
}

TEST_F(SQLiteHelperTest, StatementsFromSeveralThreadsAreAllRunAndNoneIsLost)
{
    openSeed();
    constexpr int kThreads = 3;
    constexpr int kRowsPerThread = 24;
    std::atomic<int> finished { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &finished, &failures] {
            for (int i = 0; i < kRowsPerThread; ++i) {
                const std::int64_t appId = t * 1000 + i;
                // Even-numbered rows are queued and odd-numbered rows are waited for, so each
                // thread interleaves both kinds of call.
                if (i % 2 == 0)
                    SQLiteHelper::getInstance().asynExecuteUpdate(kInsertDownloadInfo, downloadRow(appId, "1.0"));
                else if (!SQLiteHelper::getInstance().syncExecuteUpdate(kInsertDownloadInfo, downloadRow(appId, "1.0")))
                    ++failures;
            }
            // This thread's own queued inserts are all in before its waited query.
            const auto rows = SQLiteHelper::getInstance().syncExecuteQuery(
                "select count(*) as n from DownloadInfo where AppID >= ? and AppID < ?", ns::Array { t * 1000, t * 1000 + 1000 });
            // AppIDs run from t*1000 to t*1000+23, inside [t*1000, t*1000+1000), so each thread
            // counts its own 24 rows and no other thread's.
            if (!rows || !rows->next() || rows->intForColumn("n") != kRowsPerThread)
                ++failures;
            ++finished;
        });
    }
    // A waited call made on the database thread itself runs at once instead of waiting for itself.
    ns::Ref<DBResultSet> inner;
    // The waited query runs on the database thread, where the calls from the worker threads run
    // too.
    ns::performOn(helper().dbMoniter(), [&inner] { inner = SQLiteHelper::getInstance().syncExecuteQuery("select 1 as one"); },
        ns::Wait::Yes);
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->next());
    EXPECT_EQ(inner->intForColumn("one"), 1);

    // Each worker counts itself finished only after its last query, so the joins that follow wait
    // on no further database work.
    spinUntil([&finished] { return finished.load() == kThreads; }, "every thread has written its rows");
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Three threads of 24 rows each give 72 rows in all, none lost between queued and waited
    // calls.
    EXPECT_EQ(downloadRowCount(), kThreads * kRowsPerThread);
}

TEST(DBConnectionTest, BindsEachValueKindAndRefusesWhenClosed)
{
    testing_support::TempContainer container;
    const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "kinds.sqlite");
    // The connection is built and opened directly, with no SQLiteHelper and no database thread.
    const auto connection = ns::alloc<DBConnection>()->initWithPath(path);
    ASSERT_TRUE(connection->open());
    EXPECT_FALSE(connection->shouldCacheStatements());
    ASSERT_TRUE(connection->executeUpdate("create table t (v)"));
    // Each kind is checked by typeof. true is stored as integer 1, an empty Data as an empty blob
    // (not null), and a Date as its real seconds.
    const ns::Array values = { nullptr, true, std::int64_t { -5 }, 2.5, "text", ns::Data { 0, 1, 2 }, ns::Data {},
        ns::Date { 1400000000.5 } };
    for (const ns::Value& value : values)
        ASSERT_TRUE(connection->executeUpdate("insert into t (v) values(?)", ns::Array { value }));
    const auto rows = connection->executeQuery("select typeof(v) as type, v from t order by rowid");
    ASSERT_NE(rows, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected = { { "null", "" }, { "integer", "1" },
        { "integer", "-5" }, { "real", "2.5" }, { "text", "text" }, { "blob", std::string("\0\1\2", 3) }, { "blob", "" },
        { "real", "1400000000.5" } };
    for (const auto& [type, text] : expected) {
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->stringForColumn("type"), type);
        EXPECT_EQ(rows->stringForColumn("v"), text) << type;
    }
    EXPECT_FALSE(rows->next());

    connection->close();
    EXPECT_FALSE(connection->isOpen());
    ns::LogCapture log;
    EXPECT_EQ(connection->executeQuery("select * from t"), nullptr);
    EXPECT_FALSE(connection->executeUpdate("delete from t"));
    // After close(), a query returns null and an update returns false, and both leave this
    // message.
    EXPECT_EQ(connection->lastErrorMessage(), "the database is not open");
}

} // namespace
