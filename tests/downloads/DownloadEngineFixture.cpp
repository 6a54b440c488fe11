/*
 * Runs the download engine against a local services server and a copied seed database. The
 * constructor starts the server at the given rate, stores its base address under the
 * "ServicesBase" setting, creates the path helpers and the network checker, copies the bundled
 * "ZelvanoDB.data" into the documents folder and opens that copy, so tests write only to the copy.
 * The helpers drive the DownloadManager singleton: startDownload posts the start notice, tick and
 * tickUntilSettled force network passes and wait on the main loop, and storeRow and rows read and
 * write the DownloadInfo table directly. rangesAskedFor reads back the requests the server
 * recorded.
 */
#include "DownloadEngineFixture.h"

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "catalogue/CachedVideoRecord.h"
#include "core/AppFilePathHelper.h"
#include "core/DeviceMoniter.h"
#include "core/FilePathHelper.h"
#include "core/FileSHA1Hash.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/Thread.h"
#include "localservices/DownloadContent.h"
#include "localservices/DownloadFileService.h"
#include "localservices/LocalServices.h"
#include "models/Notices.h"

#include <algorithm>

namespace downloads_tests {

DownloadEngineFixture::DownloadEngineFixture(std::uint64_t rate)
{
    // The services are built with only the rate set; the first two options stay empty.
    m_services = std::make_unique<localservices::LocalServices>(localservices::LocalServices::Options { {}, {}, rate });
    EXPECT_TRUE(m_services->start(0));
    // Stores the live server's base address under "ServicesBase", so download addresses point at
    // this server.
    device::Settings::shared().setValue("ServicesBase", ns::Value(m_services->baseAddress()));
    FilePathHelper::getInstance();
    AppFilePathHelper::getInstance();
    DeviceMoniter::getInstance().registerNetworkChecker();
    const auto seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
    const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "ZelvanoDB.data");
    // The copy fails when the seed resource is missing, and the next line would then open no
    // seeded database.
    EXPECT_TRUE(seed && ns::FileManager::defaultManager().copyItemAtPath(*seed, path));
    EXPECT_TRUE(SQLiteHelper::getInstance().openDatabase(path));
}

DownloadEngineFixture::~DownloadEngineFixture()
{
    // Stops the server that the constructor started.
    m_services->stop();
}

DownloadManager& DownloadEngineFixture::engine()
{
    return DownloadManager::getInstance();
}

std::string DownloadEngineFixture::address(const std::string& fault, std::uint64_t bytes, const std::string& name) const
{
    // For example, address("none", 2048, "v.mp4") gives base + "/downloads/none/2048/v.mp4".
    return m_services->baseAddress() + "/downloads/" + fault + "/" + std::to_string(bytes) + "/" + name;
}

ns::Ref<AppUpdateInfo> DownloadEngineFixture::video(std::uint64_t appId, const std::string& url)
{
    return CachedVideoRecord::makeItem(appId, "video " + std::to_string(appId), 10, url);
}

void DownloadEngineFixture::startDownload(const ns::Ref<AppUpdateInfo>& item)
{
    // Calls engine() first, so the manager singleton exists when the notice goes out.
    engine();
    ns::postNotice(notice::kStartDownload, item);
    // Waits until the engine lists the item among its downloading items.
    spinUntil([&] { return holds(engine().downloadingItems(), item); }, "the item queued");
}

void DownloadEngineFixture::tick()
{
    // Forces the network flag on before the pass, so the pass does not depend on the real network.
    engine().networkFlag = true;
    engine().updateNetModule();
    // The tick's main-loop part runs before anything posted after it.
    bool ran = false;
    // This post runs only after what the tick already queued on the main loop, so once it runs,
    // that work has run too.
    ns::RunLoop::main()->post([&ran] { ran = true; });
    spinUntil([&] { return ran; }, "the tick's main-loop part");
}

bool DownloadEngineFixture::holds(const std::vector<ns::Ref<AppUpdateInfo>>& list, const ns::Ref<AppUpdateInfo>& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool DownloadEngineFixture::isInstalling(const ns::Ref<AppUpdateInfo>& item)
{
    return holds(engine().installingItems(), item);
}

void DownloadEngineFixture::putLocal(const ns::Ref<AppUpdateInfo>& item)
{
    ASSERT_TRUE(engine().addApp2InstallingArray(item));
    ASSERT_TRUE(engine().moveToLocalList(item, false));
}

void DownloadEngineFixture::dropItem(const ns::Ref<AppUpdateInfo>& item)
{
    // A queued item is removed directly. Otherwise the item is moved out of installing first; that
    // move's result is ignored because an item already in the local list also ends up here.
    if (engine().removeQueuedItem(item))
        return;
    (void)engine().moveToLocalList(item, false); // an installing item goes the way its install step takes
    EXPECT_TRUE(engine().removeLocalItem(item)) << "the item is in no list";
}

bool DownloadEngineFixture::hasTask(const ns::Ref<AppUpdateInfo>& item)
{
    const auto tasks = engine().downloadTaskArray();
    return std::any_of(tasks.begin(), tasks.end(), [&](const auto& task) { return task->appInfo() == item; });
}

bool DownloadEngineFixture::tickUntilSettled(const ns::Ref<AppUpdateInfo>& item, int ticks)
{
    // An item counts as settled once it is installing or its state is 4.
    auto settled = [&] { return isInstalling(item) || item->state() == 4; };
    for (int i = 0; i < ticks && !settled(); ++i) {
        tick();
        // Each tick waits until the item's transfer task is gone or the item settles.
        spinUntil([&] { return !hasTask(item) || settled(); }, "the transfer's end");
        // An unsettled item advances time past kRetryBaseDelaySeconds * 8, so the next tick may
        // retry. With ticks = 3, at most three passes run.
        if (!settled())
            advance(DownloadManager::kRetryBaseDelaySeconds * 8 + 1);
    }
    return settled();
}

std::string DownloadEngineFixture::filePath(const ns::Ref<AppUpdateInfo>& item)
{
    // Gives an empty path when the helper finds none.
    return AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->version).value_or("");
}

std::string DownloadEngineFixture::fileDigest(const ns::Ref<AppUpdateInfo>& item)
{
    return FileSHA1HashCreateWithPath(filePath(item)).value_or("");
}

void DownloadEngineFixture::writePartialFile(const ns::Ref<AppUpdateInfo>& item, const std::string& name, std::uint64_t bytes, bool wrong)
{
    std::string content = localservices::DownloadContent::bytes(name, 0, bytes);
    if (wrong)
        std::transform(content.begin(), content.end(), content.begin(), [](char c) { return static_cast<char>(~c); });
    ASSERT_TRUE(ns::FileManager::defaultManager().createFileAtPath(filePath(item), ns::Data(content.begin(), content.end())));
}

void DownloadEngineFixture::storeRow(std::uint64_t appId, const std::string& url, int state, std::uint64_t downloadSize,
    std::uint64_t totalSize, int categoryID)
{
    auto item = video(appId, url);
    item->totalSize = totalSize;
    item->categoryID = categoryID;
    // The update below matches only a stored row with this AppID and Version "1.0". It then
    // overwrites that row's state and download size with the given values.
    item->updateState(9);
    ASSERT_TRUE(SQLiteHelper::getInstance().syncExecuteUpdate(
        "update DownloadInfo set UpdateState=?, DownloadSize=? where AppID=? and Version=?",
        ns::Array { ns::Value(std::int64_t(state)), ns::Value(std::int64_t(downloadSize)), ns::Value(std::int64_t(appId)),
            ns::Value(std::string("1.0")) }));
}

std::vector<DownloadEngineFixture::Row> DownloadEngineFixture::rows()
{
    std::vector<Row> found;
    auto result = SQLiteHelper::getInstance().syncExecuteQuery(
        "select AppID, UpdateState, DownloadSize from DownloadInfo order by AppID");
    while (result && result->next()) {
        found.push_back({ static_cast<std::uint64_t>(result->longLongIntForColumn("AppID")), result->intForColumn("UpdateState"),
            static_cast<std::uint64_t>(result->longLongIntForColumn("DownloadSize")) });
    }
    return found;
}

std::vector<std::string> DownloadEngineFixture::rangesAskedFor(const std::string& name) const
{
    std::vector<std::string> ranges;
    for (const auto& ask : m_services->downloads().asks()) {
        // Matches on "/" + name, so a request for "ba.mp4" is not counted for "a.mp4".
        if (ask.path.ends_with("/" + name))
            ranges.push_back(ask.range);
    }
    return ranges;
}

} // namespace downloads_tests
