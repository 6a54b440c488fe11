// The installation manager: the scan of the phone's applications against the stored rows and the app-store
// service (the local services), the update and installed lists it builds, the state answered for the store
// screens, and the notices and bus commands it handles.

#include "InstallTestSupport.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/ConfigRestoreHelper.h"
#include "device/InstalledApplications.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstallationManager.h"
#include "downloads/InstalledInfoTable.h"
#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/OperationQueue.h"
#include "foundation/Thread.h"
#include "localservices/StoreRecords.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "models/TracCategory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace install_tests {

using localservices::StoreRecords;

constexpr const char* kNotes = "com.zelvano.sample.notes";
constexpr const char* kReader = "com.zelvano.sample.reader";
constexpr const char* kLocalOnly = "com.example.local";

// The recorder is built with the fixture, before any test creates the manager, so the notices of
// the manager's first scan are caught.
class InstallationManagerTest : public InstallFixture {
protected:
    InstallationManagerTest()
        : m_notices({ notice::kAppUpdateCountChange, notice::kUpdateAppListFinished, notice::kInstalledAppListFinished,
              notice::kDecideLockScreen, notice::kDownloadingInfoUpdate })
    {
    }

    // An installed application's folder with one file of the given size.
    std::string appFolder(const std::string& name, std::size_t bytes)
    {
        // The folder holds a single file of the given size so that the measured size is
        // predictable. For example, 3000 bytes gives 3000 / 1024 ≈ 2.93, which shows as "2.93KB".
        const std::string folder = container().scratch() + "/" + name;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(ns::writeFileAtomically(folder + "/binary", std::string(bytes, 'x')));
        return folder;
    }

    // The objects of the installed-list notices so far.
    std::vector<ns::Value> installedListNotices() const
    {
        std::vector<ns::Value> objects;
        for (const auto& notice : m_notices.named(notice::kInstalledAppListFinished))
            objects.push_back(notice.object);
        return objects;
    }

    // Waits for the end of an update check whose reply came (its folder pass announced).
    void waitForCheckWithReply(std::size_t folderPasses)
    {
        ASSERT_TRUE(spinUntil([&] {
            // Only notices whose object is 1 are counted; the 0 that the first check posts is not.
            // For example, objects {0, 1, 1} count as 2.
            const auto objects = installedListNotices();
            return std::count(objects.begin(), objects.end(), ns::Value(1)) == static_cast<std::ptrdiff_t>(folderPasses);
        }, "the update check and its folder pass"));
    }

    static InstallationManager::AppList updateList() { return InstallationManager::getInstance().toUpdateApps(); }

    // Records the item as installed, the way an installer reports it.
    static void recordInstalled(const ns::Ref<AppUpdateInfo>& item) { ns::postNotice(notice::kAppInstalledFinished, item); }

    // Each entry reads "identifier version ipa" when isCDN is set and "fast" otherwise, for
    // example "com.zelvano.sample.notes 2.1 ipa".
    static std::vector<std::string> summaries(const InstallationManager::AppList& list)
    {
        std::vector<std::string> texts;
        for (const auto& item : list)
            texts.push_back(item->identifier + " " + item->version + (item->isCDN ? " ipa" : " fast"));
        return texts;
    }

    NoticeRecorder m_notices;
};

TEST_F(InstallationManagerTest, TheScanFollowsThePhoneAndAsksTheStoreForIdsAndNewestVersions)
{
    // A row for an app the phone no longer has; the scan should drop it.
    storeInstalledRow({ "com.example.gone", 7, "Gone", "1.0", "1.0" });
    // A notes row with no id and no name, which the scan fills from the phone and the store.
    storeInstalledRow({ kNotes, 0, "", "1.0", "1.0" });
    const std::string readerFolder = appFolder("reader", 3000);
    // Notes carries no AppID, so its id must come from the store; the reader brings its own. The
    // local-only app has an empty entry.
    setPhoneApplications({
        { kNotes, ns::Dictionary { { "Name", "Notes" }, { "Version", "2.0" }, { "Path", appFolder("notes", 10) } } },
        { kReader, ns::Dictionary { { "Name", "Reader" }, { "Version", "1.0" }, { "Path", readerFolder },
                       { "AppID", StoreRecords::kReaderId } } },
        { kLocalOnly, ns::Dictionary {} },
    });

    // The manager is created only after the rows and the phone list are in place, so its first
    // scan sees them.
    InstallationManager& installation = manager();
    waitForCheckWithReply(1);

    // The gone application's row is removed; the phone's version and name win; the store's id is stored.
    EXPECT_EQ(installedRows(), (std::vector<InstalledRow> {
                                   { kLocalOnly, 0, InstalledInfoTable::kNoName, "", "" },
                                   { kNotes, StoreRecords::kNotesId, "Notes", "2.0", "2.0" },
                                   { kReader, StoreRecords::kReaderId, "Reader", "1.0", "1.0" },
                               }));
    // All three phone apps are held, whatever their store status.
    EXPECT_EQ(installation.installApps().size(), 3u);
    EXPECT_EQ(installation.installApps().at(kNotes)->appId, static_cast<std::uint64_t>(StoreRecords::kNotesId));
    // The ids were looked up, so the newest version of each app is read: one update for the notes.
    const auto updates = updateList();
    ASSERT_EQ(summaries(updates), (std::vector<std::string> { std::string(kNotes) + " 2.1 ipa" }));
    EXPECT_EQ(updates[0]->state(), DownloadItemStateDownloading);
    EXPECT_EQ(updates[0]->oldVersion, "2.0");
    EXPECT_EQ(updates[0]->categoryID, TracCategoryUpdateList);
    EXPECT_EQ(installation.updateAppsCount(), 1);
    EXPECT_GE(m_notices.count(notice::kAppUpdateCountChange), 1u);
    // The reader is up to date: the store's record with the phone's folder and name, measured.
    const InstallationManager::AppList installedList = installation.installedArray();
    ASSERT_EQ(installedList.size(), 1u);
    EXPECT_EQ(installedList[0]->identifier, kReader);
    EXPECT_EQ(installedList[0]->installedPath, readerFolder);
    EXPECT_EQ(installedList[0]->appName, "Reader");
    // 3000 bytes of the reader's single file, divided by 1024.
    EXPECT_EQ(installedList[0]->folderSize, "2.93KB");
    EXPECT_TRUE(installation.installedApps().contains(kReader));
    EXPECT_FALSE(installation.installedApps().contains(kNotes));
    EXPECT_TRUE(installation.updateFinished());
    EXPECT_EQ(m_notices.count(notice::kUpdateAppListFinished), 1u);
    // The first check announces 0 before the folder pass, then 1 after it.
    EXPECT_EQ(installedListNotices(), (std::vector<ns::Value> { 0, 1 }));
    EXPECT_TRUE(ConfigRestoreHelper::sharedInstance().breakSandBox());

    // Surrounding whitespace in the identifier is ignored, and 2.1 is newer than the installed
    // 2.0.
    EXPECT_EQ(installation.checkAppStateWithBID(std::string(" ") + kNotes + "\n", "2.1"), InstallationManager::AppStateUpdateAvailable);
    // Asking for the installed version itself answers installed.
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "2.0"), InstallationManager::AppStateInstalled);
    EXPECT_EQ(installation.checkAppStateWithBID(kReader, "1.0"), InstallationManager::AppStateInstalled);
    // The gone row was removed, so its app counts as not installed.
    EXPECT_EQ(installation.checkAppStateWithBID("com.example.gone", "1.0"), InstallationManager::AppStateNotInstalled);
}

TEST_F(InstallationManagerTest, AppsWithIdsGetEveryNewerVersionAndOnlyTheFirstCheckAnnouncesTheListWithZero)
{
    // Both apps give their ids, so the store is asked only for newest versions.
    setPhoneApplications({
        { kNotes, ns::Dictionary { { "Version", "2.0" }, { "AppID", StoreRecords::kNotesId } } },
        { kReader, ns::Dictionary { { "Version", "1.0" }, { "AppID", StoreRecords::kReaderId } } },
    });
    InstallationManager& installation = manager();
    waitForCheckWithReply(1);
    // Every version and variant newer than the installed one; the older ones describe the installed app.
    EXPECT_EQ(summaries(updateList()), (std::vector<std::string> { std::string(kNotes) + " 2.1 ipa", std::string(kNotes) + " 2.1 fast" }));
    EXPECT_EQ(installation.installedApps().at(kNotes)->version, "2.0");

    // A second check, asked for by the notice whose poster waits for the scan.
    ns::postNotice(notice::kStartScannAppVersion);
    waitForCheckWithReply(2);
    // The second check adds only a 1; the 0 comes with the first check alone.
    EXPECT_EQ(installedListNotices(), (std::vector<ns::Value> { 0, 1, 1 }));
    EXPECT_EQ(m_notices.count(notice::kUpdateAppListFinished), 2u);
    EXPECT_EQ(updateList().size(), 2u);
}

// An update whose download has begun is not offered: queued, or already downloaded and installing (a small
// package's download can end before the check's reply comes).
class UpdateAlreadyTakenTest : public InstallationManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(UpdateAlreadyTakenTest, IsNotOffered)
{
    setPhoneApplications({ { kNotes, ns::Dictionary { { "Version", "2.0" }, { "AppID", StoreRecords::kNotesId } } } });
    const auto update = app(StoreRecords::kNotesId, kNotes, "2.1");
    // true puts the update into the installing list, false into the queue list, both before the
    // manager exists.
    if (GetParam())
        putInstalling(update);
    else
        putQueued(update);
    // Created after the update is taken, so the first check's reply meets an item already
    // downloading.
    InstallationManager& installation = manager();
    waitForCheckWithReply(1);
    EXPECT_TRUE(updateList().empty()) << testing::PrintToString(summaries(updateList()));
    EXPECT_TRUE(installation.installedApps().contains(kNotes));
}

INSTANTIATE_TEST_SUITE_P(QueuedOrInstalling, UpdateAlreadyTakenTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Installing" : "Queued"; });

TEST_F(InstallationManagerTest, APhoneWithoutAListKeepsTheRowsAndEndsTheCheck)
{
    storeInstalledRow({ kNotes, StoreRecords::kNotesId, "Notes", "2.0", "2.0" });
    // The parent folder may not exist in a fresh container; writing the file needs it.
    ASSERT_TRUE(std::filesystem::create_directories(std::filesystem::path(device::InstalledApplications::path()).parent_path()));
    ASSERT_TRUE(ns::writeFileAtomically(device::InstalledApplications::path(), std::string_view("not a list")));
    // Capture starts before the manager, whose first scan logs the read error.
    ns::LogCapture log;
    InstallationManager& installation = manager();
    ASSERT_TRUE(spinUntil([&] { return m_notices.count(notice::kUpdateAppListFinished) == 1; }, "the check's end"));

    EXPECT_TRUE(log.contains("read user application info error!!"));
    EXPECT_TRUE(installation.updateFinished());
    // The unreadable list leaves the stored row untouched.
    EXPECT_EQ(installedRows(), (std::vector<InstalledRow> { { kNotes, StoreRecords::kNotesId, "Notes", "2.0", "2.0" } }));
    // The kept row still answers: 2.1 is newer than the stored 2.0.
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "2.1"), InstallationManager::AppStateUpdateAvailable);
    // No list means no reply and so no installed-list notice at all.
    EXPECT_TRUE(installedListNotices().empty());

    // A later scan that finds no list empties the update list.
    installation.addUpdateAppsObject(app(StoreRecords::kNotesId, kNotes, "2.1"));
    m_notices.clear();
    ns::postNotice(notice::kStartScannAppVersion);
    ASSERT_TRUE(spinUntil([&] { return m_notices.count(notice::kUpdateAppListFinished) == 1; }, "the second check's end"));
    EXPECT_EQ(installation.updateAppsCount(), 0);
    // One count-change notice for emptying the list.
    EXPECT_EQ(m_notices.count(notice::kAppUpdateCountChange), 1u);
}

TEST_F(InstallationManagerTest, APhoneWithNoApplicationsEmptiesTheRowsWithoutAskingTheStore)
{
    // Nothing is written to the phone list, so the scan finds no applications and drops this row.
    storeInstalledRow({ kNotes, StoreRecords::kNotesId, "Notes", "2.0", "2.0" });
    InstallationManager& installation = manager();
    ASSERT_TRUE(spinUntil([&] { return m_notices.count(notice::kUpdateAppListFinished) == 1; }, "the check's end"));
    EXPECT_TRUE(installedRows().empty());
    EXPECT_TRUE(installation.updateFinished());
    // With the row gone, a newer version answers not installed rather than update available.
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "2.1"), InstallationManager::AppStateNotInstalled);
    // No reply, so no installed list and no folder pass.
    EXPECT_TRUE(installedListNotices().empty());
}

TEST_F(InstallationManagerTest, TheStateIsUnknownUntilTheFirstCheckAndQueuedAppsAnswerDownloading)
{
    DownloadManager::getInstance(); // made before the database thread is held
    // Hold the database thread, so that the manager's creation work waits in its first query.
    std::atomic<bool> release = false;
    // Wait::No lets the test thread go on while the database thread spins. The manager's first
    // query then waits behind this block, which keeps the state unknown.
    ns::performOn(SQLiteHelper::getInstance().dbMoniter(), [&release] {
        while (!release)
            std::this_thread::yield();
    }, ns::Wait::No);
    InstallationManager& installation = InstallationManager::getInstance();
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "1.0"), InstallationManager::AppStateUnknown);
    // Releasing and settling lets the creation work and first scan finish; with no phone list,
    // notes is then not installed.
    release = true;
    settle();
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "1.0"), InstallationManager::AppStateNotInstalled);

    // Posted on the bus, as an installer reports it.
    recordInstalled(app(StoreRecords::kNotesId, kNotes, "2.0"));
    struct Case {
        const char* identifier;
        const char* version;
        int state;
    } cases[] = {
        { kNotes, "2.0", InstallationManager::AppStateInstalled },
        { kNotes, "1.9", InstallationManager::AppStateInstalled },
        { " com.zelvano.sample.notes\t\n", "2.0.1", InstallationManager::AppStateUpdateAvailable },
        { kReader, "1.0", InstallationManager::AppStateNotInstalled },
    };
    for (const Case& c : cases)
        EXPECT_EQ(installation.checkAppStateWithBID(c.identifier, c.version), c.state) << c.identifier << " " << c.version;

    // Installed and waiting for its install step, or not installed and in the queue list: downloading.
    putInstalling(app(StoreRecords::kNotesId, std::string(" ") + kNotes, "2.1"));
    putQueued(app(StoreRecords::kReaderId, kReader, "1.0"));
    EXPECT_EQ(installation.checkAppStateWithBID(kNotes, "2.1"), InstallationManager::AppStateDownloading);
    EXPECT_EQ(installation.checkAppStateWithBID(kReader, "1.0"), InstallationManager::AppStateDownloading);
}

TEST_F(InstallationManagerTest, StartingADownloadDropsTheSameOrAnOlderUpdateButNotANewerOne)
{
    InstallationManager& installation = manager();
    struct Case {
        const char* what;
        std::uint64_t appId;
        const char* version;
        bool dropped;
    } cases[] = {
        { "the listed version", 42, "2.0", true },
        { "an older version", 42, "1.5", true },
        { "a newer version", 42, "3.0", false },
        { "another app", 43, "2.0", false },
    };
    for (const Case& c : cases) {
        // Each case starts from the same list {other, listed}.
        installation.removeAllUpdateAppsObjects();
        auto listed = app(42, "com.example.fortytwo", "2.0");
        auto other = app(44, "com.example.other", "1.0");
        installation.addUpdateAppsObject(other);
        installation.addUpdateAppsObject(listed);
        m_notices.clear();
        // The started item has another identifier; the drop is decided by app id and version. In
        // each case where it is dropped, the started version is equal to or older than the listed
        // 2.0.
        ns::postNotice(notice::kStartDownload, app(c.appId, "com.example.started", c.version));
        const InstallationManager::AppList expected = c.dropped ? InstallationManager::AppList { other }
                                                                : InstallationManager::AppList { other, listed };
        EXPECT_EQ(updateList(), expected) << c.what;
        // The count changes only when an entry left the list.
        EXPECT_EQ(m_notices.count(notice::kAppUpdateCountChange), c.dropped ? 1u : 0u) << c.what;
    }

    // An update-all drops every started entry.
    auto first = app(51, "com.example.first", "1.1");
    auto second = app(52, "com.example.second", "1.1");
    auto third = app(53, "com.example.third", "1.1");
    installation.removeAllUpdateAppsObjects();
    for (const auto& entry : { first, second, third })
        installation.addUpdateAppsObject(entry);
    m_notices.clear();
    // Update-all carries the started items as an array; every listed one leaves and a single
    // count-change notice follows.
    ns::NotificationCenter::defaultCenter().postNotificationName(
        notice::kUpdateAllStartDownload, ns::Value(ns::Array { ns::Value(first), ns::Value(third) }));
    EXPECT_EQ(updateList(), InstallationManager::AppList { second });
    EXPECT_EQ(installation.updateAppsCount(), 1);
    EXPECT_EQ(m_notices.count(notice::kAppUpdateCountChange), 1u);
}

TEST_F(InstallationManagerTest, ADeletedUpdateComesBackOnlyWhenItIsNewerThanTheInstalledApp)
{
    InstallationManager& installation = manager();
    // Installed notes 2.0 is the reference for the cases below.
    recordInstalled(app(StoreRecords::kNotesId, kNotes, "2.0"));
    auto listed = app(StoreRecords::kNotesId, kNotes, "2.1");
    installation.addUpdateAppsObject(listed);
    struct Case {
        const char* what;
        ns::Ref<AppUpdateInfo> item;
        bool added;
    } cases[] = {
        { "nothing", nullptr, false },
        { "the entry already listed", listed, false },
        { "a newer version", app(StoreRecords::kNotesId, kNotes, "2.2"), true },
        { "the installed version", app(StoreRecords::kNotesId, kNotes, "2.0"), false },
        { "an app that is not installed", app(StoreRecords::kReaderId, kReader, "9.0"), false },
    };
    for (const Case& c : cases) {
        const auto before = installation.updateAppsCount();
        installation.addApp2UpdateArray(c.item);
        EXPECT_EQ(installation.updateAppsCount(), before + (c.added ? 1 : 0)) << c.what;
    }
}

// A CDN item with an address goes to the CDN list. A CDN item without an address and a non-CDN
// item both go to the web list, in insertion order.
TEST_F(InstallationManagerTest, UpdatesSplitIntoFastServerAndWebDiskDownloads)
{
    InstallationManager& installation = manager();
    auto fast = app(1, "com.example.fast", "1.0");
    fast->isCDN = true;
    fast->downloadUrl = "http://127.0.0.1:9/a.ipa";
    auto fastWithoutAddress = app(2, "com.example.noaddress", "1.0");
    fastWithoutAddress->isCDN = true;
    auto page = app(3, "com.example.page", "1.0");
    page->downloadUrl = "http://127.0.0.1:9/page.html";
    for (const auto& entry : { fast, fastWithoutAddress, page })
        installation.addUpdateAppsObject(entry);
    const ns::Dictionary split = installation.toUpdateAppsCDNAndWeb();
    EXPECT_TRUE(split.at(InstallationManager::kArrayCDNKey) == ns::Value(ns::Array { ns::Value(fast) }));
    EXPECT_TRUE(split.at(InstallationManager::kArrayWebKey) == ns::Value(ns::Array { ns::Value(fastWithoutAddress), ns::Value(page) }));
}

TEST_F(InstallationManagerTest, AFinishedInstallationIsRecordedAndAnnounced)
{
    storeInstalledRow({ "com.example.known", 5, "Known", "1.0", "1.0" });
    setPhoneApplications({ { "com.example.known", ns::Dictionary { { "Version", "1.0" }, { "AppID", 5 } } } });
    InstallationManager& installation = manager();
    waitForCheckWithReply(1);
    m_notices.clear();

    // A step still waiting for the request of the same address is cancelled.
    auto known = app(5, "com.example.known", "2.0");
    // Left empty to show that recording fills it from the version (checked at 694).
    known->cmpVersion = "";
    // The app size becomes the recorded folder size.
    known->setAppSize("2.5M");
    known->totalSize = 100;
    known->downloadUrl = "http://127.0.0.1:9/known.ipa";
    // The request is never started before the end of the test, so the step stays blocked behind
    // its dependency.
    auto request = ns::Operation::blockOperationWithBlock([] {});
    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(app(5, "com.example.known", "2.0"));
    // The step's download address matches the finished item's, which is what cancels it.
    step->appInfo()->downloadUrl = known->downloadUrl;
    step->addDependency(request);
    installation.installTaskQueue()->addOperation(step);
    ns::postNotice(notice::kAppInstalledFinished, known);
    // The cancellation happens during the post, before any spin.
    EXPECT_TRUE(step->isCancelled());
    ASSERT_TRUE(spinUntil([&] { return installedListNotices() == std::vector<ns::Value> { 1 }; }, "the first notice"));

    // A new app of an unlisted category also leaves the update list.
    auto fresh = app(6, "com.example.new", "3.0");
    fresh->totalSize = 500;
    fresh->categoryID = TracCategoryUnlisted1;
    // Two entries of the new app; only the one matching the installed 3.0 leaves the list.
    installation.addUpdateAppsObject(app(6, "com.example.new", "3.0"));
    installation.addUpdateAppsObject(app(6, "com.example.new", "2.0"));
    m_notices.clear();
    ns::postNotice(notice::kAppInstalledFinished, fresh);

    // Names come from the items, so the rows read "app 5" and "app 6".
    EXPECT_EQ(installedRows(), (std::vector<InstalledRow> {
                                   { "com.example.known", 5, "app 5", "2.0", "2.0" },
                                   { "com.example.new", 6, "app 6", "3.0", "3.0" },
                               }));
    // The newest installation comes first.
    EXPECT_EQ(installation.installedArray(), (InstallationManager::AppList { fresh, known }));
    EXPECT_EQ(installation.installApps().at("com.example.known"), known);
    EXPECT_EQ(known->folderSize, "2.5M");
    EXPECT_EQ(known->cmpVersion, "2.0");
    EXPECT_EQ(summaries(updateList()), (std::vector<std::string> { "com.example.new 2.0 fast" }));
    EXPECT_EQ(m_notices.count(notice::kAppUpdateCountChange), 1u);
    EXPECT_EQ(m_notices.count(notice::kDecideLockScreen), 1u);
    ASSERT_EQ(m_notices.count(notice::kDownloadingInfoUpdate), 1u);
    // The downloading-info notice carries the installed item itself.
    EXPECT_EQ(m_notices.named(notice::kDownloadingInfoUpdate)[0].object.asObject<AppUpdateInfo>(), fresh);
    ASSERT_TRUE(spinUntil([&] { return installedListNotices() == std::vector<ns::Value> { 1 }; }, "the installed list notice"));
    // Starting the request lets the cancelled step's dependency finish.
    request->start();
}

TEST_F(InstallationManagerTest, OtherInstallationNoticesOnlyAskForTheLockScreenDecision)
{
    manager();
    ASSERT_TRUE(spinUntil([&] { return m_notices.count(notice::kUpdateAppListFinished) == 1; }, "the first check's end"));
    m_notices.clear();
    // An item without a bundle identifier: nothing at all.
    ns::postNotice(notice::kAppInstalledFinished, app(8, "", "1.0"));
    EXPECT_EQ(m_notices.notices().size(), 0u);
    // Another object: the decision only.
    ns::NotificationCenter::defaultCenter().postNotificationName(notice::kAppInstalledFinished, ns::Value("com.example.text"));
    EXPECT_EQ(m_notices.count(notice::kDecideLockScreen), 1u);
    EXPECT_TRUE(installedRows().empty());
    // A failed installation: the decision, made on the manager's thread.
    ns::postNotice(notice::kAppInstalledError, app(9, "com.example.failed", "1.0"),
        ns::Dictionary { { notice::kInstalledErrorKey, "10-SHA1 Check error" } });
    ASSERT_TRUE(spinUntil([&] { return m_notices.count(notice::kDecideLockScreen) == 2; }, "the decision"));
    // Exactly the two decision notices, nothing else.
    EXPECT_EQ(m_notices.notices().size(), 2u);
}

} // namespace install_tests
