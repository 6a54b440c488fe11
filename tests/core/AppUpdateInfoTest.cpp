/*
 * Checks how an AppUpdateInfo download record writes itself to the DownloadInfo table of a copied
 * seed database. The fixture opens that copy and starts a StatementRecorder, and recordedItem
 * inserts a row by moving a record to the recorded state, then clears the log. Each test then
 * changes a record and compares every statement sent, its text and each argument's kind and value,
 * before reading the stored row back. sent() and storedRow() both clear the recorder, so a test
 * sees only the statements since its last check. Further cases cover the size text computed from
 * the total, reading rows back into the record and its subclasses, changes from several threads,
 * and turning an advert into a topic.
 */
#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/DownloadInfoTable.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "models/AdRecommand.h"
#include "models/AppDetailInfo.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/TopicObject.h"
#include "models/TracCategory.h"
#include "support/MainLoopFixture.h"
#include "DownloadDatabaseSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using download_database_support::RecordedStatement;
using download_database_support::StatementRecorder;

// The statements as the database has always received them, written out here character for character.
constexpr const char* kInsert
    = "insert into DownloadInfo (AppID,AppName,Indentifier,Version,CmpVersion,IconUrl,UpdateInfo,DownloadUrl,TotleSize,"
      "AppSize,DownloadSize,UpdateState,UpdateDate,IpaSha,CategoryID,IsCDN,SubCategory,RankType,Rank) "
      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kUpdateState = "update DownloadInfo set UpdateState=? where AppID=? and Version=?";
constexpr const char* kUpdateStateAndSize = "update DownloadInfo set UpdateState=?, AppSize=? where AppID=? and Version=?";
constexpr const char* kProgressWithSize
    = "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?, AppSize=? where AppID=? and Version=?";
constexpr const char* kProgress = "update DownloadInfo set DownloadSize=?, UpdateState=?, TotleSize=?where AppID=? and Version=?";
constexpr const char* kDelete = "delete from DownloadInfo where AppID=? and Version=?";

// 2^32 + 42 = 4294967338 does not fit in 32 bits. An id cut to 32 bits on the way to the database
// would be bound as 42 and fail the argument checks.
constexpr std::uint64_t kBigId = (1ull << 32) + 42;

// Renders the recorded arguments for failure messages, or a placeholder when the statement carried
// none.
std::string describe(const std::optional<ns::Array>& arguments)
{
    return arguments ? ns::Value(*arguments).description() : "(no arguments)";
}

// A sent statement: its text and its arguments, each of the same kind and value.
void expectStatement(const RecordedStatement& actual, const std::string& sql, const ns::Array& arguments)
{
    EXPECT_EQ(actual.sql, sql);
    // A statement recorded without an argument array stops this helper before its arguments are
    // indexed.
    ASSERT_TRUE(actual.arguments.has_value()) << sql;
    ASSERT_EQ(actual.arguments->size(), arguments.size()) << describe(actual.arguments);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The kind is checked apart from the value, so an argument must match in kind as well as
        // in value.
        EXPECT_EQ((*actual.arguments)[i].type(), arguments[i].type()) << "argument " << i << " of " << describe(actual.arguments);
        EXPECT_TRUE((*actual.arguments)[i] == arguments[i]) << "argument " << i << " of " << describe(actual.arguments);
    }
}

class AppUpdateInfoTest : public testing_support::MainLoopFixture {
protected:
    AppUpdateInfoTest()
    {
        // The recorder starts only once the database is open.
        EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(download_database_support::copySeedDatabase()));
        m_recorder = std::make_unique<StatementRecorder>();
    }

    // The statements sent since the last call (waiting for the queued ones to run).
    std::vector<RecordedStatement> sent()
    {
        auto statements = m_recorder->statements();
        // Clearing here means each call returns only the statements sent after the previous call.
        m_recorder->clear();
        return statements;
    }

    // The stored row of the item, or null; the read itself is not counted as sent.
    ns::Ref<DBResultSet> storedRow(std::uint64_t appId, const std::string& version)
    {
        // The first clear drops anything not yet checked, and the second drops the select itself,
        // so the log stays free of this read.
        m_recorder->clear();
        // The id is bound as a signed 64-bit value, the same way the record binds it. An id above
        // 2^63, like the one in fillStoredFields, therefore matches its stored row.
        auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select * from DownloadInfo where AppID=? and Version=?",
            ns::Array { static_cast<std::int64_t>(appId), version });
        m_recorder->clear();
        // next() moves onto the first match. The set comes back positioned on that row, or null
        // when no row matches.
        return rows && rows->next() ? rows : nullptr;
    }

    // A recorded item, as the download engine makes it: inserted with state 9.
    ns::Ref<AppUpdateInfo> recordedItem(std::uint64_t appId = kBigId, const std::string& version = "2.1")
    {
        auto item = ns::alloc<AppUpdateInfo>()->init();
        item->appId = appId;
        item->version = version;
        item->appName = "Name";
        // The insert stores this size text, and later checks expect "12.00M" wherever a statement
        // or row still carries the inserted size.
        item->setAppSize("12.00M");
        item->totalSize = 1000;
        // Moving to the recorded state is what sends the insert; storedRow confirms that the row
        // exists.
        item->updateState(DownloadItemStateRecorded);
        EXPECT_NE(storedRow(appId, version), nullptr);
        // Drops the insert, so the test's first sent() holds only what it did itself.
        sent();
        return item;
    }

    static void fillStoredFields(AppUpdateInfo& item)
    {
        // 2^63 + 11 fits in the unsigned field but not in a signed 64-bit value, so it is bound as
        // a negative number; the same cast appears in the expected insert.
        item.appId = (1ull << 63) + 11;
        item.appName = "星澜";
        item.identifier = "com.example.app";
        item.version = "3.0";
        item.cmpVersion = "3.0.1";
        item.iconUrl = "http://127.0.0.1/spiderImageServer/icon.png";
        item.updateInfo = "notes";
        item.downloadUrl = "http://127.0.0.1/file.mp4";
        // 5 GiB + 3 = 5368709123 and 4 GiB + 1 = 4294967297 both need more than 32 bits. The size
        // text "5120.00M" is 5 GiB in units of 2^20 bytes.
        item.totalSize = (5ull << 30) + 3;
        item.setAppSize("5120.00M");
        item.setDownloadSize((4ull << 30) + 1);
        // setState only sets the state in memory; unlike updateState it writes nothing.
        item.setState(DownloadItemStateRecorded);
        item.updateDate = "2014-05-13";
        item.ipaSha = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
        item.categoryID = TracCategorySearch;
        item.isCDN = true;
        item.subCategory = 7;
        item.rankType = 8;
        item.setRank(9);
    }

    // Covers the fields the insert binds. oldVersion is not among them and is checked on its own
    // by the caller.
    static void expectSameStoredFields(const AppUpdateInfo& read, const AppUpdateInfo& written)
    {
        EXPECT_EQ(read.appId, written.appId);
        EXPECT_EQ(read.appName, written.appName);
        EXPECT_EQ(read.identifier, written.identifier);
        EXPECT_EQ(read.version, written.version);
        EXPECT_EQ(read.cmpVersion, written.cmpVersion);
        EXPECT_EQ(read.iconUrl, written.iconUrl);
        EXPECT_EQ(read.updateInfo, written.updateInfo);
        EXPECT_EQ(read.downloadUrl, written.downloadUrl);
        EXPECT_EQ(read.totalSize, written.totalSize);
        EXPECT_EQ(read.appSize(), written.appSize());
        EXPECT_EQ(read.downloadSize(), written.downloadSize());
        EXPECT_EQ(read.state(), written.state());
        EXPECT_EQ(read.updateDate, written.updateDate);
        EXPECT_EQ(read.ipaSha, written.ipaSha);
        EXPECT_EQ(read.categoryID, written.categoryID);
        EXPECT_EQ(read.isCDN, written.isCDN);
        EXPECT_EQ(read.subCategory, written.subCategory);
        EXPECT_EQ(read.rankType, written.rankType);
        EXPECT_EQ(read.rank(), written.rank());
    }

    static std::string downloadFilePath(std::uint64_t appId, const std::string& version)
    {
        // Dies nowhere on a refused version: an empty path comes back with a recorded failure.
        const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(appId, version);
        EXPECT_TRUE(path.has_value());
        return path.value_or("");
    }

private:
    std::unique_ptr<StatementRecorder> m_recorder;
};

TEST_F(AppUpdateInfoTest, TheSQLConstantsAreTheDatabasesStatements)
{
    // Ties the table's statement constants to the texts written out above, so the remaining checks
    // can compare against either.
    EXPECT_STREQ(DownloadInfoTable::kInsertSQL, kInsert);
    EXPECT_STREQ(DownloadInfoTable::kUpdateStateSQL, kUpdateState);
    EXPECT_STREQ(DownloadInfoTable::kUpdateStateAndSizeTextSQL, kUpdateStateAndSize);
    EXPECT_STREQ(DownloadInfoTable::kUpdateProgressWithSizeTextSQL, kProgressWithSize);
    EXPECT_STREQ(DownloadInfoTable::kUpdateProgressSQL, kProgress);
    EXPECT_STREQ(DownloadInfoTable::kDeleteSQL, kDelete);
}

TEST_F(AppUpdateInfoTest, EachStoredStateWritesItsRow)
{
    struct Case {
        std::int32_t state;
        bool withSizeText;
    };
    for (const Case c : { Case { DownloadItemStateDownloading, false }, Case { DownloadItemStateWaiting, false },
             Case { DownloadItemStatePaused, false }, Case { DownloadItemStateLocalPackage, true } }) {
        // Offsetting the id by the state gives each case its own row.
        auto item = recordedItem(kBigId + static_cast<std::uint64_t>(c.state));
        // Setting the size text in memory sends nothing. Only the local-package state writes it;
        // the others leave the inserted "12.00M", as the row check below shows.
        item->setAppSize("7.25M");
        item->updateState(c.state);
        EXPECT_EQ(item->state(), c.state);
        const auto statements = sent();
        ASSERT_EQ(statements.size(), 1u) << "state " << c.state;
        const ns::Value id = static_cast<std::int64_t>(item->appId);
        if (c.withSizeText)
            expectStatement(statements[0], kUpdateStateAndSize, { c.state, "7.25M", id, "2.1" });
        else
            expectStatement(statements[0], kUpdateState, { c.state, id, "2.1" });
        const auto row = storedRow(item->appId, "2.1");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->intForColumn("UpdateState"), c.state);
        EXPECT_EQ(row->stringForColumn("AppSize"), c.withSizeText ? "7.25M" : "12.00M");
    }
}

TEST_F(AppUpdateInfoTest, StatesThatAreNotStoredWriteNothing)
{
    // These states change only the in-memory state: nothing is sent and the download size stays
    // 500.
    for (const std::int32_t state : { 1, std::int32_t { DownloadItemStateFrozen }, std::int32_t { DownloadItemStateUnverified }, 10, -1 }) {
        auto item = recordedItem();
        item->setDownloadSize(500);
        item->updateState(state);
        EXPECT_EQ(item->state(), state);
        EXPECT_EQ(item->downloadSize(), 500u) << "state " << state;
        EXPECT_TRUE(sent().empty()) << "state " << state;
        // Removing the row lets the next recordedItem insert the same id and version again. The
        // following sent() drops the delete.
        item->removeUpdateApp();
        sent();
    }
    auto item = recordedItem();
    item->setDownloadSize(500);
    // The new state resets the download size to zero but sends nothing, so the stored row keeps
    // the recorded state.
    item->updateState(DownloadItemStateNew);
    EXPECT_EQ(item->state(), DownloadItemStateNew);
    EXPECT_EQ(item->downloadSize(), 0u) << "a new item starts from no bytes";
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(storedRow(item->appId, item->version)->intForColumn("UpdateState"), DownloadItemStateRecorded);
}

TEST_F(AppUpdateInfoTest, TheUnsupportedStateRemovesOnlyItemsOfTheUnlistedCategories)
{
    struct Case {
        std::int32_t categoryID;
        bool removed;
    };
    for (const Case c : { Case { TracCategoryUnlisted1, true }, Case { TracCategoryUnlisted2, true },
             Case { TracCategoryTopic, false } }) {
        // A separate id per category, each with a file at its download path, so each removal can
        // be seen on its own.
        auto item = recordedItem(kBigId + static_cast<std::uint64_t>(c.categoryID));
        item->categoryID = c.categoryID;
        const std::string file = downloadFilePath(item->appId, item->version);
        ASSERT_TRUE(ns::writeFileAtomically(file, std::string_view("package")));

        item->updateState(DownloadItemStateUnsupported);
        const auto statements = sent();
        const ns::Value id = static_cast<std::int64_t>(item->appId);
        ASSERT_EQ(statements.size(), c.removed ? 2u : 1u) << "category " << c.categoryID;
        // The state and the current size text are always stored first. For the two unlisted
        // categories a delete of the row follows, and their file goes too.
        expectStatement(statements[0], kUpdateStateAndSize, { std::int32_t { DownloadItemStateUnsupported }, "12.00M", id, "2.1" });
        if (c.removed)
            expectStatement(statements[1], kDelete, { id, "2.1" });
        EXPECT_EQ(storedRow(item->appId, "2.1") == nullptr, c.removed) << "category " << c.categoryID;
        EXPECT_EQ(ns::FileManager::defaultManager().fileExistsAtPath(file), !c.removed) << "category " << c.categoryID;
    }
}

TEST_F(AppUpdateInfoTest, ARemovedItemLosesItsRowWithOrWithoutAFile)
{
    auto withFile = recordedItem(1, "1.0");
    const std::string file = downloadFilePath(1, "1.0");
    ASSERT_TRUE(ns::writeFileAtomically(file, std::string_view("video")));
    auto withoutFile = recordedItem(2, "1.0");
    // A version that is not one path component has no file path; its row still goes.
    auto oddVersion = recordedItem(3, "../1.0");

    // Each removal sends exactly one delete: with a file on disk, with no file, and with a version
    // that has no file path at all.
    for (const auto& item : { withFile, withoutFile, oddVersion }) {
        item->removeUpdateApp();
        const auto statements = sent();
        ASSERT_EQ(statements.size(), 1u);
        expectStatement(statements[0], kDelete, { static_cast<std::int64_t>(item->appId), item->version });
        EXPECT_EQ(storedRow(item->appId, item->version), nullptr);
    }
    // Only the item that had a file lost one; its file is gone.
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(file));
}

TEST_F(AppUpdateInfoTest, ProgressIsStoredOnlyWhileDownloading)
{
    auto item = recordedItem();
    item->setAppSize(AppUpdateInfo::kAppSizeUnknown);
    // 1572864 bytes are 1.5 × 1048576, so the size text computed from this total is "1.50M".
    item->totalSize = 1572864;
    item->updateState(DownloadItemStateWaiting);
    sent();

    // While waiting, progress changes only the in-memory count, and the unknown size text is not
    // computed.
    item->updateDownloadInfo(100);
    EXPECT_EQ(item->downloadSize(), 100u);
    EXPECT_TRUE(sent().empty()) << "waiting: nothing stored";
    EXPECT_EQ(item->appSize(), AppUpdateInfo::kAppSizeUnknown);

    item->updateState(DownloadItemStateDownloading);
    sent();
    const ns::Value id = static_cast<std::int64_t>(kBigId);
    // The first progress while downloading computes the size text and stores it with the progress,
    // using the statement that also sets AppSize.
    item->updateDownloadInfo(200);
    EXPECT_EQ(item->appSize(), "1.50M");
    auto statements = sent();
    ASSERT_EQ(statements.size(), 1u);
    expectStatement(statements[0], kProgressWithSize, { 200, std::int32_t { DownloadItemStateDownloading }, 1572864, "1.50M", id, "2.1" });

    // With the size text now known, progress uses the statement without AppSize.
    item->updateDownloadInfo(300);
    statements = sent();
    ASSERT_EQ(statements.size(), 1u);
    expectStatement(statements[0], kProgress, { 300, std::int32_t { DownloadItemStateDownloading }, 1572864, id, "2.1" });

    const auto row = storedRow(kBigId, "2.1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->longLongIntForColumn("DownloadSize"), 300);
    EXPECT_EQ(row->longLongIntForColumn("TotleSize"), 1572864);
    EXPECT_EQ(row->stringForColumn("AppSize"), "1.50M");
}

TEST_F(AppUpdateInfoTest, TheComputedSizeTextUsesSinglePrecision)
{
    struct Case {
        const char* sizeText;
        std::uint64_t totalSize;
        const char* text;
    };
    // 129,961,309,244 bytes are 123940.7649... MB; in single precision the product is 123940.7656. A size
    // text not known yet (an app's, a cached video's "0") waits while the total is not known either.
    for (const Case c : { Case { AppUpdateInfo::kAppSizeUnknown, 0, AppUpdateInfo::kAppSizeUnknown },
             Case { AppUpdateInfo::kVideoSizeUnknown, 0, AppUpdateInfo::kVideoSizeUnknown },
             Case { AppUpdateInfo::kAppSizeUnknown, 1572864, "1.50M" }, Case { AppUpdateInfo::kVideoSizeUnknown, 300000, "0.29M" },
             Case { AppUpdateInfo::kAppSizeUnknown, 5ull << 30, "5120.00M" },
             Case { AppUpdateInfo::kAppSizeUnknown, 129961309244ull, "123940.77M" }, Case { "12.5M", 1572864, "12.5M" } }) {
        // Never inserted: setState only sets the state, and the single progress step is what
        // computes the text. For example, 300000 / 1048576 = 0.286, which gives "0.29M", and
        // "12.5M" stays because a text was already known.
        auto item = ns::alloc<AppUpdateInfo>()->init();
        item->setAppSize(c.sizeText);
        item->totalSize = c.totalSize;
        item->setState(DownloadItemStateDownloading);
        item->updateDownloadInfo(1);
        EXPECT_EQ(item->appSize(), c.text) << c.sizeText << " " << c.totalSize;
    }
    // Clears the progress statements these never-inserted records sent.
    sent();
}

TEST_F(AppUpdateInfoTest, ANewRecordInsertsEmptyTextsAndZeros)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    EXPECT_EQ(item->state(), DownloadItemStateNew);
    item->updateState(DownloadItemStateRecorded);
    const auto statements = sent();
    ASSERT_EQ(statements.size(), 1u);
    // A fresh record binds empty texts and zeros in all 19 columns. Only the state is non-zero.
    expectStatement(statements[0], kInsert,
        { 0, "", "", "", "", "", "", "", 0, "", 0, std::int32_t { DownloadItemStateRecorded }, "", "", 0, 0, 0, 0, 0 });

    // The row is found by id 0 and an empty version, the defaults it was inserted with.
    const auto row = storedRow(0, "");
    ASSERT_NE(row, nullptr);
    for (const char* text : { "AppName", "Indentifier", "Version", "CmpVersion", "IconUrl", "UpdateInfo", "DownloadUrl",
             "AppSize", "UpdateDate", "IpaSha" })
        EXPECT_EQ(row->stringForColumn(text), "") << text;
    for (const char* number : { "AppID", "TotleSize", "DownloadSize", "CategoryID", "IsCDN", "SubCategory", "RankType", "Rank" })
        EXPECT_EQ(row->longLongIntForColumn(number), 0) << number;
    EXPECT_EQ(row->intForColumn("UpdateState"), DownloadItemStateRecorded);
}

TEST_F(AppUpdateInfoTest, TheInsertBindsEveryStoredFieldInColumnOrder)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    fillStoredFields(*item);
    item->updateState(DownloadItemStateRecorded);
    const auto statements = sent();
    ASSERT_EQ(statements.size(), 1u);
    // The arguments follow kInsert's column list. The id cast gives a negative 64-bit value, and
    // isCDN true is sent as 1.
    expectStatement(statements[0], kInsert,
        { static_cast<std::int64_t>((1ull << 63) + 11), "星澜", "com.example.app", "3.0", "3.0.1",
            "http://127.0.0.1/spiderImageServer/icon.png", "notes", "http://127.0.0.1/file.mp4",
            static_cast<std::int64_t>((5ull << 30) + 3), "5120.00M", static_cast<std::int64_t>((4ull << 30) + 1),
            std::int32_t { DownloadItemStateRecorded }, "2014-05-13", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
            std::int32_t { TracCategorySearch }, 1, 7, 8, 9 });
}

TEST_F(AppUpdateInfoTest, ANegativeRankIsKeptAsZero)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    // setRank turns a negative rank into 0 and keeps a non-negative one.
    item->setRank(-5);
    EXPECT_EQ(item->rank(), 0);
    item->setRank(12);
    EXPECT_EQ(item->rank(), 12);
    item->setRank(-5);
    item->updateState(DownloadItemStateRecorded);
    // The rank last set was negative, so 0 is what the insert stored.
    EXPECT_EQ(storedRow(0, "")->intForColumn("Rank"), 0);
}

TEST_F(AppUpdateInfoTest, TheRecordAndItsSubclassesRoundTripThroughTheRowReader)
{
    std::vector<ns::Ref<AppUpdateInfo>> written = { ns::alloc<AppUpdateInfo>()->init(), ns::alloc<AppDetailInfo>()->init(),
        ns::alloc<AdRecommand>()->init() };
    for (std::size_t i = 0; i < written.size(); ++i) {
        fillStoredFields(*written[i]);
        // The versions "3.0", "3.1" and "3.2" differ, giving each record its own row, and "order
        // by Version" reads them back in the order written.
        written[i]->version = "3." + std::to_string(i);
        written[i]->updateState(DownloadItemStateRecorded);
        written[i]->setState(DownloadItemStatePaused);
        // The paused state is stored over the inserted one, so the row's state matches the
        // in-memory state that expectSameStoredFields compares.
        written[i]->updateState(DownloadItemStatePaused);
    }
    sent();
    const auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select * from DownloadInfo order by Version");
    ASSERT_NE(rows, nullptr);
    std::vector<ns::Ref<AppUpdateInfo>> read;
    for (std::size_t i = 0; rows->next(); ++i) {
        ASSERT_LT(i, written.size());
        ns::Ref<AppUpdateInfo> item;
        // Row i is read into the same class as written[i], since the rows come back in the order
        // written.
        if (i == 1)
            item = ns::alloc<AppDetailInfo>()->init();
        else if (i == 2)
            item = ns::alloc<AdRecommand>()->init();
        else
            item = ns::alloc<AppUpdateInfo>()->init();
        // initWithDownloadInfoRow fills the object from the current row and returns that same
        // object.
        EXPECT_EQ(item->initWithDownloadInfoRow(*rows), item);
        read.push_back(item);
    }
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i]->className());
        EXPECT_EQ(read[i]->dynamicType(), written[i]->dynamicType());
        expectSameStoredFields(*read[i], *written[i]);
        // Reading stores nothing.
        EXPECT_EQ(read[i]->oldVersion, "");
    }
    // The query above is the only statement since the last sent(), so reading the rows back wrote
    // nothing.
    EXPECT_TRUE(sent().size() == 1u) << "only the select ran";
}

TEST_F(AppUpdateInfoTest, OneRecordChangedFromThreeThreadsStoresItsChangesInTheOrderMade)
{
    auto item = recordedItem();
    // With a size text already known, progress uses kProgress, the statement without AppSize, so
    // the loop below expects only two statement texts.
    item->setAppSize("1.00M");
    constexpr int kRounds = 100;
    std::atomic<int> finished { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([item, t, &finished] {
            for (int i = 0; i < kRounds; ++i) {
                // One thread keeps storing the downloading state and the other the paused state,
                // and each follows every state with a progress step. Progress is stored only while
                // the in-memory state is downloading.
                item->updateState(t == 0 ? DownloadItemStateDownloading : DownloadItemStatePaused);
                item->updateDownloadInfo(static_cast<std::uint64_t>(i));
            }
            ++finished;
        });
    }
    for (int i = 0; i < kRounds; ++i) {
        // The main thread keeps storing the waiting state and reads the size text, racing with
        // both other threads.
        item->updateState(DownloadItemStateWaiting);
        (void)item->appSize();
    }
    spinUntil([&finished] { return finished.load() == 2; }, "both threads are done");
    for (std::thread& thread : threads)
        thread.join();

    // Progress is stored only while downloading, so in the order the statements reach the file, every
    // progress statement follows a stored state 2 with no other state stored in between.
    std::int32_t storedState = DownloadItemStateRecorded;
    int progressStatements = 0;
    for (const RecordedStatement& statement : sent()) {
        ASSERT_TRUE(statement.arguments.has_value());
        // State changes arrive as kUpdateState with the state as the first argument; every other
        // statement must be a progress write.
        if (statement.sql == kUpdateState) {
            storedState = static_cast<std::int32_t>((*statement.arguments)[0].asInteger());
        } else {
            ASSERT_EQ(statement.sql, kProgress);
            EXPECT_EQ(storedState, DownloadItemStateDownloading) << "progress stored after state " << storedState;
            ++progressStatements;
        }
    }
    EXPECT_GT(progressStatements, 0);
    const auto row = storedRow(item->appId, item->version);
    ASSERT_NE(row, nullptr);
    // The row's stored state equals the record's in-memory state once all three threads have
    // finished.
    EXPECT_EQ(row->intForColumn("UpdateState"), item->state());
}

TEST_F(AppUpdateInfoTest, AnAdvertBecomesATopic)
{
    auto advert = ns::alloc<AdRecommand>()->init();
    advert->appName = "Topic";
    advert->appId = kBigId;
    advert->topicUrlPad = "http://127.0.0.1/pad";
    advert->topicUrlPhone = "http://127.0.0.1/phone";
    advert->recommand = "about";
    advert->appCount = 17;
    advert->iconUrl = "http://127.0.0.1/icon.png";
    advert->largeAdPic = "http://127.0.0.1/large.png";
    // Each advert field the topic has comes across. adImgUrl, createTime and rank stay empty or
    // zero, and largeAdPic is not carried into adImgUrl.
    const auto topic = advert->convert2Topic();
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->title, "Topic");
    EXPECT_EQ(topic->topicID, kBigId);
    EXPECT_EQ(topic->urlPad, "http://127.0.0.1/pad");
    EXPECT_EQ(topic->urlPhone, "http://127.0.0.1/phone");
    EXPECT_EQ(topic->descriptionText, "about");
    EXPECT_EQ(topic->appCount, 17u);
    EXPECT_EQ(topic->iconUrl, "http://127.0.0.1/icon.png");
    EXPECT_EQ(topic->adImgUrl, "");
    EXPECT_EQ(topic->createTime, "");
    EXPECT_EQ(topic->rank, 0);
}

} // namespace
