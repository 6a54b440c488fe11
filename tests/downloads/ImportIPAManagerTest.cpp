// The package import against the local services' store-id answer, and the archives' move into the engine's
// local list, in a fresh container with the download database open.

#include "InstallTestSupport.h"
#include "support/SamplePackage.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/AppFilePathHelper.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/PackageInfoReader.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/Thread.h"
#include "localservices/StoreRecords.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using install_tests::InstallFixture;
using install_tests::NoticeRecorder;
using localservices::StoreRecords;
using testing_support::samplePackage;
using namespace std::string_literals;

// The bundle identifier that the local services' store-id answer knows: a package built with it
// gets the store id 581001, as the rows in the later tests show.
constexpr const char* kNotesIdentifier = "com.zelvano.sample.notes";

// Each test reaches the importer's results through three places: the inbox it fills, the
// DownloadInfo table and the download folder.
class ImportIPAManagerTest : public InstallFixture {
protected:
    // Both singletons are created before a test body runs, so the body only reaches ones that
    // already exist.
    ImportIPAManagerTest()
    {
        ImportIPAManager::getInstance();
        DownloadManager::getInstance();
    }

    // Every test drives the importer through this shared instance. Its lists therefore carry over
    // between calls within one test, which the later tests rely on.
    static ImportIPAManager& importer() { return ImportIPAManager::getInstance(); }

    // Writes a package below Documents/Inbox and answers its path.
    static std::string placeInInbox(const std::string& fileName, const std::string& bytes)
    {
        const std::string inbox = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "Inbox");
        // EXPECT and not ASSERT here, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(ns::FileManager::defaultManager().createDirectoryAtPath(inbox, true));
        const std::string path = ns::stringByAppendingPathComponent(inbox, fileName);
        // Every test that passes the same file name overwrites the earlier package at this path.
        EXPECT_TRUE(ns::writeFileAtomically(path, std::string_view(bytes)));
        return path;
    }

    // The stored (AppID, Version, UpdateState) rows, once the queued statements have run.
    struct Row {
        // Read with longLongIntForColumn, so the id keeps its full 64-bit width.
        std::int64_t appId;
        std::string version;
        int state;
        // The defaulted equality compares all three fields, so a whole vector of rows can be
        // checked in one EXPECT_EQ.
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows()
    {
        // Running an empty block on the database queue and waiting for it means every statement
        // queued before it has finished. Without this, the select could miss a row that is still
        // queued.
        ns::performOn(SQLiteHelper::getInstance().dbMoniter(), [] {}, ns::Wait::Yes);
        std::vector<Row> found;
        // Ordered by AppID, so the vector comparison does not depend on the order in which rows
        // were written.
        const auto result = SQLiteHelper::getInstance().syncExecuteQuery("select AppID, Version, UpdateState from DownloadInfo order by AppID");
        // A null result set yields an empty vector rather than a crash.
        while (result && result->next())
            found.push_back({ result->longLongIntForColumn("AppID"), result->stringForColumn("Version"), result->intForColumn("UpdateState") });
        return found;
    }

    static std::vector<std::string> downloadFolder()
    {
        // File names only, not paths, so tests compare them against names such as
        // "581001-3.2.mp4".
        return ns::FileManager::defaultManager().contentsOfDirectoryAtPath(AppFilePathHelper::getInstance().getCacheIpaRootDirectory());
    }
};

TEST_F(ImportIPAManagerTest, APackageInTheInboxIsRepairedReIdedRecordedOnceAndHandedToTheInstallStep)
{
    // The recorder is set up before the import, so it cannot miss the asynchronous hand-over
    // notice.
    NoticeRecorder notices({ notice::kAppReInstalledStart });
    const std::string source = placeInInbox("notes.ipa", samplePackage(kNotesIdentifier, "3.2", true));

    // The scan reports true because it listed a package. Its identifier sits in noItunesArray
    // until the store id is known.
    ASSERT_TRUE(importer().checkImprtIPA());
    EXPECT_EQ(importer().noItunesArray(), std::vector<std::string> { kNotesIdentifier });
    // The item is kept before importing, because a successful import empties importArray (checked
    // below).
    const auto item = importer().importArray().at(0);
    EXPECT_TRUE(importer().importIPA());
    // The hand-over arrives as a notice and not as a return value, so the test spins until it has
    // been posted once.
    ASSERT_TRUE(spinUntil([&] { return notices.count(notice::kAppReInstalledStart) == 1; }, "the hand-over"));

    // The id comes from the store-id answer, not from the package itself.
    EXPECT_EQ(item->appId, static_cast<std::uint64_t>(StoreRecords::kNotesId));
    EXPECT_EQ(item->appName, "笔记");
    EXPECT_TRUE(isInstalling(item));
    EXPECT_EQ(notices.named(notice::kAppReInstalledStart).at(0).object.asObject<AppUpdateInfo>(), item);
    EXPECT_TRUE(importer().importArray().empty());
    EXPECT_TRUE(importer().noItunesArray().empty());
    // The package left Documents for its file in the download folder, repaired (the reader needs the real
    // methods), and its row was recorded once.
    EXPECT_FALSE(ns::FileManager::defaultManager().fileExistsAtPath(source));
    // The file is named "<store id>-<version>.mp4". Store id 581001 and version "3.2" give
    // "581001-3.2.mp4".
    EXPECT_EQ(downloadFolder(), std::vector<std::string> { "581001-3.2.mp4" });
    const auto stored = ns::readTextFile(downloadFilePath(*item));
    ASSERT_TRUE(stored);
    // The stored copy's tail and a successful PackageInfoReader read are the two checks made on
    // the repaired copy.
    EXPECT_TRUE(stored->ends_with("ZVOK"));
    EXPECT_TRUE(PackageInfoReader::read(downloadFilePath(*item)));
    EXPECT_EQ(rows(), (std::vector<Row> { { StoreRecords::kNotesId, "3.2", DownloadItemStateLocalPackage } }));

    // The inbox is now empty, so a second scan finds nothing and the table still holds a single
    // row.
    EXPECT_FALSE(importer().checkImprtIPA());
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(ImportIPAManagerTest, APackageWhoseVersionCannotNameAFileIsRefusedAndLeavesNothingBehind)
{
    // A version too long for a file name (with the store id and the room of the copy's temporary name) too.
    for (const std::string& version : { "../../Documents/x"s, "1.0/evil"s, ".."s, std::string(240, '9') }) {
        // Tags any failure with the version of the current round.
        SCOPED_TRACE(version);
        // Each round reuses the same file name and removes the file at the end, so each scan sees
        // exactly one package.
        const std::string source = placeInInbox("hostile.ipa", samplePackage(kNotesIdentifier, version, false));
        ns::LogCapture log;
        // The version is refused during the scan, which returns false and logs "refused". Nothing
        // reaches either list.
        EXPECT_FALSE(importer().checkImprtIPA());
        EXPECT_TRUE(log.contains("refused"));
        EXPECT_TRUE(importer().importArray().empty());
        EXPECT_TRUE(importer().noItunesArray().empty());
        // With nothing listed, importIPA still returns true and writes no row or file.
        EXPECT_TRUE(importer().importIPA());
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(downloadFolder().empty());
        EXPECT_TRUE(DownloadManager::getInstance().installingItems().empty());
        // ASSERT, so that a package left behind cannot leak into the next round's scan.
        ASSERT_TRUE(ns::FileManager::defaultManager().removeItemAtPath(source));
    }
}

TEST_F(ImportIPAManagerTest, TheIdAnswerMatchesTrimmedIdentifiersAndLeavesUnknownPackagesWaiting)
{
    placeInInbox("notes.ipa", samplePackage(kNotesIdentifier, "3.2", false));
    // The path is kept so that the test can check, after the answer, that this package stayed in
    // the inbox.
    const std::string unknown = placeInInbox("other.ipa", samplePackage("com.example.unknown", "1.0", false));
    ASSERT_TRUE(importer().checkImprtIPA());
    ASSERT_EQ(importer().importArray().size(), 2u);

    // The answer's key carries trailing spaces and a CR LF. It still matches the identifier once
    // trimmed.
    importer().onItunesIDUpdate(ns::Value(ns::Dictionary { { std::string(kNotesIdentifier) + "  \r\n", ns::Value(581001) } }));

    // Only the matched package leaves the list. The unknown one stays in importArray and in
    // noItunesArray.
    ASSERT_EQ(importer().importArray().size(), 1u);
    EXPECT_EQ(importer().importArray().at(0)->identifier, "com.example.unknown");
    EXPECT_EQ(importer().noItunesArray(), std::vector<std::string> { "com.example.unknown" });
    EXPECT_EQ(rows(), (std::vector<Row> { { 581001, "3.2", DownloadItemStateLocalPackage } }));
    // The matched package was recorded and also put on the engine's installing list.
    EXPECT_EQ(DownloadManager::getInstance().installingItems().size(), 1u);
    // The waiting package stays where it is, and a second scan does not list it twice.
    EXPECT_TRUE(ns::FileManager::defaultManager().fileExistsAtPath(unknown));
    // True because a waiting package is still there. The size stays 1, so a rescan does not list
    // it twice.
    EXPECT_TRUE(importer().checkImprtIPA());
    EXPECT_EQ(importer().importArray().size(), 1u);
    // An empty answer changes nothing.
    importer().onItunesIDUpdate(ns::Value(ns::Dictionary {}));
    EXPECT_EQ(importer().importArray().size(), 1u);
}

// Only an import that hands a package over tells its caller; packages the store does not know only wait, and
// the next import asks for them again without telling anything.
TEST_F(ImportIPAManagerTest, OnlyAnImportThatHandsAPackageOverSaysSo)
{
    placeInInbox("other.ipa", samplePackage("com.example.unknown", "1.0", false));
    int toldFirst = 0;
    ASSERT_TRUE(importer().checkImprtIPA());
    // The callback passed to importIPA counts how many times the import tells its caller.
    EXPECT_TRUE(importer().importIPA([&] { ++toldFirst; }));
    // The store lookup is asynchronous. lookupInFlight turning false marks the end of its
    // handling.
    ASSERT_TRUE(spinUntil([&] { return !importer().lookupInFlight(); }, "the store's answer"));
    // Only an unknown package was present, so nothing was handed over and the callback did not
    // run.
    EXPECT_EQ(toldFirst, 0);
    EXPECT_EQ(importer().importArray().size(), 1u);

    // Next activation: the waiting package and a new one the store knows.
    placeInInbox("notes.ipa", samplePackage(kNotesIdentifier, "3.2", false));
    int toldSecond = 0;
    ASSERT_TRUE(importer().checkImprtIPA());
    EXPECT_TRUE(importer().importIPA([&] { ++toldSecond; }));
    ASSERT_TRUE(spinUntil([&] { return !importer().lookupInFlight(); }, "the store's answer"));
    // One call for the one package handed over, although two packages were listed.
    EXPECT_EQ(toldSecond, 1);
    EXPECT_EQ(DownloadManager::getInstance().installingItems().size(), 1u);

    // And once more, with the unknown package still waiting.
    int toldThird = 0;
    ASSERT_TRUE(importer().checkImprtIPA());
    EXPECT_TRUE(importer().importIPA([&] { ++toldThird; }));
    ASSERT_TRUE(spinUntil([&] { return !importer().lookupInFlight(); }, "the store's answer"));
    EXPECT_EQ(toldThird, 0);
    EXPECT_EQ(importer().noItunesArray(), std::vector<std::string> { "com.example.unknown" });
    // Across the first two imports the caller was told once.
    EXPECT_EQ(toldFirst + toldSecond, 1);
}

TEST_F(ImportIPAManagerTest, AFailedCopyLeavesNoRowAndNoListEntry)
{
    const std::string source = placeInInbox("notes.ipa", samplePackage(kNotesIdentifier, "3.2", false));
    ASSERT_TRUE(importer().checkImprtIPA());
    // The package went away before the store answered.
    ASSERT_TRUE(ns::FileManager::defaultManager().removeItemAtPath(source));
    // The answer matches, but the failed copy leaves no list entry, row or file.
    importer().onItunesIDUpdate(ns::Value(ns::Dictionary { { kNotesIdentifier, ns::Value(581001) } }));
    EXPECT_TRUE(importer().importArray().empty());

    NoticeRecorder notices({ notice::kAppArchiveFinished });
    const auto archived = app(581002, "com.zelvano.sample.weather", "2.0");
    // Moving a missing archive returns false and posts no archive notice.
    EXPECT_FALSE(importer().moveIpaToCache(ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "missing.ipa"), archived));

    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(downloadFolder().empty());
    EXPECT_TRUE(DownloadManager::getInstance().installingItems().empty());
    EXPECT_TRUE(DownloadManager::getInstance().localItems().empty());
    EXPECT_EQ(notices.count(notice::kAppArchiveFinished), 0u);
}

TEST_F(ImportIPAManagerTest, AnArchiveIsStoredUnderItsOldVersionAndListedOnceFromABackupThread)
{
    NoticeRecorder notices({ notice::kAppArchiveFinished });
    const std::string archive = placeInInbox("archive.zip", samplePackage("com.zelvano.sample.weather", "2.0", false));
    const auto first = app(581002, "com.zelvano.sample.weather", "2.0");
    // The item is stored under oldVersion: "1.5" replaces "2.0" as both version and cmpVersion.
    first->oldVersion = "1.5";
    // This text becomes the item's appSize.
    first->folderSize = "3.20M";
    // The digest is cleared by the move, so an archived item carries no digest.
    first->ipaSha = "aa";
    // A second item with the same id and version 1.5. Its move succeeds and posts its own notice,
    // but adds no list entry, row or file.
    const auto again = app(581002, "com.zelvano.sample.weather", "1.5");

    // Both moves run on a thread other than the test's. join() makes their effects visible before
    // the checks.
    std::thread backup([&] {
        EXPECT_TRUE(importer().moveIpaToCache(archive, first));
        EXPECT_TRUE(importer().moveIpaToCache(archive, again));
    });
    backup.join();

    EXPECT_EQ(first->version, "1.5");
    EXPECT_EQ(first->cmpVersion, "1.5");
    EXPECT_EQ(first->state(), DownloadItemStateLocalPackage);
    EXPECT_TRUE(first->ipaSha.empty());
    EXPECT_EQ(first->appSize(), "3.20M");
    EXPECT_EQ(first->downloadUrl, ImportIPAManager::kUnknownDownloadUrl);
    EXPECT_EQ(downloadFolder(), std::vector<std::string> { "581002-1.5.mp4" });
    // Only the first item is in the local list; the second move did not add its twin.
    EXPECT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { first });
    EXPECT_EQ(rows(), (std::vector<Row> { { 581002, "1.5", DownloadItemStateLocalPackage } }));
    ASSERT_EQ(notices.count(notice::kAppArchiveFinished), 2u);
    EXPECT_EQ(notices.named(notice::kAppArchiveFinished)[0].object.asObject<AppUpdateInfo>(), first) << "the archived item";
    EXPECT_EQ(notices.named(notice::kAppArchiveFinished)[1].object.asObject<AppUpdateInfo>(), again);
}

} // namespace
