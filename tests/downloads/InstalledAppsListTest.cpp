// The installed-apps list: its sections and headers over the installation manager's lists, the taps it takes
// before and after the installed list is known, the sheet and its alerts, the backups into the local list
// (archived by the simulated phone, one at a time, those for sharing first), the hand-over to sharing, the
// uninstall, and the installer's cache clearing.

#include "CachedVideosPaneFixture.h"
#include "InstallTestSupport.h"

#include "core/AppFilePathHelper.h"
#include "core/ConfigRestoreHelper.h"
#include "device/ApplicationArchiver.h"
#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "downloads/DownloadManager.h"
#include "downloads/ImportIPAManager.h"
#include "downloads/InstallationManager.h"
#include "downloads/PackageInfoReader.h"
#include "downloads/screens/InstalledAppBackups.h"
#include "downloads/screens/InstalledCellViewiPhone.h"
#include "downloads/screens/InstalledTableView.h"
#include "foundation/Class.h"
#include "foundation/FileIO.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/ProcessEnd.h"
#include "foundation/Sandbox.h"
#include "foundation/Thread.h"
#include "http/DownloadCache.h"
#include "installer/InstalledAppsController.h"
#include "installer/LocalFileUtility.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "support/UnreadableItem.h"
#include "system/NetService.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/Label.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace install_tests {

using cached_pane_tests::FakeScreen;

// Fixture for the installed-apps list tests. It records the archive queue, archive finished, share
// start and downloading-info notices from construction on, so every test can check them. The fake
// screen sits in a key window, and the table itself is built only on the first call to list().
class InstalledListTest : public InstallFixture {
protected:
    InstalledListTest()
        : m_notices({ notice::kAppArchiveQueue, notice::kAppArchiveFinished, notice::kShareStart, notice::kDownloadingInfoUpdate })
    {
        // The recorder is created before manager() so it cannot miss the manager's first list
        // check; the spin waits until exactly one kUpdateAppListFinished has arrived.
        NoticeRecorder checks({ notice::kUpdateAppListFinished });
        manager();
        EXPECT_TRUE(spinUntil([&] { return checks.count(notice::kUpdateAppListFinished) == 1; }, "the first check"));
        // The download manager is created before any test step, so the backups' local list exists
        // before the first backup.
        DownloadManager::getInstance();
        m_screen->controller = ns::alloc<ui::ViewController>()->init();
        // The playlist pane flag is the one under which the list stays visible; the section test
        // switches it to kCachedVideosPane to hide the list.
        m_screen->flag = kPlaylistPane;
        // A 320 by 480 key window with the fake screen's controller as root, so sheets and alerts
        // have a window to be shown from.
        m_window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
        m_window->setRootViewController(m_screen->controller);
        m_window->makeKeyAndVisible();
    }

    // The list goes first because it is a subview of the screen's controller view and holds the
    // screen as its parent controller; the window and the screen are released after it.
    ~InstalledListTest() override
    {
        m_list = nullptr;
        m_window = nullptr;
        m_screen = nullptr;
    }

    // An installed application: on the phone (name "app <id>") and recorded by the manager as installed.
    ns::Ref<AppUpdateInfo> installApp(std::uint64_t appId, const std::string& identifier, const std::string& version)
    {
        // Starts from the simulated phone's current application dictionary, or an empty one, so
        // earlier installs in the same test are kept.
        auto applications = device::InstalledApplications::read().value_or(ns::Dictionary {});
        // The phone's name "app <id>" is what sheet titles and alerts show, e.g. "选中 app 8" for id
        // 8.
        applications[identifier] = ns::Dictionary { { "Name", "app " + std::to_string(appId) }, { "Version", version } };
        EXPECT_TRUE(device::InstalledApplications::write(applications));
        auto entry = app(appId, identifier, version);
        // Worked numbers: id 1 gets 999999 and id 2 gets 999998. The larger id is smaller, so
        // largest-first order is id order, and row 0 is the lowest id.
        entry->totalSize = 1000000 - appId; // the list is largest first: in id order here
        entry->setAppSize("2.5M");
        // The installed notice is how the manager records the entry; settle() lets that handling
        // finish before the entry is returned.
        ns::postNotice(notice::kAppInstalledFinished, entry);
        settle();
        return entry;
    }
    // An update offered for an installed application.
    static ns::Ref<AppUpdateInfo> offerUpdate(std::uint64_t appId, const std::string& identifier, const std::string& version,
        const std::string& installedVersion)
    {
        auto entry = app(appId, identifier, version);
        // oldVersion is the version on the phone that the update replaces; the update goes
        // straight into the manager's update list, with no phone entry.
        entry->oldVersion = installedVersion;
        InstallationManager::getInstance().addUpdateAppsObject(entry);
        return entry;
    }

    // The list in the fake screen's view, loaded; canUnInstall as the notices left it (NO for a new list).
    InstalledTableView& list()
    {
        if (!m_list) {
            // The manager's own notices of the set-up go first.
            drainMainLoop();
            // The table is built once per test, in the fake screen's controller view.
            // reloadInstalled fills its sections, but canUnInstall stays NO until a list notice or
            // getInstalledAppInfo sets it.
            m_list = std::static_pointer_cast<InstalledTableView>(ns::alloc<InstalledTableView>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
            m_list->setParentController(m_screen);
            m_screen->controller->view()->addSubview(m_list);
            m_list->reloadInstalled();
        }
        return *m_list;
    }
    void drainMainLoop()
    {
        // Posts a marker three times and waits for each to run. Work posted before a marker runs
        // first, and each round also lets through work queued by the previous round's work.
        // ASSERT_TRUE here only leaves this helper on failure.
        for (int round = 0; round < 3; ++round) {
            bool ran = false;
            ns::RunLoop::main()->post([&ran] { ran = true; });
            ASSERT_TRUE(spinUntil([&] { return ran; }, "the main loop's queued work"));
        }
    }

    std::string headerText(std::int64_t section)
    {
        // Returns "" when the section has no header view, the first label's text when it has one,
        // and "?" for a header without any label. The case table uses "" to mean no header.
        const auto header = list().viewForHeaderInSection(m_list, section);
        if (!header)
            return "";
        for (const auto& view : header->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::Label>(view))
                return label->text();
        }
        return "?";
    }
    ns::Ref<InstalledCellViewiPhone> cell(std::int64_t section, std::int64_t row)
    {
        // Null both for a row past the end of the current copy and for a cell of another class.
        return std::dynamic_pointer_cast<InstalledCellViewiPhone>(list().cellForRowAtIndexPath(m_list, ui::IndexPath { section, row }));
    }
    // Taps the row and answers the sheet it opened (null for none).
    ns::Ref<ui::ActionSheet> tapRow(std::int64_t section, std::int64_t row)
    {
        // Only a sheet added by this tap counts. A tap that opens nothing answers null even while
        // earlier sheets are still in the shown list.
        const auto before = ui::ActionSheet::shownSheets().size();
        list().didSelectRowAtIndexPath(m_list, ui::IndexPath { section, row });
        const auto sheets = ui::ActionSheet::shownSheets();
        return sheets.size() > before ? sheets.back() : nullptr;
    }
    // Taps the row and the sheet's button.
    void choose(std::int64_t section, std::int64_t row, std::int64_t button)
    {
        const auto sheet = tapRow(section, row);
        // In a void helper, ASSERT_TRUE returns from choose only; the calling test keeps running
        // after the failure is recorded.
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->tapButtonAtIndex(button));
    }
    static ns::Ref<ui::AlertView> frontAlert()
    {
        const auto alerts = ui::AlertView::shownAlerts();
        // The alert shown last, or null when none is shown.
        return alerts.empty() ? nullptr : alerts.back();
    }
    static ns::Ref<sys::NetService> device()
    {
        // The service name "Phone|x|iPhone" is what the backups keep with a shared entry, as the
        // queue test checks in netServiceArray.
        return ns::alloc<sys::NetService>()->initWithDomain("local.", "_x-AppInstaller._tcp.", "Phone|x|iPhone");
    }

    std::vector<ns::Ref<AppUpdateInfo>> archived() const
    {
        std::vector<ns::Ref<AppUpdateInfo>> items;
        // One entry per recorded kAppArchiveFinished, in the order posted, with that notice's
        // object.
        for (const auto& notice : m_notices.named(notice::kAppArchiveFinished))
            items.push_back(notice.object.asObject<AppUpdateInfo>());
        return items;
    }
    // Waits until the backups have ended and the list is empty again.
    void waitForBackups(std::size_t archives)
    {
        // All three conditions are needed. The archive count alone can be reached while the queue
        // still holds the entry, and an empty queue alone can come before the last notice is
        // recorded.
        ASSERT_TRUE(spinUntil([&] {
            const auto& backups = *list().backups();
            return archived().size() == archives && !backups.isArchiving() && backups.archiveArray().empty();
        }, "the backups"));
    }
    static std::vector<std::string> filesIn(const std::string& folder)
    {
        // Sorted file names, and an empty list when the folder does not exist yet.
        std::vector<std::string> names;
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Gives the installed application a folder on the phone holding the files (paths relative to it); answers
    // the folder.
    static std::string giveFolder(const std::string& identifier, const std::map<std::string, std::string>& files)
    {
        // The folder is on the simulated phone, under its applications folder. Parent folders of
        // each relative path are made first, so "Documents/城市.txt" gets Documents.
        const std::string folder = device::InstalledApplications::applicationsFolder() + "/" + identifier;
        for (const auto& [path, contents] : files) {
            std::filesystem::create_directories(std::filesystem::path(folder + "/" + path).parent_path());
            EXPECT_TRUE(ns::writeFileAtomically(folder + "/" + path, std::string_view(contents)));
        }
        auto applications = device::InstalledApplications::read().value_or(ns::Dictionary {});
        // Merges into the existing phone entry, so its name and version stay. Only the path key is
        // set, to the phone-side path kApplicationsPath plus the identifier.
        auto entry = applications[identifier].asDictionary();
        entry[device::InstalledApplications::kPathKey] = std::string(device::InstalledApplications::kApplicationsPath) + "/" + identifier;
        applications[identifier] = entry;
        EXPECT_TRUE(device::InstalledApplications::write(applications));
        return folder;
    }
    static std::string archivesFolder() { return device::PhoneMedia::folder() + "/ApplicationArchives"; }
    static std::string downloadFolder() { return AppFilePathHelper::getInstance().getCacheIpaRootDirectory(); }
    // Whether the folder holds a temporary file of an atomic write (any thread).
    static bool holdsTemporary(const std::string& folder)
    {
        // ns::atomicWriteTarget answers a non-empty target for a temporary file name, so any such
        // name means an unfinished atomic write.
        const auto names = filesIn(folder);
        return std::any_of(names.begin(), names.end(), [](const std::string& name) { return !ns::atomicWriteTarget(name).empty(); });
    }

    // Recorded from the fixture's construction, so the set-up's own notices are in it too.
    NoticeRecorder m_notices;
    // A fresh fake screen per test; switches counts the screen's bar item requests.
    std::shared_ptr<FakeScreen> m_screen = std::make_shared<FakeScreen>();
    ns::Ref<ui::Window> m_window;
    ns::Ref<InstalledTableView> m_list;
};

// Each case rebuilds the manager's lists from nothing and reloads the same table.
TEST_F(InstalledListTest, SectionsAndHeadersFollowTheCountsAndThePane)
{
    struct Case {
        const char* what;
        int updates;
        int installed;
        std::int64_t pane;
        // Case fields: headers holds one expected header text per section, heights holds one
        // expected header height per section, and hidden is whether the list should end up hidden.
        std::vector<std::string> headers; // per section, "" for none
        // One header height per section. A section with no header still reports 0, not nothing.
        std::vector<double> heights;
        bool hidden;
    };
    // Worked cases: 2 updates and 0 installed give two sections, with the second empty, headed ""
    // and 0 high. Nothing at all gives one headerless section. Another pane keeps the heights but
    // shows no header text and hides the list.
    const Case cases[] = {
        { "updates and installed apps", 3, 5, kPlaylistPane, { "  3款可更新", "  5款无更新" }, { 15.5, 15.5 }, false },
        { "no update", 0, 5, kPlaylistPane, { "  5款无更新" }, { 15.5 }, false },
        { "nothing installed", 0, 0, kPlaylistPane, { "" }, { 0 }, false },
        { "only updates", 2, 0, kPlaylistPane, { "  2款可更新", "" }, { 15.5, 0 }, false },
        { "another pane", 3, 5, kCachedVideosPane, { "", "" }, { 15.5, 15.5 }, true },
    };
    // One counter across all cases, so no identifier is reused after an uninstall.
    std::uint64_t nextId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every update and every installed app from the previous case is removed first, so the
        // counts are this case's alone.
        InstallationManager::getInstance().removeAllUpdateAppsObjects();
        for (const auto& entry : InstallationManager::getInstance().installedArray())
            InstallationManager::getInstance().uninstallApp(entry);
        for (int i = 0; i < c.installed; ++i, ++nextId)
            installApp(nextId, "com.example.installed" + std::to_string(nextId), "1.0");
        for (int i = 0; i < c.updates; ++i, ++nextId)
            offerUpdate(nextId, "com.example.update" + std::to_string(nextId), "2.0", "1.0");
        m_screen->flag = c.pane;
        // Unhidden before the reload, so the hidden check shows what reloadInstalled itself
        // decides for the pane.
        list().setHidden(false);
        const int switchesBefore = m_screen->switches;
        list().reloadInstalled();

        // ASSERT so that a wrong section count stops this case before the header loop indexes past
        // the expected lists.
        ASSERT_EQ(list().numberOfSections(), std::int64_t(c.headers.size()));
        EXPECT_GT(m_screen->switches, switchesBefore) << "every row count asks the screen for its bar item";
        for (std::size_t section = 0; section < c.headers.size(); ++section) {
            EXPECT_EQ(headerText(std::int64_t(section)), c.headers[section]) << "section " << section;
            EXPECT_EQ(list().heightForHeaderInSection(m_list, std::int64_t(section)), c.heights[section]) << "section " << section;
        }
        EXPECT_EQ(list().isHidden(), c.hidden);
    }
}

TEST_F(InstalledListTest, RowsShowTheEntryAndARowPastAShrunkListShowsAndDoesNothing)
{
    auto update = offerUpdate(7, "com.example.update", "2.0", "1.0");
    auto installed = installApp(8, "com.example.kept", "1.5");
    // Marks the installed list as known, so installed rows take taps.
    list().getInstalledAppInfo();

    // Updates come first, in section 0; the title is the phone name and the version label adds "版本
    // " to the update's version.
    const auto updateRow = cell(0, 0);
    ASSERT_TRUE(updateRow);
    EXPECT_EQ(updateRow->titleLabel()->text(), "app 7");
    EXPECT_EQ(updateRow->versionLabel()->text(), "版本 2.0");
    EXPECT_EQ(updateRow->app(), update);
    EXPECT_EQ(updateRow->reuseIdentifier(), InstalledTableView::kCellIdentifier);

    // The folder size shows while other applications' folders can be read.
    const auto installedRow = cell(1, 0);
    ASSERT_TRUE(installedRow);
    EXPECT_EQ(installedRow->versionLabel()->text(), "版本 1.5 | " + installed->folderSize);
    // With the sandbox not broken, other applications' folders cannot be read, so the version
    // label drops the folder size.
    ConfigRestoreHelper::sharedInstance().setBreakSandBox(false);
    EXPECT_EQ(cell(1, 0)->versionLabel()->text(), "版本 1.5");

    // The manager's lists shrink under the copies: rows past the end of a fresh copy are nothing.
    InstallationManager::getInstance().removeUpdateAppsObject(update);
    // After the only update is removed, a fresh copy has one section, and the installed row moves
    // to section 0.
    list().reloadInstalled();
    EXPECT_EQ(list().numberOfSections(), 1);
    // A row past the end of the fresh copy gives no cell, and tapping it or a section that no
    // longer exists opens no sheet.
    EXPECT_FALSE(cell(0, 1));
    EXPECT_FALSE(tapRow(0, 1));
    EXPECT_FALSE(tapRow(1, 0));
}

TEST_F(InstalledListTest, InstalledRowsTakeTapsOnlyOnceTheInstalledListIsKnown)
{
    offerUpdate(7, "com.example.update", "2.0", "1.0");
    installApp(8, "com.example.kept", "1.5");
    // A new list starts with canUnInstall NO, as the list() comment says.
    ASSERT_FALSE(list().canUnInstall());

    // Installed rows open nothing while canUnInstall is NO; update rows open their sheet either
    // way.
    EXPECT_FALSE(tapRow(1, 0)) << "before the installed list is known";
    EXPECT_TRUE(tapRow(0, 0)) << "update rows always open the sheet";

    struct Step {
        const char* what;
        // An empty optional stands for getInstalledAppInfo called without any notice.
        std::optional<ns::Value> noticeObject; // nothing: the screen's call without a notice
        bool opens;
    };
    // Worked outcomes: the integer 1 opens and the integer 0 closes. The direct call opens, and a
    // string "1" opens too, so among these only the integer 0 turns taps off.
    const Step steps[] = {
        { "the list with 1", ns::Value(1), true },
        { "the list with 0", ns::Value(0), false },
        { "the screen's call", std::nullopt, true },
        { "another object", ns::Value("1"), true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.noticeObject) {
            ns::NotificationCenter::defaultCenter().postNotificationName(notice::kInstalledAppListFinished, *step.noticeObject, {});
            // The notice is handled on the main loop, so it is drained before canUnInstall is
            // read.
            drainMainLoop();
        } else {
            list().getInstalledAppInfo();
        }
        // canUnInstall and whether an installed-row tap opens a sheet must agree after every step.
        EXPECT_EQ(list().canUnInstall(), step.opens);
        EXPECT_EQ(tapRow(1, 0) != nullptr, step.opens);
    }
}

TEST_F(InstalledListTest, TheSheetNamesTheEntryAndOffersSharingBackupAndUninstall)
{
    const auto entry = installApp(8, "com.example.kept", "1.5");
    list().getInstalledAppInfo();
    const auto sheet = tapRow(0, 0);
    ASSERT_TRUE(sheet);
    // The title uses the phone's name for the entry. The destructive index 2 is "卸载" and the
    // cancel index 3 is "取消".
    EXPECT_EQ(sheet->title, "选中 app 8");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "无线分享", "备份", "卸载", "取消" }));
    EXPECT_EQ(sheet->destructiveButtonIndex, 2);
    EXPECT_EQ(sheet->cancelButtonIndex, 3);
    // The tapped row's entry is kept as the list's appInfo for the buttons that follow.
    EXPECT_EQ(list().appInfo(), entry);

    // "取消" does nothing.
    ASSERT_TRUE(sheet->tapButtonAtIndex(3));
    // Cancelling shows no alert and queues no backup.
    EXPECT_FALSE(frontAlert());
    EXPECT_TRUE(list().backups()->archiveArray().empty());
}

TEST_F(InstalledListTest, WithoutReadableFoldersBackupAndSharingAreRefusedWithAnAlert)
{
    // The sandbox is set before the install, so the list never sees readable folders.
    ConfigRestoreHelper::sharedInstance().setBreakSandBox(false);
    installApp(8, "com.example.kept", "1.5");
    list().getInstalledAppInfo();

    // With folders unreadable, the backup button gives one alert with a single "知道了" button
    // instead of queuing a backup.
    choose(0, 0, InstalledTableView::kBackupButton);
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "此功能暂不支持您的固件。");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "知道了" });
    ASSERT_TRUE(alert->tapButtonAtIndex(0));

    // Sharing to a device is refused too, with a message of its own.
    list().didSelectNSNetService(device());
    alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "影片不存在，备份功能暂不支持您的固件。");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "知道了" });

    // Drained so a backup queued by mistake would have had time to start; the queue, the archives
    // and the local list must all still be empty.
    drainMainLoop();
    EXPECT_TRUE(list().backups()->archiveArray().empty());
    EXPECT_TRUE(archived().empty());
    EXPECT_TRUE(DownloadManager::getInstance().localItems().empty());
}

TEST_F(InstalledListTest, ABackupPlacesAReadablePackageInTheLocalListAndOverwritingMakesItAgain)
{
    const auto entry = installApp(581002, "com.zelvano.sample.weather", "1.5");
    list().getInstalledAppInfo();

    choose(0, 0, InstalledTableView::kBackupButton);
    // isArchiving is already true on return from the tap, so the first backup starts at once
    // rather than later on the main loop.
    EXPECT_TRUE(list().backups()->isArchiving());
    waitForBackups(1);
    EXPECT_EQ(archived(), std::vector<ns::Ref<AppUpdateInfo>> { entry });
    EXPECT_EQ(list().version(), "1.5");
    ASSERT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { entry });
    EXPECT_EQ(entry->state(), DownloadItemStateLocalPackage);
    // The package path comes from the store id and the version, which is also how later overwrites
    // find the same file.
    const auto package = AppFilePathHelper::getInstance().getIpaFilePathWith(entry->appId, "1.5");
    ASSERT_TRUE(package);
    // Reading the package back shows it carries the identifier, the version and the phone name of
    // the application.
    const auto read = PackageInfoReader::read(*package);
    ASSERT_TRUE(read) << "the archive is a package the import can read";
    EXPECT_EQ(read->identifier, "com.zelvano.sample.weather");
    EXPECT_EQ(read->version, "1.5");
    EXPECT_EQ(read->name, "app 581002");
    // The phone-side zip in ApplicationArchives is gone once its package is in the local list.
    EXPECT_TRUE(filesIn(device::PhoneMedia::folder() + "/ApplicationArchives").empty()) << "the phone's archive is removed";

    // Again: the backup made before is offered for overwriting; "取消" keeps it.
    choose(0, 0, InstalledTableView::kBackupButton);
    // A second backup of the same id and version opens the overwrite alert, tagged
    // kOverwriteAlertTag, with "覆盖" at index 0 and "取消" at index 1.
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "警告");
    EXPECT_EQ(alert->message, "app 581002_v1.5已经备份，要覆盖吗?");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "覆盖", "取消" }));
    EXPECT_EQ(alert->tag, InstalledTableView::kOverwriteAlertTag);
    ASSERT_TRUE(alert->tapButtonAtIndex(1));
    // After "取消", the drain gives any queued work its chance to run, and still only one archive
    // has been recorded.
    drainMainLoop();
    EXPECT_EQ(archived().size(), 1u);

    // "覆盖" removes the old package and its row, and backs the application up again.
    std::filesystem::resize_file(*package, 0);
    choose(0, 0, InstalledTableView::kBackupButton);
    ASSERT_TRUE(frontAlert());
    ASSERT_TRUE(frontAlert()->tapButtonAtIndex(0));
    // Waits for the second recorded archive. The local list still holds the single entry, and its
    // stored state is a local package.
    waitForBackups(2);
    EXPECT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { entry });
    EXPECT_TRUE(PackageInfoReader::read(*package)) << "a new package replaced the emptied one";
    EXPECT_EQ(storedState(*entry), DownloadItemStateLocalPackage);
}

// "覆盖" with a new backup that fails (a file of the application cannot be read): the backup made before stays,
// its file, its row and its list entry, and an alert says why; nothing of the new one is left.
TEST_F(InstalledListTest, AnOverwriteThatFailsKeepsTheEarlierBackupAndSaysWhy)
{
    const auto entry = installApp(581002, "com.zelvano.sample.weather", "1.5");
    // One program file and one document with a non-ASCII name. The document is the file made
    // unreadable during the overwrite below.
    const std::string folder = giveFolder(entry->identifier, { { "Weather.app/Weather", "the program" }, { "Documents/城市.txt", "北京" } });
    list().getInstalledAppInfo();
    choose(0, 0, InstalledTableView::kBackupButton);
    waitForBackups(1);
    const std::string package = *AppFilePathHelper::getInstance().getIpaFilePathWith(entry->appId, "1.5");
    // The first backup's bytes, compared with the package after the failed overwrite.
    const auto before = ns::readFile(package);
    ASSERT_TRUE(before);

    {
        // The document is unreadable only inside this block. The backup has ended before the block
        // closes and the file becomes readable again.
        testing_support::UnreadableItem unreadable(folder + "/Documents/城市.txt");
        choose(0, 0, InstalledTableView::kBackupButton);
        ASSERT_TRUE(frontAlert() && frontAlert()->tag == InstalledTableView::kOverwriteAlertTag);
        ASSERT_TRUE(frontAlert()->tapButtonAtIndex(0));
        // Waits on the queue alone: a failed backup posts no finished notice, so waitForBackups
        // would not return.
        ASSERT_TRUE(spinUntil([&] { return !list().backups()->isArchiving() && list().backups()->archiveArray().empty(); }, "the backup"));
    }
    const auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    // The message names the application and the path of the unreadable file relative to the
    // application folder.
    EXPECT_EQ(alert->message, "备份app 581002失败：无法读取文件 Documents/城市.txt。");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "知道了" });

    EXPECT_EQ(ns::readFile(package), before);
    EXPECT_EQ(storedState(*entry), DownloadItemStateLocalPackage);
    EXPECT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { entry });
    // Only the earlier package is left in the download folder: no temporary file and no second
    // package.
    EXPECT_EQ(filesIn(downloadFolder()), std::vector<std::string> { "581002-1.5.mp4" });
    EXPECT_TRUE(filesIn(archivesFolder()).empty());
    // Still one recorded archive, from the first backup; the failed one added none.
    EXPECT_EQ(archived().size(), 1u);
}

// "覆盖" over a backup of the same version kept under another id (made before the store id was known): once the
// new package is in place, the earlier one goes with its file and its row.
TEST_F(InstalledListTest, AnOverwriteRemovesTheEarlierBackupUnderAnotherIdOnceTheNewOneIsInPlace)
{
    const auto entry = installApp(581002, "com.zelvano.sample.weather", "1.5");
    // The earlier backup is kept under id 0, with the same identifier and version.
    const auto earlier = app(0, "com.zelvano.sample.weather", "1.5");
    const std::string earlierPackage = ns::Sandbox::documentsPath() + "/earlier.zip";
    ASSERT_TRUE(ns::writeFileAtomically(earlierPackage, std::string_view("the earlier backup")));
    // The file is moved into the download cache for that entry, as an import would do it.
    ASSERT_TRUE(ImportIPAManager::getInstance().moveIpaToCache(earlierPackage, earlier));
    list().getInstalledAppInfo();

    choose(0, 0, InstalledTableView::kBackupButton);
    ASSERT_TRUE(frontAlert() && frontAlert()->tag == InstalledTableView::kOverwriteAlertTag);
    ASSERT_TRUE(frontAlert()->tapButtonAtIndex(0));
    waitForBackups(2);

    // Only the new package under the store id is left, and the id 0 entry has no stored row
    // (storedState -1).
    EXPECT_EQ(filesIn(downloadFolder()), std::vector<std::string> { "581002-1.5.mp4" });
    EXPECT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { entry });
    EXPECT_EQ(storedState(*entry), DownloadItemStateLocalPackage);
    EXPECT_EQ(storedState(*earlier), -1);
}

// A backup told to stop (as at the end of the process) stops at its next piece, of the archive or of its copy
// into the download folder: it leaves no temporary file, no phone archive and no package without its row, the
// backup made before stays whole, and nothing is said.
TEST_F(InstalledListTest, AStoppedBackupLeavesNoTemporaryAndNoPackageWithoutItsRow)
{
    struct Case {
        const char* what;
        // The stop predicate returns true once this folder holds an atomic write's temporary file.
        // The archive folder marks the zip being written; the download folder marks the copy.
        std::string stopOnceATemporaryIsIn; // the folder whose temporary file marks the piece to stop at
        bool overAnEarlierBackup;
    };
    const Case cases[] = {
        { "in the archive", archivesFolder(), false },
        { "in the copy", downloadFolder(), false },
        { "in the copy over an earlier backup", downloadFolder(), true },
    };
    // 400 KiB of pseudo-random bytes. Each step of the linear congruential update contributes its
    // top byte, and the loop ends once 409600 bytes are in.
    std::string bytes;
    for (std::uint32_t value = 7; bytes.size() < 400 * 1024; value = value * 1103515245u + 12345u)
        bytes.push_back(static_cast<char>(value >> 24));
    // Each case uses its own id and identifier, so no case sees another's package or row.
    std::uint64_t appId = 581010;
    // The table, and with it its backups object, exists before the first case sets a stop
    // predicate on it.
    list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string identifier = "com.example.stopped" + std::to_string(appId);
        const auto entry = installApp(appId, identifier, "1.0");
        giveFolder(identifier, { { "Stopped.app/Stopped", bytes }, { "Documents/data", bytes } });
        const std::string package = *AppFilePathHelper::getInstance().getIpaFilePathWith(appId, "1.0");
        const auto backups = list().backups();
        std::optional<ns::Data> before;
        // For the third case, a full backup is made first with the normal stop predicate; its
        // bytes must survive the stopped overwrite.
        if (c.overAnEarlierBackup) {
            backups->requestBackup(entry);
            ASSERT_TRUE(spinUntil([&] { return !backups->isArchiving() && backups->archiveArray().empty(); }, "the earlier backup"));
            before = ns::readFile(package);
            ASSERT_TRUE(before);
        }
        // Alerts are counted before the stopped backup, since a stop must show nothing new.
        const std::size_t alerts = ui::AlertView::shownAlerts().size();

        // The folder is captured by value, so the predicate does not depend on the case object
        // while the backup polls it.
        backups->setShouldStop([folder = c.stopOnceATemporaryIsIn] { return holdsTemporary(folder); });
        backups->requestBackup(entry);
        ASSERT_TRUE(spinUntil([&] { return !backups->isArchiving() && backups->archiveArray().empty(); }, "the stopped backup"));
        // ns::isProcessEnding is put back, so the next case's earlier backup and the fixture's end
        // run with the usual predicate.
        backups->setShouldStop(ns::isProcessEnding);

        EXPECT_FALSE(holdsTemporary(archivesFolder()));
        EXPECT_FALSE(holdsTemporary(downloadFolder()));
        EXPECT_TRUE(filesIn(archivesFolder()).empty());
        EXPECT_EQ(ns::readFile(package), before);
        // A stored row only when a package was there before: DownloadItemStateLocalPackage over an
        // earlier backup, -1 otherwise.
        EXPECT_EQ(storedState(*entry), before ? DownloadItemStateLocalPackage : -1) << "a package with its row, or neither";
        EXPECT_EQ(DownloadManager::getInstance().localAppSameIDVersion(entry) != nullptr, before.has_value());
        EXPECT_EQ(ui::AlertView::shownAlerts().size(), alerts);
        ++appId;
    }
}

TEST_F(InstalledListTest, ASecondBackupWaitsForTheFirstAndSharedEntriesGoFirst)
{
    const auto first = installApp(1, "com.example.first", "1.0");
    const auto second = installApp(2, "com.example.second", "1.0");
    const auto third = installApp(3, "com.example.third", "1.0");
    list().getInstalledAppInfo();

    // The first backup starts at once. The second has to wait, so it is the first entry to post
    // kAppArchiveQueue.
    choose(0, 0, InstalledTableView::kBackupButton);
    choose(0, 1, InstalledTableView::kBackupButton);
    // The third is chosen for sharing while the others are queued: it goes before the second.
    ASSERT_TRUE(tapRow(0, 2));
    // Choosing a device for the third, while it is not backed up, queues it with the device's
    // name.
    list().didSelectNSNetService(device());

    // Only the two waiting entries were announced as queued. The running first one was not, yet
    // archiveArray still lists it.
    const auto queued = m_notices.named(notice::kAppArchiveQueue);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].object.asObject<AppUpdateInfo>(), second);
    EXPECT_EQ(queued[1].object.asObject<AppUpdateInfo>(), third);
    EXPECT_EQ(list().backups()->archiveArray(), (InstalledAppBackups::EntryList { first, second, third }));
    EXPECT_EQ(list().backups()->netServiceArray(),
        (std::vector<InstalledAppBackups::DeviceEntry> { { "com.example.third", "Phone|x|iPhone" } }));

    waitForBackups(3);
    // The shared third runs before the second one requested earlier, and its share starts once its
    // archive is done.
    EXPECT_EQ(archived(), (std::vector<ns::Ref<AppUpdateInfo>> { first, third, second }));
    const auto shared = m_notices.named(notice::kShareStart);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].object.asObject<AppUpdateInfo>(), third);
    EXPECT_TRUE(list().backups()->netServiceArray().empty());
}

TEST_F(InstalledListTest, ARefusedOrFailedBackupLeavesTheQueueAndTheNextOneRuns)
{
    // An identifier that cannot name an archive, and an application the phone no longer lists.
    const auto unsafe = installApp(1, "com.example/../../escape", "1.0");
    const auto gone = installApp(2, "com.example.gone", "1.0");
    const auto kept = installApp(3, "com.example.kept", "1.0");
    // Removed from the phone after the manager recorded it, so the list still shows the row but
    // the archive finds no application.
    ASSERT_TRUE(device::InstalledApplications::remove("com.example.gone"));
    list().getInstalledAppInfo();

    choose(0, 1, InstalledTableView::kBackupButton); // gone: runs and fails
    choose(0, 0, InstalledTableView::kBackupButton); // unsafe: waits, then is refused
    choose(0, 2, InstalledTableView::kBackupButton); // kept: waits, then runs
    // Only one archive is recorded: the failed and the refused entries leave the queue without a
    // finished notice.
    waitForBackups(1);
    EXPECT_EQ(archived(), std::vector<ns::Ref<AppUpdateInfo>> { kept });
    EXPECT_EQ(DownloadManager::getInstance().localItems(), std::vector<ns::Ref<AppUpdateInfo>> { kept });
    EXPECT_TRUE(filesIn(device::PhoneMedia::folder() + "/ApplicationArchives").empty());
    // Neither the refused nor the failed entry reaches the local list under its identifier.
    EXPECT_FALSE(DownloadManager::getInstance().localAppWithIdentifier(unsafe->identifier));
    EXPECT_FALSE(DownloadManager::getInstance().localAppWithIdentifier(gone->identifier));
}

TEST_F(InstalledListTest, SharingAPackageAlreadyBackedUpHandsItOverAtOnce)
{
    const auto entry = installApp(1, "com.example.first", "1.0");
    list().getInstalledAppInfo();
    choose(0, 0, InstalledTableView::kBackupButton);
    waitForBackups(1);

    ASSERT_TRUE(tapRow(0, 0));
    // The package is already in the local list, so sharing starts at once and nothing is queued.
    list().didSelectNSNetService(device());
    const auto shared = m_notices.named(notice::kShareStart);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].object.asObject<AppUpdateInfo>(), entry);
    EXPECT_TRUE(list().backups()->archiveArray().empty());
    EXPECT_EQ(archived().size(), 1u) << "no second backup";
}

TEST_F(InstalledListTest, UninstallingAsksThenTakesTheAppOffThePhoneAndTheLists)
{
    const auto update = offerUpdate(7, "com.example.update", "2.0", "1.0");
    const auto kept = installApp(8, "com.example.kept", "1.5");
    const auto removed = installApp(9, "com.example.removed", "1.0");
    list().getInstalledAppInfo();
    // Cleared so the counts below come from the uninstall alone.
    m_notices.clear();

    // Section 1 row 1 is id 9: ids 8 and 9 are in id order by the sizes installApp gives them.
    choose(1, 1, InstalledTableView::kUninstallButton);
    auto alert = frontAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "卸载\"app 9\"");
    EXPECT_EQ(alert->message, "若卸载\"app 9\",其所有数据也将被删除.");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "卸载", "取消" }));
    EXPECT_EQ(alert->tag, InstalledTableView::kUninstallAlertTag);
    // Index 1 is "取消"; both installed applications stay.
    ASSERT_TRUE(alert->tapButtonAtIndex(1));
    EXPECT_EQ(InstallationManager::getInstance().installedArray().size(), 2u) << "取消 keeps it";

    choose(1, 1, InstalledTableView::kUninstallButton);
    ASSERT_TRUE(frontAlert()->tapButtonAtIndex(0));
    InstallationManager& installation = InstallationManager::getInstance();
    // The confirmed uninstall removes the application from every manager list and from the phone
    // dictionary, and posts one downloading-info update with the removed entry.
    EXPECT_EQ(installation.installedArray(), InstallationManager::AppList { kept });
    EXPECT_FALSE(installation.installApps().contains("com.example.removed"));
    EXPECT_FALSE(installation.installedApps().contains("com.example.removed"));
    EXPECT_FALSE(device::InstalledApplications::read()->contains("com.example.removed"));
    EXPECT_TRUE(device::InstalledApplications::read()->contains("com.example.kept"));
    ASSERT_EQ(m_notices.count(notice::kDownloadingInfoUpdate), 1u);
    EXPECT_EQ(m_notices.named(notice::kDownloadingInfoUpdate)[0].object.asObject<AppUpdateInfo>(), removed);
    // The reloaded installed section now has one row.
    EXPECT_EQ(list().numberOfRowsInSection(1), 1);

    // An update entry leaves the update list.
    choose(0, 0, InstalledTableView::kUninstallButton);
    ASSERT_TRUE(frontAlert()->tapButtonAtIndex(0));
    EXPECT_TRUE(installation.toUpdateApps().empty());
    // With the only update gone, a single section is left, and the installed list is unchanged.
    EXPECT_EQ(list().numberOfSections(), 1);
    EXPECT_EQ(installation.installedArray(), InstallationManager::AppList { kept });
}

TEST_F(InstalledListTest, TheInstallerScreenShowsTheListWithHeadersAndOpensSheetsInItsWindow)
{
    installApp(8, "com.example.kept", "1.5");
    // screenClass() runs before the lookup by name, and the screen is then made through the class
    // object rather than ns::alloc.
    InstalledAppsController::screenClass();
    auto made = ns::Class::named("InstalledAppsController");
    ASSERT_TRUE(made);
    auto screen = std::dynamic_pointer_cast<InstalledAppsController>(made->alloc());
    ASSERT_TRUE(screen && screen->init());
    EXPECT_EQ(screen->title(), "已安装");
    auto window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();

    const auto& table = screen->installedTable();
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->isHidden());
    // The table fills the screen's view bounds and is visible under this screen.
    EXPECT_EQ(table->frame(), screen->view()->bounds());
    // canUnInstall is already YES without any notice, unlike a table built directly in the
    // fixture.
    EXPECT_TRUE(table->canUnInstall());
    ASSERT_TRUE(table->viewForHeaderInSection(table, 0));
    table->didSelectRowAtIndexPath(table, ui::IndexPath { 0, 0 });
    ASSERT_FALSE(ui::ActionSheet::shownSheets().empty());
    // The row's sheet is shown from the screen's own window, not from the fixture's window.
    EXPECT_EQ(ui::ActionSheet::shownSheets().back()->shownFromView(), window);
}

TEST_F(InstalledListTest, ClearingTheLocalCacheKeepsThePackagesAndRemovesFoldersAndPermanentReplies)
{
    const std::string ipa = AppFilePathHelper::getInstance().getCacheIpaRootDirectory();
    // Two top-level packages that the clearing must keep, next to a nested folder and an empty one
    // that it must remove.
    ASSERT_TRUE(ns::writeFileAtomically(ipa + "/5-1.0.mp4", std::string("video")));
    ASSERT_TRUE(ns::writeFileAtomically(ipa + "/6-2.0.mp4", std::string("package")));
    std::filesystem::create_directories(ipa + "/unpacked/Payload");
    ASSERT_TRUE(ns::writeFileAtomically(ipa + "/unpacked/Payload/file", std::string("x")));
    std::filesystem::create_directories(ipa + "/empty");
    auto cache = ns::alloc<http::DownloadCache>()->init();
    cache->setStoragePath(ns::Sandbox::cachesPath());
    // A permanent reply stored in the caches path, which the clearing must also remove.
    ASSERT_TRUE(cache->storeResponse("http://127.0.0.1/kept", 200, {}, ns::Data { 1, 2 }, 3600, http::CacheStoragePolicy::Permanent));

    LocalFileUtility& utility = LocalFileUtility::getInstance();
    utility.clearLocalCacheFile();
    // Clearing runs on the monitor thread; waiting for an empty task there makes sure the clearing
    // has finished before the checks.
    ASSERT_TRUE(ns::performOn(utility.moniterThread(), [] {}, ns::Wait::Yes));

    // Only the two package files are left, and the cached reply is gone.
    EXPECT_EQ(filesIn(ipa), (std::vector<std::string> { "5-1.0.mp4", "6-2.0.mp4" }));
    EXPECT_FALSE(cache->cachedResponseForURL("http://127.0.0.1/kept"));
    // Clearing again finds nothing to do.
    utility.clearLocalCacheFile();
    ASSERT_TRUE(ns::performOn(utility.moniterThread(), [] {}, ns::Wait::Yes));
    // A second clearing with no folders or replies left keeps the same two packages.
    EXPECT_EQ(filesIn(ipa), (std::vector<std::string> { "5-1.0.mp4", "6-2.0.mp4" }));
}

TEST(InstalledAppArchives, OnlyReverseDNSIdentifiersNameAnArchiveInThePhonesMedia)
{
    // Accepted identifiers are dot-separated runs of ASCII letters, digits, hyphen and underscore.
    // Empty names, empty runs, "." or "..", slashes, spaces and non-ASCII letters are all refused.
    const std::pair<const char*, bool> identifiers[] = {
        { "com.zelvano.sample.weather", true },
        { "com.example.App-2_beta", true },
        { "", false },
        { ".", false },
        { "com..example", false },
        { "..", false },
        { "com/example", false },
        { "com.example app", false },
        { "com.例子", false },
    };
    for (const auto& [identifier, accepted] : identifiers) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(device::ApplicationArchiver::isArchivableIdentifier(identifier), accepted);
        // archivePath exists exactly when the identifier is accepted.
        EXPECT_EQ(device::ApplicationArchiver::archivePath(identifier).has_value(), accepted);
    }
    EXPECT_EQ(device::ApplicationArchiver::archivePath("com.example.a"), "/var/mobile/Media/ApplicationArchives/com.example.a.zip");
    // Phone paths under /var/mobile/Media map into the local media folder, the folder itself
    // included.
    EXPECT_EQ(device::PhoneMedia::localPath("/var/mobile/Media/ApplicationArchives/a.zip"),
        device::PhoneMedia::folder() + "/ApplicationArchives/a.zip");
    EXPECT_EQ(device::PhoneMedia::localPath("/var/mobile/Media"), device::PhoneMedia::folder());
    // Paths that climb out with "..", folders that only start with the same letters, and paths
    // outside the media folder map to nothing.
    EXPECT_FALSE(device::PhoneMedia::localPath("/var/mobile/Media/../Library/x"));
    EXPECT_FALSE(device::PhoneMedia::localPath("/var/mobile/MediaX/a.zip"));
    EXPECT_FALSE(device::PhoneMedia::localPath("/etc/passwd"));
}

} // namespace install_tests
