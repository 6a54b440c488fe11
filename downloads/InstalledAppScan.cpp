/*
 * Runs the update check in two halves. On the manager's thread, browse reads the phone's
 * applications, the lists merge them and the InstalledInfo rows are rewritten. Then one store
 * request is handed to the main thread: ids for the applications that lack one, or newest versions
 * when every row has an id. An id reply stores the ids and then asks for newest versions. An
 * update reply rebuilds the lists, posts the notices and schedules a folder-size pass. Replies
 * arrive by key-value observation of each request's result key, and m_IDhandler and
 * m_updateHandler hold the one observed request of each kind.
 */
#include "downloads/InstalledAppScan.h"

#include "device/InstalledApplications.h"
#include "downloads/InstallListNotices.h"
#include "downloads/InstalledFolderSizes.h"
#include "downloads/InstalledInfoTable.h"
#include "downloads/InstallingItems.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/NoticeName.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"
#include "store/ItunesIDRequestHandler.h"
#include "store/StoreServiceURLs.h"
#include "store/UpdateInfoRequestHandler.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// The only type of applications the phone lists.
constexpr const char* kUserApplications = "User";

// Joins the ids as decimal text separated by commas, so {12, 0, 7} gives "12,0,7"; a zero id is
// kept as "0".
std::string joinedAppIds(const std::vector<std::uint64_t>& appIds)
{
    std::vector<std::string> texts;
    texts.reserve(appIds.size());
    for (const std::uint64_t appId : appIds)
        texts.push_back(std::to_string(appId));
    return ns::join(texts, ",");
}

} // namespace

ns::Ref<InstalledAppScan> InstalledAppScan::initWithLists(
    ns::Ref<InstalledAppLists> lists, ns::Ref<InstalledFolderSizes> folderSizes, const ns::Ref<ns::Thread>& thread)
{
    m_lists = std::move(lists);
    m_folderSizes = std::move(folderSizes);
    // The thread is held weakly and is used only to check the caller's run loop when a scan
    // starts.
    m_thread = thread;
    return self<InstalledAppScan>();
}

void InstalledAppScan::onStartScannAppVersion()
{
    // Clearing updateFinished first means readers see a running check until finishUpdateCheck or
    // takeLatestRecords ends it.
    m_lists->beginCheck();
    startScannAppVersion();
}

void InstalledAppScan::startScannAppVersion()
{
    // When the thread is gone, no check is made.
    if (const auto thread = m_thread.lock())
        ns::checkRunLoop(*thread->runLoop());
    const std::optional<InstalledAppLists::AppDictionary> device = browse(kUserApplications);
    // The phone gave no list, so the stored rows stay untouched and no store request is made; the
    // count notice is posted only if the update list held entries.
    if (!device) {
        ns::log("read user application info error!!");
        if (m_lists->removeAllUpdates())
            ns::postNotice(notice::kAppUpdateCountChange);
        finishUpdateCheck();
        return;
    }

    // mergeDeviceApps answers every installed application's row in identifier order, and
    // replaceAll rewrites the whole table from them.
    const std::vector<InstalledInfoRow> rows = m_lists->mergeDeviceApps(*device);
    InstalledInfoTable::replaceAll(rows);
    std::vector<std::string> withoutId;
    std::vector<std::uint64_t> allIds;
    for (const InstalledInfoRow& row : rows) {
        allIds.push_back(row.appId);
        // An appId of 0 marks an application the store must name first.
        if (row.appId == 0)
            withoutId.push_back(row.identifier);
    }

    const auto me = self<InstalledAppScan>();
    // Only one request starts here. Ids are asked first, and the newest versions are then
    // requested from onItunesIDUpdate. Wait::No lets this thread return without waiting for the
    // main thread.
    if (!withoutId.empty()) {
        ns::performOnMainThread(
            ns::weakTask(me, [identifiers = ns::join(withoutId, ",")](InstalledAppScan& scan) { scan.requestItunesIDs(identifiers); }),
            ns::Wait::No);
    } else if (!rows.empty()) {
        // Every row has an id, so all ids are sent with firstVersionOnly false; the request that
        // follows an id reply passes true instead.
        ns::performOnMainThread(
            ns::weakTask(me, [appIds = joinedAppIds(allIds)](InstalledAppScan& scan) { scan.requestUpdateInfo(appIds, false); }),
            ns::Wait::No);
    } else {
        // The phone lists no applications, so the check ends after the emptied table has been
        // written.
        finishUpdateCheck();
    }
}

std::optional<InstalledAppLists::AppDictionary> InstalledAppScan::browse(const std::string& type)
{
    // Other types answer an empty dictionary rather than nothing, so a caller treats them as a
    // phone with no applications.
    if (type != kUserApplications)
        return InstalledAppLists::AppDictionary {};
    const std::optional<ns::Dictionary> list = device::InstalledApplications::read();
    if (!list)
        return std::nullopt;
    InstalledAppLists::AppDictionary apps;
    for (const auto& [identifier, entry] : *list) {
        auto app = ns::alloc<AppUpdateInfo>()->init();
        app->identifier = identifier;
        app->appName = entry[device::InstalledApplications::kNameKey].stringValue();
        app->version = entry[device::InstalledApplications::kVersionKey].stringValue();
        app->cmpVersion = app->version;
        app->installedPath = entry[device::InstalledApplications::kPathKey].stringValue();
        const std::int64_t appId = entry[device::InstalledApplications::kAppIDKey].integerValue();
        // Zero, negative or missing ids are stored as 0, the value the scan treats as having no
        // id.
        app->appId = appId > 0 ? static_cast<std::uint64_t>(appId) : 0;
        apps[identifier] = app;
    }
    return apps;
}

void InstalledAppScan::requestItunesIDs(const std::string& identifiers)
{
    ns::checkMainThread();
    // After shutdown, a request handed over by the manager's thread is dropped.
    if (m_shutDown)
        return;
    const auto request = ns::alloc<ItunesIDRequestHandler>()->initWithURL(itunesIDServiceURL());
    if (!request)
        return;
    // The slot now holds the new request, and the one it replaced is handed on to be detached, so
    // only the newest request of each kind reports.
    const ns::Ref<ContentServiceRequest> previous = std::exchange(m_IDhandler, request);
    startStoreRequest(request, previous, ItunesIDRequestHandler::kResultKey, identifiers);
}

void InstalledAppScan::requestUpdateInfo(const std::string& appIds, bool firstVersionOnly)
{
    ns::checkMainThread();
    if (m_shutDown)
        return;
    const auto request = ns::alloc<UpdateInfoRequestHandler>()->initWithURL(updateInfoServiceURL());
    if (!request)
        return;
    request->setParserMutID(firstVersionOnly);
    const ns::Ref<ContentServiceRequest> previous = std::exchange(m_updateHandler, request);
    startStoreRequest(request, previous, UpdateInfoRequestHandler::kResultKey, appIds);
}

void InstalledAppScan::startStoreRequest(const ns::Ref<ContentServiceRequest>& request,
    const ns::Ref<ContentServiceRequest>& previous, const char* keyPath, const std::string& postData)
{
    // previous may be null; detachRequest ignores it because the cast of null gives null.
    detachRequest(previous, keyPath);
    const auto me = self<InstalledAppScan>();
    request->setOriginalDelegate(me);
    // The New option makes the change carry the result under kKeyValueChangeNewKey, which
    // observeValueForKeyPath reads.
    request->addObserver(me, keyPath, ns::KeyValueObservingOptions::New, kObservationContext);
    request->setPostData(postData);
    request->startContentRequest();
}

void InstalledAppScan::detachRequest(const ns::Ref<ns::Object>& object, const char* keyPath)
{
    // Objects that are not ContentServiceRequest, and null, are ignored.
    const auto request = std::dynamic_pointer_cast<ContentServiceRequest>(object);
    if (!request)
        return;
    request->removeObserver(this, keyPath);
    request->setOriginalDelegate(nullptr);
}

void InstalledAppScan::observeValueForKeyPath(
    const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change, const std::string& context)
{
    ns::checkMainThread();
    // Observations made under any other context are not the scan's and are ignored.
    if (context != kObservationContext)
        return;
    const ns::Value value = change[ns::kKeyValueChangeNewKey];
    // The slot is cleared only if it still holds this very request, so a reply from a replaced
    // request leaves the newer one in place.
    const auto forget = [&](auto& handler) {
        if (handler && static_cast<const ns::Object*>(handler.get()) == object.get())
            handler.reset();
    };
    if (keyPath == UpdateInfoRequestHandler::kResultKey) {
        // The request is detached before its value is handled, so each request reports at most
        // once.
        detachRequest(object, UpdateInfoRequestHandler::kResultKey);
        forget(m_updateHandler);
        onAppLatestInfo(value);
    } else if (keyPath == ItunesIDRequestHandler::kResultKey) {
        detachRequest(object, ItunesIDRequestHandler::kResultKey);
        forget(m_IDhandler);
        onItunesIDUpdate(value);
    }
}

void InstalledAppScan::onItunesIDUpdate(const ns::Value& ids)
{
    ns::checkMainThread();
    std::map<std::string, std::uint64_t> found;
    if (ids.isDictionary()) {
        for (const auto& [identifier, value] : ids.asDictionary()) {
            // An id may arrive as a number or as text; anything else counts as 0 and is skipped,
            // along with non-positive values.
            const std::int64_t appId = value.isNumber() || value.isText() ? value.integerValue() : 0;
            if (appId <= 0)
                continue;
            // The table is updated one id at a time, while the lists take all the found ids at
            // once below.
            InstalledInfoTable::setAppId(identifier, static_cast<std::uint64_t>(appId));
            found[identifier] = static_cast<std::uint64_t>(appId);
        }
    }
    // assignAppIds answers every installed application's id, including those still 0, so the
    // result is empty only when nothing is installed.
    const std::vector<std::uint64_t> allIds = m_lists->assignAppIds(found);
    if (allIds.empty())
        finishUpdateCheck();
    else
        requestUpdateInfo(joinedAppIds(allIds), true);
}

void InstalledAppScan::onAppLatestInfo(const ns::Value& value)
{
    ns::checkMainThread();
    // The engine is asked before the lists' lock is taken, so that the two locks are never held together.
    // An app whose newer version is downloading, or downloaded and installing, is not offered again: a small
    // package's download can end before a slow reply comes.
    InstallingItems& engine = InstallingItems::engine();
    std::vector<InstalledAppLists::LatestRecord> records;
    for (const auto& record : UpdateInfoRequestHandler::records(value)) {
        // taken is true when checkInDownloadQueue answers false for the app's id and version, or
        // when isInstallingAppExist finds the record; takeLatestRecords then keeps that record off
        // the update list.
        const bool taken = !engine.checkInDownloadQueue(record->appId, record->version) || engine.isInstallingAppExist(record);
        records.push_back({ record, taken });
    }
    // The own bundle identifier is passed so the own application never enters installedApps.
    const InstalledAppLists::LatestOutcome outcome = m_lists->takeLatestRecords(records, ns::Bundle::mainBundle().bundleIdentifier());
    // Notices are posted only after the command has returned, so no observer runs while the lists'
    // lock is held.
    if (outcome.updateCountChanged)
        ns::postNotice(notice::kAppUpdateCountChange);
    postUpdateListFinished();
    // Only the first reply of the process announces the installed list with 0; later announcements
    // come from folder-size passes with 1.
    if (outcome.firstRun)
        postInstalledListFinished(0);
    m_folderSizes->schedule();
}

void InstalledAppScan::finishUpdateCheck()
{
    // Used by the early ends; an update reply ends the check inside takeLatestRecords instead.
    m_lists->endCheck();
    postUpdateListFinished();
}

void InstalledAppScan::shutdown()
{
    ns::checkMainThread();
    m_shutDown = true;
    // Each slot is cleared and its request detached; the requests are not cancelled, but their
    // replies no longer reach the scan.
    detachRequest(std::exchange(m_IDhandler, nullptr), ItunesIDRequestHandler::kResultKey);
    detachRequest(std::exchange(m_updateHandler, nullptr), UpdateInfoRequestHandler::kResultKey);
}
