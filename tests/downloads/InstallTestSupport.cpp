/*
 * Provides the shared install-test fixture and a thread-safe notice recorder. The fixture
 * constructor starts the local services and points the "ServicesBase" setting at their address. It
 * then copies the bundled seed database into the documents folder and opens it; the destructor
 * resets the shared instances before stopping the services. Most helpers act through the
 * singletons (InstallationManager, DownloadManager, SQLiteHelper), and those that read the tables
 * call settle first so that queued writes have landed. NoticeRecorder appends under a mutex
 * because notices arrive on whichever thread posts them.
 */
#include "InstallTestSupport.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "core/AppFilePathHelper.h"
#include "core/FilePathHelper.h"
#include "device/InstalledApplications.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallOperation.h"
#include "downloads/InstallationManager.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/OperationQueue.h"
#include "foundation/SharedInstance.h"
#include "foundation/PathText.h"
#include "foundation/Sandbox.h"
#include "foundation/Thread.h"
#include "localservices/LocalServices.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"

#include <algorithm>

namespace install_tests {

NoticeRecorder::NoticeRecorder(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        m_observations.push_back(ns::NotificationCenter::defaultCenter().addObserverForName(
            name, {}, [this](const ns::Notification& notification) {
                // The manager's and database threads post too, so the append takes the same mutex
                // that notices() and clear() take.
                std::lock_guard guard(m_mutex);
                m_notices.push_back({ notification.name(), notification.object(), notification.userInfo() });
            }));
    }
}

std::vector<NoticeRecorder::Notice> NoticeRecorder::notices() const
{
    std::lock_guard guard(m_mutex);
    // Answers a copy taken under the lock, so callers can walk it while new notices keep arriving.
    return m_notices;
}

std::vector<NoticeRecorder::Notice> NoticeRecorder::named(const std::string& name) const
{
    std::vector<Notice> found;
    // Filters that copy, keeping arrival order; the lock is not held during the loop.
    for (const Notice& notice : notices()) {
        if (notice.name == name)
            found.push_back(notice);
    }
    return found;
}

void NoticeRecorder::clear()
{
    std::lock_guard guard(m_mutex);
    m_notices.clear();
}

InstallFixture::InstallFixture(double watchdogSeconds)
    : MainLoopFixture(watchdogSeconds)
{
    m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options {});
    EXPECT_TRUE(m_services->start(0));
    // Written before any manager exists, so the code under test reaches the local services just
    // started.
    device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
    FilePathHelper::getInstance();
    AppFilePathHelper::getInstance();
    const auto seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
    const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "ZelvanoDB.data");
    // Each test gets its own copy of the seed; if the resource is missing, the copy is not
    // attempted and the expectation fails.
    EXPECT_TRUE(seed && ns::FileManager::defaultManager().copyItemAtPath(*seed, path));
    EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(path));
}

InstallFixture::~InstallFixture()
{
    // The manager's requests and steps end while the services still answer.
    ns::resetSharedInstancesForTesting();
    m_services->stop();
}

InstallationManager& InstallFixture::manager()
{
    InstallationManager& manager = InstallationManager::getInstance();
    settle();
    return manager;
}

void InstallFixture::settle()
{
    // An empty block with Wait::Yes returns only after everything queued before it on that thread
    // has run. The manager's thread goes first because its work can hand queries on to the
    // database thread.
    ns::performOn(InstallationManager::getInstance().moniterThread(), [] {}, ns::Wait::Yes);
    ns::performOn(SQLiteHelper::getInstance().dbMoniter(), [] {}, ns::Wait::Yes);
}

ns::Ref<AppUpdateInfo> InstallFixture::app(std::uint64_t appId, const std::string& identifier, const std::string& version)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    item->appId = appId;
    item->identifier = identifier;
    item->appName = "app " + std::to_string(appId);
    item->version = version;
    // Both versions match, so comparisons against either field agree.
    item->cmpVersion = version;
    return item;
}

ns::Ref<AppUpdateInfo> InstallFixture::storedVideo(std::uint64_t appId)
{
    auto item = app(appId, "", "1.0");
    item->categoryID = 10;
    item->isCDN = true;
    item->downloadUrl = "http://127.0.0.1:9/videos/" + std::to_string(appId) + ".mp4";
    item->updateState(DownloadItemStateRecorded);
    item->updateState(DownloadItemStateDownloading);
    return item;
}

std::string InstallFixture::downloadFilePath(const AppUpdateInfo& item)
{
    // Empty when the helper gives no path, so writeDownloadFile's assertion then fails.
    return AppFilePathHelper::getInstance().getIpaFilePathWith(item.appId, item.version).value_or("");
}

std::string InstallFixture::installCopyPath(const AppUpdateInfo& item)
{
    // The same file name as the download, placed under the zip-ipa root directory.
    return ns::stringByAppendingPathComponent(AppFilePathHelper::getInstance().getZipIpaRootDirectory(),
        ns::lastPathComponent(downloadFilePath(item)));
}

void InstallFixture::writeDownloadFile(const AppUpdateInfo& item, const std::string& contents)
{
    ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(downloadFilePath(item), ns::Data(contents.begin(), contents.end())));
}

int InstallFixture::storedState(const AppUpdateInfo& item)
{
    // Pending writes must reach the table before it is read.
    settle();
    const auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select UpdateState from DownloadInfo where AppID=? and Version=?",
        ns::Array { static_cast<std::int64_t>(item.appId), item.version });
    // Reads only the first matching row; a failed query and a missing row both give -1.
    return rows && rows->next() ? rows->intForColumn("UpdateState") : -1;
}

void InstallFixture::putInstalling(const ns::Ref<AppUpdateInfo>& item)
{
    ASSERT_TRUE(DownloadManager::getInstance().addApp2InstallingArray(item));
}

void InstallFixture::putQueued(const ns::Ref<AppUpdateInfo>& item)
{
    DownloadManager& engine = DownloadManager::getInstance(); // made first, so that it hears the bus
    ns::postNotice(notice::kStartDownload, item);
    // Pumps the main loop until the engine has taken the notice and listed the item.
    ASSERT_TRUE(spinUntil([&] { return std::ranges::count(engine.downloadingItems(), item) > 0; },
        "the item in the queue list"));
}

bool InstallFixture::isInstalling(const ns::Ref<AppUpdateInfo>& item)
{
    return std::ranges::count(DownloadManager::getInstance().installingItems(), item) > 0;
}

bool InstallFixture::isLocal(const ns::Ref<AppUpdateInfo>& item)
{
    return std::ranges::count(DownloadManager::getInstance().localItems(), item) > 0;
}

ns::Ref<InstallOperation> InstallFixture::queueStep(const ns::Ref<AppUpdateInfo>& item)
{
    auto step = ns::alloc<InstallOperation>()->initCustom();
    step->setAppInfo(item);
    InstallationManager::getInstance().installTaskQueue()->addOperation(step);
    return step;
}

void InstallFixture::runThroughWait(const ns::Ref<InstallOperation>& step)
{
    // The clock must move only once the step waits; moving it earlier would leave the step's wait
    // still pending.
    ASSERT_TRUE(spinUntil([&] { return step->isWaitingForCheck(); }, "the step waiting"));
    advance(InstallOperation::checkDelaySeconds());
    ASSERT_TRUE(spinUntil([&] { return step->isFinished(); }, "the step's end"));
    // The step's end can queue database and manager work, and later reads depend on it.
    settle();
}

std::vector<InstalledRow> InstallFixture::installedRows()
{
    settle();
    std::vector<InstalledRow> rows;
    const auto result = SQLiteHelper::getInstance().syncExecuteQuery(
        "select Indentifier, AppID, AppName, Version, CmpVersion from InstalledInfo order by Indentifier");
    // Stops quietly on a failed query, giving an empty list.
    while (result && result->next()) {
        rows.push_back({ result->stringForColumn("Indentifier"), result->longLongIntForColumn("AppID"),
            result->stringForColumn("AppName"), result->stringForColumn("Version"), result->stringForColumn("CmpVersion") });
    }
    return rows;
}

void InstallFixture::storeInstalledRow(const InstalledRow& row)
{
    ASSERT_TRUE(SQLiteHelper::getInstance().syncExecuteUpdate(
        "insert into InstalledInfo (Indentifier,AppID,AppName,Version,CmpVersion) values(?,?,?,?,?)",
        ns::Array { row.identifier, row.appId, row.appName, row.version, row.cmpVersion }));
}

void InstallFixture::setPhoneApplications(const ns::Dictionary& applications)
{
    ASSERT_TRUE(device::InstalledApplications::write(applications));
}

} // namespace install_tests
